/*
 * Gathers Google Benchmark's median aggregates and turns them into tab-separated files and a
 * Markdown summary. MedianReporter keeps wall and processor medians in milliseconds by benchmark
 * name, in the order they first arrive. The writers find an action's share and floor by adding "
 * store" and " floor" to its name. WriteResults writes one results-<rows>.tsv per size, then
 * rebuilds results.md from every such file in the folder, so sizes measured earlier stay in the
 * tables. Plans and stored text are read straight from the database through SQLite's C API.
 */
#include "Results.h"

#include "store/Store.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

// Each run still goes to the console output first; only the median aggregates are kept. Times
// become milliseconds: the adjusted time in the run's unit is divided by that unit's multiplier to
// give seconds, then multiplied by 1e3, so 2,000,000 ns gives 2,000,000 / 1e9 * 1e3 = 2 ms.
void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            errors.push_back(run.run_name.function_name);
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
            continue;
        if (!medians.count(run.run_name.function_name))
            order.push_back(run.run_name.function_name);
        medians[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        cpuMedians[run.run_name.function_name] =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
    }
}

double MedianReporter::CpuMedian(const std::string& name) const
{
    const auto found = cpuMedians.find(name);
    return found == cpuMedians.end() ? -1.0 : found->second;
}

// A name with no median gives -1, which Number prints as "-" and WriteScale uses to leave a case
// out.
double MedianReporter::Median(const std::string& name) const
{
    const auto found = medians.find(name);
    return found == medians.end() ? -1.0 : found->second;
}

// Each statement's name and text are written even when it fails to prepare; it is then listed with
// no plan lines. A file that cannot be opened leaves nothing written.
void WritePlans(sqlite3* db, const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream text(&out);
    // Every statement the store runs for the windows, as it keeps them.
    for (const Store::Statement& statement : Store::Statements()) {
        text << statement.name << ": " << statement.text << "\n";
        sqlite3_stmt* plan = nullptr;
        const QByteArray explain = QByteArray("EXPLAIN QUERY PLAN ") + statement.text;
        if (sqlite3_prepare_v2(db, explain.constData(), -1, &plan, nullptr) == SQLITE_OK) {
            // Every placeholder gets the text "x", so the statement is planned with a text value
            // in each.
            for (int i = 1; i <= sqlite3_bind_parameter_count(plan); ++i)
                sqlite3_bind_text(plan, i, "x", 1, SQLITE_STATIC);
            // Columns 0, 1 and 3 of a query plan row are SQLite's node id, parent id and detail
            // text.
            while (sqlite3_step(plan) == SQLITE_ROW)
                text << "    " << sqlite3_column_int(plan, 0) << " " << sqlite3_column_int(plan, 1) << " "
                     << reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)) << "\n";
        }
        // Runs whether or not preparing succeeded; finalizing a null statement does nothing.
        sqlite3_finalize(plan);
        text << "\n";
    }
}

