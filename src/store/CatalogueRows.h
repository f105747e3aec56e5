#pragma once

#include "store/CatalogueFile.h"

#include <QList>
#include <QString>

#include <functional>

// The catalogue's rows as a whole: filing many standards and benchmarks at
// once, and reading the catalogue back in its order. A catalogue standard is
// stored as the new-standard window and the catalogue window store it: the
// standard's own row, with no benchmark, and one row per benchmark.
namespace CatalogueRows {

// What filing lines did.
struct Filed {
    int standardsAdded = 0;
    int standardsThere = 0;   // standards of the lines the catalogue held already
    int benchMarksAdded = 0;
    int benchMarksThere = 0;  // benchmarks of the lines the catalogue held already
};

// Files the lines in their order, all in one transaction: all are written or
// none is. Each line is filed as the windows file it (Store::FileStandard,
// then Store::FileBenchMark): a standard the catalogue does not hold gets its
// own row under the line's grade level, subject and domain; a benchmark it
// does not hold gets a row under the same place. What the catalogue holds
// already, by the windows' duplicate rule (the lines filed before it in the
// same call count), is skipped and counted, each standard once.
Filed FileLines(const QList<CatalogueFile::Line>& lines);

// One row of the catalogue, missing values read as empty texts.
struct Row {
    QString gradeLevel;
    QString subject;
    QString domain;
    QString standard;
    QString benchMark;
};

// Reads the catalogue's rows, or those of one grade level, one subject, or
// one subject of one grade level (an empty text is no filter): ordered by
// grade level, subject, domain and standard text, as the catalogue window
// lists them, and the rows of one standard in the order they were filed.
void ForEachRow(const QString& gradeLevel, const QString& subject, const std::function<void(const Row&)>& row);

// The file of the open database, or the empty text.
QString OpenDatabaseFile();

}  // namespace CatalogueRows
