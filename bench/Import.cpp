/*
 * Registers benchmarks for the catalogue exchange: importing a generated CSV into a fresh copy of
 * a starter database, the same rows inserted by SQLite alone as the floor, exporting the whole
 * catalogue, and importing that export back. The CSV and starter database are made in the folder
 * when missing. Each timed import first copies the starter over import.mdb, and the import
 * benchmark reopens the world database when it ends.
 */
#include "Import.h"

#include "store/CatalogueExchange.h"
#include "store/CatalogueFile.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace ImportBench {

namespace {

// 25,000 standards of 4 benchmarks under 12 grade levels x 8 subjects x 8
// domains, Arabic texts of about 60 to 200 characters, every text distinct.
constexpr int kBenchMarksPerStandard = 4;
constexpr int kStandards = kLines / kBenchMarksPerStandard;

const char* const kWords[] = {"الطالب", "المفاهيم", "الأساسية", "في", "ضوء", "الخبرات", "السابقة", "مستخدما",
                              "الأدلة", "والبراهين", "العلمية", "بطريقة", "منظمة", "ويوظف", "المهارات", "المكتسبة",
                              "لحل", "مشكلات", "الحياة", "اليومية", "من", "خلال", "أنشطة", "تعاونية"};

QString Sentence(const char* lead, int serial, int length)
{
    QString text = QString::fromUtf8(lead);
    // The word index starts at serial, then becomes i*7+3 at each step, modulo the list's 24
    // words; e.g. serial 2 takes words 2, 17 and 54 % 24 = 6.
    for (int i = serial; text.size() < length; i = i * 7 + 3)
        text += QLatin1Char(' ') + QString::fromUtf8(kWords[unsigned(i) % (sizeof kWords / sizeof *kWords)]);
    // The serial suffix makes every text distinct even when two serials give the same words.
    return text + QStringLiteral(" (%1)").arg(serial);
}

struct Row {
    QString grade, subject, domain, standard, benchMark;
};

// The n-th line of the file.
Row LineOf(int n)
{
    const int standard = n / kBenchMarksPerStandard;
    Row row;
    row.grade = QStringLiteral("الصف %1").arg(standard % 12 + 1);
    row.subject = QStringLiteral("المادة %1").arg(standard / 12 % 8 + 1);
    row.domain = QStringLiteral("المجال %1").arg(standard / 96 % 8 + 1);
    // Standard texts aim at 60 to 199 characters and benchmark texts at 40 to 139, before the
    // suffix; standard 250 aims at 170.
    row.standard = Sentence("يعرف الطالب", standard, 60 + standard % 140);
    row.benchMark = Sentence("أن يذكر", n, 40 + n % 100);
    return row;
}

void MakeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(CatalogueFile::Head());
    for (int n = 0; n < kLines; ++n) {
        const Row row = LineOf(n);
        file.write(CatalogueFile::LineBytes(row.grade, row.subject, row.domain, row.standard, row.benchMark));
    }
}