namespace {

// The name must be longer than the suffix, so a name that is only " floor" does not count as a
// floor.
bool EndsWith(const std::string& name, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

// Negative figures print as "-". Below 0.1 they get four decimals, below 10 three, otherwise one:
// 0.05 gives 0.0500, 5.2 gives 5.200 and 123.46 gives 123.5.
QString Number(double value)
{
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', value < 0.1 ? 4 : (value < 10 ? 3 : 1));
}

// Gives a dash when the first figure is missing or the divisor is zero or less; otherwise one
// decimal and an x, so 30 over 12 gives 2.5x.
QString Ratio(double a, double b)
{
    return a < 0 || b <= 0 ? QStringLiteral("-") : QString::number(a / b, 'f', 1) + QStringLiteral("x");
}

// Every results-<rows>.tsv of the folder as tables: for each size, each
// action's median, its store share and its floor; then the medians of every
// size side by side, with the growth from 100,000 to 1,000,000 rows.
void WriteTable(const QDir& folder)
{
    struct Figures {
        double median, store, floor, cpu, cpuFloor;
    };
    // Keyed by row count, so the std::map lists sizes from smallest to largest in both tables.
    // order keeps each action's first appearance across all the files.
    std::map<int, std::map<QString, Figures>> sizes;
    std::vector<QString> order;
    std::map<int, long> memory;
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("results-*.tsv")}, QDir::Files)) {
        // The size comes from the file name: results-100000.tsv has base name results-100000, and
        // skipping the eight characters of "results-" leaves 100000.
        const int rows = info.baseName().mid(8).toInt();
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // The peak memory line has six fields, so it passes this check and is picked out next.
            if (fields.size() < 4)
                continue;
            if (fields[0] == QLatin1String("peak memory KiB")) {
                memory[rows] = fields[1].toLong();
                continue;
            }
            if (std::find(order.begin(), order.end(), fields[0]) == order.end())
                order.push_back(fields[0]);
            // A line of four or five fields gets -1 for both processor figures, shown as a dash.
            sizes[rows][fields[0]] = {fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(),
                                      fields.size() > 5 ? fields[4].toDouble() : -1,
                                      fields.size() > 5 ? fields[5].toDouble() : -1};
        }
    }
    QFile out(folder.filePath(QStringLiteral("results.md")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream text(&out);
    for (const auto& [rows, actions] : sizes) {
        text << "### " << rows << " rows\n\n"
             << "| action | median ms | store ms | floor ms | store / floor | action / floor | processor ms | floor processor ms |\n"
             << "|---|---:|---:|---:|---:|---:|---:|---:|\n";
        for (const QString& action : order) {
            const auto found = actions.find(action);
            if (found == actions.end())
                continue;
            const Figures& f = found->second;
            text << "| " << action << " | " << Number(f.median) << " | " << Number(f.store) << " | "
                 << Number(f.floor) << " | " << Ratio(f.store, f.floor) << " | " << Ratio(f.median, f.floor)
                 << " | " << Number(f.cpu) << " | " << Number(f.cpuFloor) << " |\n";
        }
        if (memory.count(rows))
            text << "\nPeak memory with every window open: " << QString::number(memory[rows] / 1024.0, 'f', 1)
                 << " MB\n";
        text << "\n";
    }
    text << "### Growth\n\n| action |";
    for (const auto& [rows, actions] : sizes)
        text << " " << rows << " rows ms |";
    text << " 1,000,000 / 100,000 |\n|---|";
    for (size_t i = 0; i < sizes.size(); ++i)
        text << "---:|";
    text << "---:|\n";
    for (const QString& action : order) {
        text << "| " << action << " |";
        for (const auto& [rows, actions] : sizes) {
            const auto found = actions.find(action);
            text << " " << (found == actions.end() ? QString() : Number(found->second.median)) << " |";
        }
        // Growth needs both the 100,000 and the 1,000,000 table to hold the action. For example,
        // 40 ms over 10 ms gives 4.0x; otherwise the cell stays empty.
        const auto small = sizes.find(100000), large = sizes.find(1000000);
        if (small != sizes.end() && large != sizes.end() && small->second.count(action) &&
            large->second.count(action))
            text << " " << Ratio(large->second[action].median, small->second[action].median) << " |\n";
        else
            text << " |\n";
    }
}

}  // namespace

