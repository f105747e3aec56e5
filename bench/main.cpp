// Every teacher action at catalogue scale, through the program's own windows
// (headless), each beside its floor: the same statement run by the engine
// alone through SQLite's C API on a connection of its own.
//
//   mizan_bench --rows=100000 --out=build/bench/results [benchmark flags]
//   mizan_bench --scale --out=build/bench/results       (the scale cases)
//
// The catalogue of that size is made once and kept in the output folder; each
// run works on a fresh copy of it. A run writes results-<rows>.tsv,
// plans-<rows>.txt and sizes-<rows>.tsv, then results.md, the table of every
// size measured so far; the scale cases write scale.tsv and scale-more.tsv.
//
// Harness.* sets the world up and drives the windows, Actions.* holds what is
// timed, Results.* what is written.
#include "Actions.h"
#include "Catalogue.h"
#include "Harness.h"
#include "Import.h"
#include "Results.h"
#include "Search.h"

#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "kit/Appearance.h"
#include "kit/OpenWindows.h"
#include "program/MainScreen.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

// The peak memory of the program with every window open and its lists
// filled, measured in a process of its own (memory_probe).
long ProbeMemory(const QString& database, bool scale)
{
    QProcess probe;
    QStringList arguments = {database};
    if (scale)
        arguments << QStringLiteral("--scale");
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/memory_probe"), arguments);
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0) {
        std::fprintf(stderr, "memory_probe: %s\n", probe.readAllStandardError().constData());
        return -1;
    }
    return probe.readAllStandardOutput().trimmed().toLong();
}

void SetUpWorld(const QString& path)
{
    MyDefs::OpenCurriculumDatabaseAt(path);
    world.path = path;
    world.floor = std::make_unique<Floor>(path);
    world.grade = Catalogue::GradeLevelName(Catalogue::kListedGradeLevel);
    world.subject = Catalogue::SubjectName(Catalogue::kListedSubject);
    world.domain = Catalogue::DomainName(Catalogue::kListedDomain);
    world.largeSubject = Catalogue::SubjectName(0);
    world.largeDomain = Catalogue::DomainName(0);
    world.unitA = Catalogue::UnitName(150);
    world.unitB = Catalogue::UnitName(151);
    world.builderUnit = Catalogue::LargeUnitName();
    world.standard4 = FirstField("SELECT Standard FROM StandardGrouped WHERE GradeLevel = ? AND Subject = ? "
                                 "AND Domain = ?",
                                 {world.grade, world.subject, world.domain});
    world.standard50 = FirstField("SELECT Standard FROM Standards WHERE GradeLevel = ? AND Subject = ? "
                                  "AND Domain = ? GROUP BY Standard HAVING COUNT(*) > 50",
                                  {world.grade, world.largeSubject, world.largeDomain});
    world.catalogueTop = FirstField("SELECT MAX(ID) FROM Standards", {}).toLongLong();
    world.unitsTop = FirstField("SELECT MAX(rowid) FROM UnitStandards", {}).toLongLong();
    world.builderStandard =
        FirstField("SELECT s.Standard FROM UnitStandardGrouped AS g JOIN Standards AS s ON s.ID = g.Standard "
                   "WHERE g.UnitName = ?",
                   {world.builderUnit});

    world.menu = new MainScreen([] {});
    world.menu->show();
    world.catalogue = OpenWindows::Show<TotalStandards>();
    world.standardAdd = OpenWindows::Show<StandardAdd>();
    world.builder = OpenWindows::Show<Rubricon>();
    world.review = OpenWindows::Show<SelectedStandards>();
    for (QWidget* window : std::initializer_list<QWidget*>{world.catalogue, world.builder, world.review})
        SendActivation(window);
    // The catalogue is the active window: its lists fill as the focus moves
    // into them.
    world.catalogue->activateWindow();
    Settle();
    if (QApplication::activeWindow() != world.catalogue)
        throw std::runtime_error("the catalogue window could not be activated");
    ShowPlace(world.subject, world.domain, world.standard4);
    AtBuilderStandard(world.builderUnit, world.builderStandard, 1 << 30);
    Settle();
}

}  // namespace

