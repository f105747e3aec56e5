#pragma once

// The benchmark's results: the median of each benchmark, and the files they
// go into.
#include "Actions.h"

#include <QDir>
#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

// Collects the median of every benchmark (five runs each).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The median in milliseconds, or -1 when the benchmark did not run; the
    // median of the process's processor time (what the machine's other work
    // leaves out of the wall clock).
    double Median(const std::string& name) const;
    double CpuMedian(const std::string& name) const;

    std::map<std::string, double> medians;  // milliseconds
    std::map<std::string, double> cpuMedians;
    std::vector<std::string> order;         // as they ran
    std::vector<std::string> errors;
};

// The query plan of every statement the windows run, to see that each one
// reaches its rows through an index.
void WritePlans(sqlite3* db, const QString& file);

// results-<rows>.tsv: each action's median, store share and floor, and the
// peak memory; then results.md, the tables of every size measured so far.
void WriteResults(const QDir& folder, int rows, const MedianReporter& reporter, long peakKiB);

// scale.tsv (the cases the issue names, in its columns), scale-more.tsv
// (the other scale cases) and sizes.tsv (the database file, its stored text,
// the peak memory with every window open).
void WriteScale(const QDir& folder, const std::vector<ScaleCase>& cases, const MedianReporter& reporter);
void WriteSizes(const QDir& folder, const QString& tag, int rows, qint64 fileBytes, qint64 textBytes, long peakKiB);

// The bytes of text stored in the program's tables (what the teacher and the
// catalogue wrote, not the derived tables and indexes).
qint64 StoredTextBytes(const QString& databaseFile);