void WriteResults(const QDir& folder, int rows, const MedianReporter& reporter, long peakKiB)
{
    QFile results(folder.filePath(QStringLiteral("results-%1.tsv").arg(rows)));
    if (!results.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream text(&results);
    for (const std::string& name : reporter.order) {
        // Store and floor benchmarks become columns of their action's line, not lines of their
        // own.
        if (EndsWith(name, " floor") || EndsWith(name, " store"))
            continue;
        text << QString::fromStdString(name) << '\t' << reporter.Median(name) << '\t'
             << reporter.Median(name + " store") << '\t' << reporter.Median(name + " floor") << '\t'
             << reporter.CpuMedian(name) << '\t' << reporter.CpuMedian(name + " floor") << '\n';
    }
    // Padded with -1 to six fields so that WriteTable's field checks accept it.
    text << "peak memory KiB\t" << peakKiB << "\t-1\t-1\t-1\t-1\n";
    // Closing flushes the stream to the file before WriteTable reads every results-*.tsv back,
    // this one included.
    results.close();
    WriteTable(folder);
}

void WriteScale(const QDir& folder, const std::vector<ScaleCase>& cases, const MedianReporter& reporter)
{
    // scale.tsv and scale-more.tsv in wall-clock time, what the teacher waits;
    // scale-cpu.tsv the processor time of the same cases, every case.
    for (const int kind : {0, 1, 2}) {
        const QString name = kind == 0 ? QStringLiteral("scale.tsv")
                                       : (kind == 1 ? QStringLiteral("scale-more.tsv") : QStringLiteral("scale-cpu.tsv"));
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        QTextStream text(&file);
        text << "case\tentries\tmedian_ms\tfloor_ms\n";
        for (const ScaleCase& c : cases) {
            // Kind 0 takes only the named cases, kind 1 only the rest and kind 2 every case. In
            // each kind, a case with no wall-clock median is left out.
            if ((kind == 0 && !c.named) || (kind == 1 && c.named) || reporter.Median(c.bench) < 0)
                continue;
            const double median = kind == 2 ? reporter.CpuMedian(c.bench) : reporter.Median(c.bench);
            const double floor = kind == 2 ? reporter.CpuMedian(c.bench + " floor") : reporter.Median(c.bench + " floor");
            text << c.name << '\t' << c.entries << '\t' << QString::number(median, 'f', 3) << '\t'
                 << QString::number(floor, 'f', 3) << '\n';
        }
    }
}

void WriteSizes(const QDir& folder, const QString& tag, int rows, qint64 fileBytes, qint64 textBytes, long peakKiB)
{
    QFile file(folder.filePath(QStringLiteral("sizes-%1.tsv").arg(tag)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream text(&file);
    // The ratio divides by at least 1, so a zero or -1 text count gives the file size itself
    // instead of dividing by zero. For example, 50,000,000 over 20,000,000 bytes gives 2.50.
    text << "figure\tvalue\n"
         << "catalogue rows\t" << rows << '\n'
         << "database file bytes\t" << fileBytes << '\n'
         << "stored text bytes\t" << textBytes << '\n'
         << "file / stored text\t" << QString::number(double(fileBytes) / double(std::max<qint64>(textBytes, 1)), 'f', 2)
         << '\n'
         << "peak memory with every window open KiB\t" << peakKiB << '\n';
}

qint64 StoredTextBytes(const QString& databaseFile)
{
    sqlite3* db = nullptr;
    // The handle is closed even when opening fails, since SQLite can return one on failure; -1
    // then tells the caller nothing was counted.
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    static const char* const kColumns[][2] = {
        {"Standards", "GradeLevel"}, {"Standards", "Subject"},        {"Standards", "Domain"},
        {"Standards", "Standard"},   {"Standards", "BenchMarks"},     {"UnitStandards", "UnitName"},
        {"UnitStandards", "BenchMark"}, {"UnitStandards", "Scale"},   {"ScaleGrades", "ScaleName"},
        {"ScaleGrades", "ScaleGrade"}, {"ScaleGrades", "ScaleValue"}, {"Levels", "ArabicLevel"},
        {"Verbs", "ArabicName"},     {"Verbs", "ArabicLevel"},        {"Verbs", "ArabicLevelNotes"}};
    qint64 bytes = 0;
    for (const auto& column : kColumns) {
        // Casting to a blob makes length count bytes, not characters, so an Arabic letter (two
        // bytes in UTF-8) counts twice. total gives 0.0 rather than NULL for an empty table, and a
        // column whose query fails adds nothing.
        const QByteArray sql = QByteArray("SELECT total(length(CAST(") + column[1] + " AS BLOB))) FROM " + column[0];
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            bytes += qint64(sqlite3_column_double(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bytes;
}