int main(int argc, char** argv)
{
    int rows = 100000;
    bool scale = false;
    QString outFolder = QStringLiteral("bench-results");
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--rows=")))
            rows = arg.mid(7).toInt();
        else if (arg.startsWith(QLatin1String("--out=")))
            outFolder = arg.mid(6);
        else if (arg == QLatin1String("--scale"))
            scale = true;
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    // Five runs of each benchmark; the tables take their median.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    rest.insert(rest.begin() + 1, {repetitions, aggregates});
    restCount += 2;

    QApplication app(restCount, rest.data());
    SetUpApplication(app);
    Prompter::Install(&prompter);
    benchmark::Initialize(&restCount, rest.data());

    const QDir out(outFolder);
    QDir().mkpath(out.absolutePath());
    const QString catalogue =
        out.filePath(scale ? QStringLiteral("catalogue-scale-%1.mdb").arg(rows) : QStringLiteral("catalogue-%1.mdb").arg(rows));
    try {
        if (!QFileInfo::exists(catalogue)) {
            std::fprintf(stderr, "Making a catalogue of %d rows%s...\n", rows, scale ? " with the scale cases" : "");
            QElapsedTimer clock;
            clock.start();
            const QString part = catalogue + QStringLiteral(".part");
            QFile::remove(part);
            Catalogue::Make(part, rows, scale);
            QFile::rename(part, catalogue);
            std::fprintf(stderr, "made in %.1f s\n", clock.elapsed() / 1000.0);
        }

        QTemporaryDir work;
        const QString path = work.filePath(QStringLiteral("Data.mdb"));
        QFile::copy(catalogue, path);
        const QString startFolder = work.filePath(QStringLiteral("start"));
        QDir().mkpath(startFolder);
        QFile::copy(catalogue, startFolder + QStringLiteral("/Data.mdb"));
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/start_clock"),
                    startFolder + QStringLiteral("/start_clock"));
        const QString probeCopy = work.filePath(QStringLiteral("probe.mdb"));
        QFile::copy(catalogue, probeCopy);

        SetUpWorld(path);
        const QString exportPath = work.filePath(QStringLiteral("Standards.xls"));
        std::vector<ScaleCase> cases;
        if (scale) {
            cases = RegisterScale(exportPath);
        } else {
            RegisterCatalogue();
            RegisterBuilder();
            RegisterDurability();
            RegisterReport(exportPath);
            RegisterPointer();
            SearchBench::Register(world.catalogue, world.floor->Handle());
            RegisterStart(startFolder);
            ImportBench::Register(out.absolutePath(), world.path);
        }
        WritePlans(world.floor->Handle(), out.filePath(QStringLiteral("plans-%1%2.txt").arg(scale ? "scale-" : "").arg(rows)));

        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);

        const long peak = ProbeMemory(probeCopy, scale);
        // The stored text of the catalogue as made (the benchmark's own
        // writes left out), beside the size of its file.
        const qint64 textBytes = StoredTextBytes(catalogue);
        if (scale) {
            WriteScale(out, cases, reporter);
            WriteSizes(out, QStringLiteral("scale-%1").arg(rows), rows, QFileInfo(catalogue).size(), textBytes, peak);
        } else {
            WriteResults(out, rows, reporter, peak);
            WriteSizes(out, QString::number(rows), rows, QFileInfo(catalogue).size(), textBytes, peak);
        }
        std::fprintf(stderr, "peak memory with every window open: %.1f MB; file %.1f MB, stored text %.1f MB\n",
                     peak / 1024.0, QFileInfo(catalogue).size() / 1048576.0, textBytes / 1048576.0);

        OpenWindows::DestroyAll();
        delete world.menu;
        world.floor.reset();
        MyDefs::CloseCurriculumDatabase();
        if (!reporter.errors.empty()) {
            for (const std::string& name : reporter.errors)
                std::fprintf(stderr, "failed: %s\n", name.c_str());
            return 1;
        }
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