void Fresh(const QString& from, const QString& to)
{
    // The target's -wal and -shm files are removed first, so a log left by an earlier run is not
    // applied to the new copy when it opens.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

void Check(sqlite3* db, int code)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The rows the import writes (each standard's own row, then its
// benchmarks), inserted by the engine alone on a connection of its own with
// the program's settings and the page cache the import takes, in one
// transaction: the floor.
void FloorInsert(const QString& path, const std::vector<Row>& rows)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    // A negative cache_size is in KiB, so the cache is 64 MiB; BEGIN makes all inserts one
    // transaction.
    Check(db, sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536; BEGIN", nullptr, nullptr,
                           nullptr));
    sqlite3_stmt* insert = nullptr;
    Check(db, sqlite3_prepare_v2(db,
                                 "INSERT INTO Standards (GradeLevel, Standard, Subject, Domain, BenchMarks) "
                                 "VALUES (?, ?, ?, ?, ?)",
                                 -1, &insert, nullptr));
    auto bind = [&](int at, const QString& text) {
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text(insert, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        bind(1, row.grade);
        bind(2, row.standard);
        bind(3, row.subject);
        bind(4, row.domain);
        // Rows come in groups of four per standard, so the first of each group also inserts the
        // standard's own row with NULL BenchMarks.
        if (i % kBenchMarksPerStandard == 0) {  // the standard's own row first
            sqlite3_bind_null(insert, 5);
            Check(db, sqlite3_step(insert));
            sqlite3_reset(insert);
        }
        bind(5, row.benchMark);
        Check(db, sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close_v2(db);
}

}  // namespace

void Register(const QString& folder, const QString& world)
{
    const QString file = QDir(folder).filePath(QStringLiteral("import-%1.csv").arg(kLines));
    const QString seed = QDir(folder).filePath(QStringLiteral("starter.mdb"));
    const QString copy = QDir(folder).filePath(QStringLiteral("import.mdb"));
    // Made only when absent, so the file and the starter database persist in the folder between
    // runs.
    if (!QFile::exists(file))
        MakeFile(file);
    if (!QFile::exists(seed))
        MyDefs::CreateCurriculumDatabase(seed, true);

    const std::string name = "catalogue: import " + std::to_string(kLines) + " lines";
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            // The program's database is closed before its copy is replaced; the copy and the
            // reopen stay out of the timing.
            MyDefs::CloseCurriculumDatabase();
            Fresh(seed, copy);
            MyDefs::OpenCurriculumDatabaseAt(copy);
            state.ResumeTiming();
            const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(file);
            state.PauseTiming();
            const QString added = QStringLiteral("المؤشرات: أضيف %1،").arg(kLines);
            // The message must contain the added count built from kLines, so an import that added
            // fewer rows fails the run.
            if (!outcome.ok || !outcome.message.contains(added)) {
                state.SkipWithError(outcome.message.toStdString().c_str());
                break;
            }
            state.ResumeTiming();
        }
        // Iteration-invariant rate: kLines times the iterations divided by the time, giving lines
        // per second.
        state.counters["lines/s"] = benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
        // Puts the program back on the world database for the benchmarks that follow.
        MyDefs::OpenCurriculumDatabaseAt(world);
    })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::RegisterBenchmark((name + " floor").c_str(), [=](benchmark::State& state) {
        std::vector<Row> rows;
        rows.reserve(kLines);
        // Rows are built before the timing loop, so only the inserts are timed.
        for (int n = 0; n < kLines; ++n)
            rows.push_back(LineOf(n));
        for (auto _ : state) {
            state.PauseTiming();
            Fresh(seed, copy);
            state.ResumeTiming();
            FloorInsert(copy, rows);
        }
        state.counters["lines/s"] = benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
    })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

    // The generated catalogue out to a file and back in: nothing is added.
    const QString exported = QDir(folder).filePath(QStringLiteral("catalogue-export.csv"));
    benchmark::RegisterBenchmark("catalogue: export the whole catalogue", [=](benchmark::State& state) {
        for (auto _ : state) {
            const CatalogueExchange::Outcome outcome = CatalogueExchange::ExportCatalogue(exported);
            if (!outcome.ok) {
                state.SkipWithError(outcome.message.toStdString().c_str());
                break;
            }
        }
    })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Reads the file written by the export benchmark registered just before it; both counts in the
    // message must show zero added.
    benchmark::RegisterBenchmark("catalogue: import of its own export adds nothing", [=](benchmark::State& state) {
        for (auto _ : state) {
            const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(exported);
            if (!outcome.ok || !outcome.message.contains(QStringLiteral("المعايير: أضيف 0،")) ||
                !outcome.message.contains(QStringLiteral("المؤشرات: أضيف 0،"))) {
                state.SkipWithError(("the round trip added rows: " + outcome.message.toStdString()).c_str());
                break;
            }
        }
    })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace ImportBench
