#pragma once

// The actions the benchmark times: every teacher action at each catalogue
// size (each beside its store share and its floor), and the scale cases,
// the lists at the largest sizes a teacher meets (each beside its floor).
#include <QString>
#include <string>
#include <vector>

void RegisterCatalogue();
void RegisterBuilder();
void RegisterDurability();
void RegisterReport(const QString& exportPath);
void RegisterPointer();
void RegisterStart(const QString& folder);

// A scale case: the benchmark's name, the case's name in scale.tsv, and
// the number of entries its list holds. Cases that scale.tsv does not name
// go to scale-more.tsv.
struct ScaleCase {
    std::string bench;
    QString name;
    int entries;
    bool named;
};
std::vector<ScaleCase> RegisterScale(const QString& exportPath);
