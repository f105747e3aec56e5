// Every teacher action at catalogue scale, through the program's own windows
// (headless), each beside its floor: the same statement run by the engine
// alone through SQLite's C API on a connection of its own.
//
//   mizan_bench --rows=100000 --out=build/bench/results [benchmark flags]
//
// The catalogue of that size is made once and kept in the output folder; each
// run works on a fresh copy of it. The run writes results-<rows>.tsv and
// plans-<rows>.txt, and then results.md, the table of every size measured so far.
#include "Catalogue.h"
#include "Floor.h"
#include "Search.h"

#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "kit/Appearance.h"
#include "kit/HotSpot.h"
#include "program/MainScreen.h"
#include "kit/Prompter.h"
#include "program/Export.h"
#include "windows/report/UnitReport.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Message and input boxes answer at once; a message in a timed action means
// the action did not do what it is measured for, and the run fails.
class QuietPrompter : public Prompter {
public:
    void Message(QWidget*, const QString& text) override { messages << text; }
    QString Input(QWidget*, const QString&) override { return QStringLiteral("وحدة القياس"); }
    QStringList messages;
};

QuietPrompter prompter;

// What the teacher waits for: the action's handler, then the repaint of what
// it changed.
void Settle()
{
    QCoreApplication::processEvents();
}

void SendActivation(QWidget* window)
{
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
}

void SendMoveTo(QWidget* widget)
{
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

int IndexOf(QComboBox* list, const QString& text)
{
    const int index = list->findText(text, Qt::MatchExactly);
    if (index < 0)
        throw std::runtime_error("not listed: " + text.toStdString());
    return index;
}

void Choose(QComboBox* list, const QString& text)
{
    list->setCurrentIndex(IndexOf(list, text));
}

void Unchoose(QComboBox* list)
{
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(-1);
}

int RowOf(QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == text)
            return row;
    throw std::runtime_error("not listed: " + text.toStdString());
}

QString Unique(const char* lead)
{
    static qint64 serial = 0;
    return QString::fromUtf8(lead) + QStringLiteral(" يقيس قدرة الطالب على توظيف ما تعلمه في مواقف جديدة (%1)").arg(++serial);
}

void CheckQuiet(benchmark::State& state)
{
    if (!prompter.messages.isEmpty()) {
        state.SkipWithError(("the action said: " + prompter.messages.join(QStringLiteral(" | ")).toStdString()).c_str());
        prompter.messages.clear();
    }
}

// The benchmark's world: a copy of the catalogue open as the program's
// database, the floor's connection on the same file, the main menu and the
// working windows.
struct World {
    QString path;
    std::unique_ptr<Floor> floor;
    MainScreen* menu = nullptr;
    TotalStandards* catalogue = nullptr;
    StandardAdd* standardAdd = nullptr;
    Rubricon* builder = nullptr;
    SelectedStandards* review = nullptr;

    // The catalogue's chosen place, a standard of 4 benchmarks in it, and a
    // standard of 50 benchmarks in the first domain of the same grade level.
    QString grade = Catalogue::GradeLevelName(Catalogue::kListedGradeLevel);
    QString subject = Catalogue::SubjectName(Catalogue::kListedSubject);
    QString domain = Catalogue::DomainName(Catalogue::kListedDomain);
    QString standard4;
    QString largeSubject = Catalogue::SubjectName(0);
    QString largeDomain = Catalogue::DomainName(0);
    QString standard50;
    // Two units of 40 rows for the builder, a standard of the first.
    QString unitA = Catalogue::UnitName(150);
    QString unitB = Catalogue::UnitName(151);
    QString builderStandard;
    // The last rows of the catalogue and of the units as made: what the
    // benchmark adds after them is taken away again now and then, so that
    // the lists stay the size a teacher sees.
    qint64 catalogueTop = 0;
    qint64 unitsTop = 0;
};

World world;

QString FirstField(const char* sql, const QVariantList& values)
{
    Floor::Statement statement(world.floor->Handle(), sql);
    statement.Bind(values);
    const std::vector<QString> fields = statement.FirstFields();
    if (fields.empty())
        throw std::runtime_error(std::string("no row: ") + sql);
    return fields.front();
}

// The catalogue showing the chosen place, optionally a standard chosen in it.
void ShowPlace(const QString& subject, const QString& domain, const QString& standard = {})
{
    TotalStandards* w = world.catalogue;
    Unchoose(w->GradeLevel);
    Choose(w->GradeLevel, world.grade);
    w->GradeLevel->setFocus(Qt::TabFocusReason);
    w->Subject->setFocus(Qt::TabFocusReason);
    Choose(w->Subject, subject);
    w->Domain->setFocus(Qt::TabFocusReason);
    Choose(w->Domain, domain);
    if (!standard.isEmpty())
        w->Standards->setCurrentRow(RowOf(w->Standards, standard));
    Settle();
    if (w->Subject->currentText() != subject || w->Domain->currentText() != domain)
        throw std::runtime_error("the catalogue did not fill its lists");
}

// The same, unless the catalogue shows it already.
void AtPlace(const QString& subject, const QString& domain, const QString& standard = {})
{
    TotalStandards* w = world.catalogue;
    const QListWidgetItem* chosen = w->Standards->currentItem();
    if (w->GradeLevel->currentText() != world.grade || w->Subject->currentText() != subject ||
        w->Domain->currentText() != domain ||
        (!standard.isEmpty() && (!chosen || !chosen->isSelected() || chosen->text() != standard)))
        ShowPlace(subject, domain, standard);
}

// The catalogue showing a standard with this many benchmarks listed; the
// benchmarks added by the benchmark itself are taken away once there are more.
void AtStandard(const QString& subject, const QString& domain, const QString& standard, int most)
{
    AtPlace(subject, domain, standard);
    if (world.catalogue->BenchMarks->count() > most) {
        Sql::Exec(QStringLiteral("DELETE FROM Standards WHERE Standard = ? AND ID > ?"),
                  {standard, world.catalogueTop});
        world.catalogue->Standards->clearSelection();
        ShowPlace(subject, domain, standard);
    }
}

// The unit in which the store's share and the floor of the builder's writes
// add, change and delete rows, and the row they work on next.
const QString kFloorUnit = QStringLiteral("وحدة الحد الأدنى");
qint64 floorRow = 0;
QString floorText;

// A row of the standard in the floor's unit, ready to be changed or deleted.
void PrepareFloorRow()
{
    floorText = Unique("أن يستنتج الطالب");
    floorRow = Store::AddIndicator(kFloorUnit, MyDefs::StandardIdOf(world.builderStandard), floorText, QString());
}

// The action as the teacher does it: prepare() sets the windows up (not
// timed), then the action's handler runs and the windows repaint.
void ActionBench(const char* name, std::function<void()> prepare, std::function<void()> action, int iterations)
{
    auto* bench = benchmark::RegisterBenchmark(name, [prepare, action](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            prepare();
            Settle();
            state.ResumeTiming();
            action();
            Settle();
        }
        CheckQuiet(state);
    });
    if (iterations > 0)
        bench->Iterations(iterations);
}

// The store's share of an action: the same statements through the program's
// own store functions, without the windows.
void StoreBench(const char* name, std::function<void()> prepare, std::function<void()> store, int iterations)
{
    auto* bench = benchmark::RegisterBenchmark((std::string(name) + " store").c_str(),
                                               [prepare, store](benchmark::State& state) {
                                                   for (auto _ : state) {
                                                       if (prepare) {
                                                           state.PauseTiming();
                                                           prepare();
                                                           state.ResumeTiming();
                                                       }
                                                       store();
                                                   }
                                               });
    if (iterations > 0)
        bench->Iterations(iterations);
}

// A read action, its store share and its floor: the statements the window
// runs, with the same values, stepped through to the end.
void ReadBench(const char* name, std::function<void()> prepare, std::function<void()> action,
               std::vector<std::pair<const char*, QVariantList>> statements)
{
    ActionBench(name, prepare, action, 0);
    StoreBench(name, {}, [statements] {
        for (const auto& [sql, values] : statements) {
            Sql::Rows rows = Sql::Run(QString::fromUtf8(sql), values);
            while (rows.next())
                for (int c = 0; c < rows.columnCount(); ++c)
                    benchmark::DoNotOptimize(rows.value(c));
        }
    }, 0);
    benchmark::RegisterBenchmark((std::string(name) + " floor").c_str(), [statements](benchmark::State& state) {
        std::vector<std::unique_ptr<Floor::Statement>> prepared;
        for (const auto& [sql, values] : statements)
            prepared.push_back(std::make_unique<Floor::Statement>(world.floor->Handle(), sql));
        for (auto _ : state)
            for (size_t i = 0; i < prepared.size(); ++i) {
                prepared[i]->Bind(statements[i].second);
                benchmark::DoNotOptimize(prepared[i]->ReadAll());
            }
    });
}

// A write action, its store share (the checks and writes the window makes,
// through the program's store functions) and its floor: the same rows
// written and committed by the engine alone. Each run of the floor gets
// values of its own (a text of its own, a row to change or delete) from
// floorValues; rowPrepare readies the row that the store and the floor work on.
void WriteBench(const char* name, std::function<void()> prepare, std::function<void()> action,
                std::function<void()> store, const char* floorSql,
                std::function<std::vector<QVariantList>()> floorValues, std::function<void()> rowPrepare = {})
{
    constexpr int kIterations = 200;
    ActionBench(name, prepare, action, kIterations);
    StoreBench(name, rowPrepare, store, kIterations);
    benchmark::RegisterBenchmark((std::string(name) + " floor").c_str(),
                                 [floorSql, floorValues, rowPrepare](benchmark::State& state) {
                                     Floor::Statement statement(world.floor->Handle(), floorSql);
                                     Floor::Statement begin(world.floor->Handle(), "BEGIN");
                                     Floor::Statement commit(world.floor->Handle(), "COMMIT");
                                     for (auto _ : state) {
                                         state.PauseTiming();
                                         if (rowPrepare)
                                             rowPrepare();
                                         const std::vector<QVariantList> rows = floorValues();
                                         state.ResumeTiming();
                                         if (rows.size() > 1)
                                             begin.Run();
                                         for (const QVariantList& values : rows) {
                                             statement.Bind(values);
                                             statement.Run();
                                         }
                                         if (rows.size() > 1)
                                             commit.Run();
                                     }
                                 })
        ->Iterations(kIterations);
}


void RegisterCatalogue()
{
    ReadBench(
        "catalogue: activation lists the grade levels", [] { SendActivation(world.menu); },
        [] { SendActivation(world.catalogue); }, {{Store::StatementText("GradeLevelGrouped"), {}}});
    ReadBench(
        "catalogue: subjects of a grade level",
        [] {
            AtPlace(world.subject, world.domain);
            world.catalogue->GradeLevel->setFocus(Qt::TabFocusReason);
        },
        [] { world.catalogue->Subject->setFocus(Qt::TabFocusReason); },
        {{Store::StatementText("SubjectGrouped"), {world.grade}}});
    ReadBench(
        "catalogue: domains of a subject",
        [] {
            AtPlace(world.subject, world.domain);
            world.catalogue->GradeLevel->setFocus(Qt::TabFocusReason);
        },
        [] { world.catalogue->Domain->setFocus(Qt::TabFocusReason); },
        {{Store::StatementText("DomainGrouped"), {world.grade, world.subject}}});
    ReadBench(
        "catalogue: standards of a domain (40)",
        [] {
            AtPlace(world.subject, world.domain);
            Unchoose(world.catalogue->Domain);
        },
        [] { Choose(world.catalogue->Domain, world.domain); },
        {{Store::StatementText("StandardGrouped"), {world.grade, world.subject, world.domain}}});
    const char* benchMarksSql = Store::StatementText("BenchMarksOf");
    for (const bool large : {false, true}) {
        const QString subject = large ? world.largeSubject : world.subject;
        const QString domain = large ? world.largeDomain : world.domain;
        const QString standard = large ? world.standard50 : world.standard4;
        ReadBench(
            large ? "catalogue: benchmarks of a standard (50)" : "catalogue: benchmarks of a standard (4)",
            [subject, domain] {
                AtPlace(subject, domain);
                world.catalogue->Standards->clearSelection();
            },
            [standard] { world.catalogue->Standards->setCurrentRow(RowOf(world.catalogue->Standards, standard)); },
            {{benchMarksSql, {world.grade, subject, domain, standard}}});
    }

    WriteBench(
        "catalogue: add a benchmark",
        [] {
            AtStandard(world.subject, world.domain, world.standard4, 8);
            world.catalogue->BenchMark->setText(Unique("مؤشر جديد"));
        },
        [] { world.catalogue->HotSpotClicked(2); },
        [] {
            const QString benchMark = Unique("مؤشر جديد");
            Store::FileBenchMark(world.grade, world.subject, world.domain, world.standard4, benchMark);
        },
        Store::StatementText("FileBenchMark"),
        [] {
            return std::vector<QVariantList>{
                {world.grade, world.standard4, world.subject, world.domain, Unique("مؤشر الحد الأدنى")}};
        });
    WriteBench(
        "new standard: file a standard",
        [] {
            world.standardAdd->GradeLevel->setText(world.grade);
            world.standardAdd->Subject->setText(world.subject);
            world.standardAdd->Domain->setText(world.domain);
            world.standardAdd->Standard->setPlainText(Unique("أن يصمم الطالب"));
        },
        [] { world.standardAdd->HotSpotClicked(0); },
        [] {
            const QString text = Unique("أن يصمم الطالب");
            Store::FileStandard(world.grade, world.subject, world.domain, text);
        },
        Store::StatementText("FileStandard"),
        [] {
            return std::vector<QVariantList>{{world.grade, Unique("أن يحلل الطالب"), world.subject, world.domain}};
        });

    // Placing writes one row per listed benchmark in one transaction.
    for (const bool large : {false, true}) {
        // The standard's benchmarks as made.
        auto placed = std::make_shared<std::vector<QString>>();
        {
            Floor::Statement rows(world.floor->Handle(), "SELECT BenchMarks FROM Standards WHERE Standard = ? "
                                                         "AND BenchMarks IS NOT NULL AND ID <= ? ORDER BY rowid");
            rows.Bind({large ? world.standard50 : world.standard4, world.catalogueTop});
            *placed = rows.FirstFields();
        }
        WriteBench(
            large ? "catalogue: place a standard of 50 benchmarks" : "catalogue: place a standard of 4 benchmarks",
            [large] {
                AtStandard(large ? world.largeSubject : world.subject, large ? world.largeDomain : world.domain,
                           large ? world.standard50 : world.standard4, large ? 50 : 4);
                MyDefs::ActiveUnitName = QStringLiteral("وحدة القياس");
            },
            [] { world.catalogue->HotSpotClicked(3); },
            [large, placed] {
                Store::PlaceStandard(QStringLiteral("وحدة الحد الأدنى"), large ? world.standard50 : world.standard4,
                                     QStringList(placed->begin(), placed->end()));
            },
            Store::StatementText("PlaceStandard"),
            [large, placed] {
                const QString standard = large ? world.standard50 : world.standard4;
                const qint64 id = MyDefs::StandardIdOf(standard);
                std::vector<QVariantList> values;
                for (const QString& benchMark : *placed)
                    values.push_back({QStringLiteral("وحدة الحد الأدنى"), id, benchMark});
                return values;
            });
    }
}

void ChooseBuilderStandard()
{
    Rubricon* w = world.builder;
    if (w->BenchMark->count() > 8) {
        Sql::Exec(QStringLiteral("DELETE FROM UnitStandards WHERE UnitName = ? AND rowid > ?"),
                  {world.unitA, world.unitsTop});
        Unchoose(w->Standard);
    }
    if (w->UnitName->currentText() != world.unitA)
        Choose(w->UnitName, world.unitA);
    if (w->Standard->currentText() != world.builderStandard)
        Choose(w->Standard, world.builderStandard);
}

void RegisterBuilder()
{
    ReadBench(
        "builder: activation lists units and scales", [] { SendActivation(world.menu); },
        [] { SendActivation(world.builder); },
        {{Store::StatementText("UnitGrouped"), {}}, {Store::StatementText("ScaleGrouped"), {}}});
    // Each run chooses the other of two units of 40 rows.
    auto next = std::make_shared<QString>(world.unitA);
    ReadBench(
        "builder: choose a unit of 40 rows",
        [next] { *next = world.builder->UnitName->currentText() == world.unitA ? world.unitB : world.unitA; },
        [next] { Choose(world.builder->UnitName, *next); },
        {{"SELECT s.Standard FROM UnitStandardGrouped AS g JOIN Standards AS s ON s.ID = g.Standard "
          "WHERE g.UnitName = ?",
          {world.unitA}}});
    ReadBench(
        "builder: choose a standard",
        [] {
            ChooseBuilderStandard();
            Unchoose(world.builder->Standard);
        },
        [] { Choose(world.builder->Standard, world.builderStandard); },
        {{Store::StatementText("StandardIdOf"), {world.builderStandard}},
         {Store::StatementText("Indicators"), {world.unitA, MyDefs::StandardIdOf(world.builderStandard)}}});

    const QString scale = Catalogue::ScaleName(3);
    WriteBench(
        "builder: add an indicator",
        [scale] {
            ChooseBuilderStandard();
            world.builder->Bench->setText(Unique("أن يطبق الطالب"));
            world.builder->Meas->setEditText(scale);
        },
        [] { world.builder->Command1->click(); },
        [scale] {
            const qint64 standard = MyDefs::StandardIdOf(world.builderStandard);
            Store::AddIndicator(kFloorUnit, standard, Unique("أن يطبق الطالب"), scale);
        },
        Store::StatementText("AddIndicator"),
        [scale] {
            return std::vector<QVariantList>{
                {scale, kFloorUnit, MyDefs::StandardIdOf(world.builderStandard), Unique("أن يطبق الطالب")}};
        });
    WriteBench(
        "builder: update an indicator",
        [scale] {
            ChooseBuilderStandard();
            world.builder->BenchMark->setCurrentRow(0);
            world.builder->Bench->setText(Unique("أن يقارن الطالب"));
            world.builder->Meas->setEditText(scale);
        },
        [] { world.builder->Command1->click(); },
        [scale] {
            Store::UpdateIndicator(floorRow, floorText, Unique("أن يقارن الطالب"), scale);
        },
        Store::StatementText("UpdateIndicator"),
        [scale] { return std::vector<QVariantList>{{scale, Unique("أن يقارن الطالب"), floorRow, floorText}}; },
        PrepareFloorRow);
    // Each run deletes an indicator added just before it, the last of the list.
    WriteBench(
        "builder: delete an indicator",
        [scale] {
            ChooseBuilderStandard();
            world.builder->Bench->setText(Unique("أن يستنتج الطالب"));
            world.builder->Meas->setEditText(scale);
            world.builder->Command1->click();
            world.builder->BenchMark->setCurrentRow(world.builder->BenchMark->count() - 1);
        },
        [] { world.builder->Command5->click(); },
        [] {
            Store::DeleteIndicator(floorRow, floorText);
        },
        Store::StatementText("DeleteIndicator"),
        [] { return std::vector<QVariantList>{{floorRow, floorText}}; }, PrepareFloorRow);
    ReadBench(
        "builder: verb check", [] { ChooseBuilderStandard(); }, [] { world.builder->Command4->click(); },
        {{Store::StatementText("Verbs"), {}},
         {Store::StatementText("VerbsOfLevel"),
          {QStringLiteral("التطبيق")}}});
}

// What a durable commit costs per write action: one row committed by the
// engine alone, as the program commits (the log synced, folded into
// Data.mdb, the file synced), and as it committed before (left in the log
// until the end of the run, not synced). The difference is the price of a
// copy of Data.mdb alone holding every change, through a power cut too.
void RegisterDurability()
{
    for (const Floor::Commits commits : {Floor::Commits::Durable, Floor::Commits::LogOnly}) {
        const char* name = commits == Floor::Commits::Durable
                               ? "one row committed, in Data.mdb and synced (the program)"
                               : "one row committed, left in the log unsynced (before)";
        benchmark::RegisterBenchmark(name, [commits](benchmark::State& state) {
            Floor floor(world.path, commits);
            Floor::Statement insert(floor.Handle(), "INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) "
                                                    "VALUES (?, 1, ?, '3')");
            for (auto _ : state) {
                state.PauseTiming();
                const QString text = Unique("أن يقيس الطالب");
                state.ResumeTiming();
                insert.Bind({kFloorUnit, text});
                insert.Run();
            }
            floor.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        })->Iterations(200);
    }
}

void RegisterReport(const QString& exportPath)
{
    const char* unitStand = Store::StatementText("UnitStand");
    ReadBench(
        "export of a 500-row unit",
        [exportPath] {
            SetExportFilePath(exportPath);
            MyDefs::ActiveUnitName = Catalogue::LargeUnitName();
            prompter.messages.clear();
        },
        [] {
            ExportCurrentUnit(world.menu);
            // The export says it is done; any other message is a failure.
            if (prompter.messages.size() == 1 && prompter.messages.first().startsWith(QStringLiteral("تصدير الي ملف اكسل\n")))
                prompter.messages.clear();
        },
        {{unitStand, {Catalogue::LargeUnitName()}}});
    ReadBench(
        "review: the outline of a 500-row unit", [] { Unchoose(world.review->UnitName); },
        [] { Choose(world.review->UnitName, Catalogue::LargeUnitName()); },
        {{unitStand, {Catalogue::LargeUnitName()}}});
}

// One pointer move onto a hot-spot, the next onto its neighbour: each lights
// one button up and puts the other's look away.
void RegisterPointer()
{
    const std::vector<std::pair<const char*, std::function<PictureWindow*()>>> windows = {
        {"pointer over a main menu button", [] { return static_cast<PictureWindow*>(world.menu); }},
        {"pointer over a catalogue button", [] { return static_cast<PictureWindow*>(world.catalogue); }}};
    for (const auto& [name, window] : windows) {
        benchmark::RegisterBenchmark(name, [window = window](benchmark::State& state) {
            int spot = 0;
            for (auto _ : state) {
                spot = 1 - spot;
                SendMoveTo(window()->Image1[spot]);
                Settle();
            }
        });
    }
}

// The program's start, from the moment it is launched to its main menu's
// first paint: a copy of the program beside a copy of the catalogue.
void RegisterStart(const QString& folder)
{
    benchmark::RegisterBenchmark("start to the main menu painted", [folder](benchmark::State& state) {
        const QString program = folder + QStringLiteral("/start_clock");
        for (auto _ : state) {
            QProcess process;
            const auto launched = std::chrono::steady_clock::now();
            process.start(program, {});
            process.waitForFinished(30000);
            const QByteArray out = process.readAllStandardOutput().trimmed();
            bool ok = false;
            const qint64 painted = out.toLongLong(&ok);
            if (!ok || process.exitCode() != 0) {
                state.SkipWithError(("start_clock: " + out + process.readAllStandardError()).constData());
                break;
            }
            const qint64 since = painted - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               launched.time_since_epoch())
                                               .count();
            state.SetIterationTime(double(since) / 1e9);
        }
    })->UseManualTime()->Iterations(10);
}

// Collects the median of every benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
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
        }
    }
    std::map<std::string, double> medians;  // milliseconds
    std::vector<std::string> order;         // as they ran
    std::vector<std::string> errors;
};

long PeakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The query plan of each statement of the store, to see which index each
// one uses.
void WritePlans(const QString& file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream text(&out);
    for (const Store::Statement& statement : Store::Statements()) {
        text << statement.name << ": " << statement.text << "\n";
        sqlite3_stmt* plan = nullptr;
        const QByteArray explain = QByteArray("EXPLAIN QUERY PLAN ") + statement.text;
        if (sqlite3_prepare_v2(world.floor->Handle(), explain.constData(), -1, &plan, nullptr) == SQLITE_OK) {
            for (int i = 1; i <= sqlite3_bind_parameter_count(plan); ++i)
                sqlite3_bind_text(plan, i, "x", 1, SQLITE_STATIC);
            while (sqlite3_step(plan) == SQLITE_ROW)
                text << "    " << sqlite3_column_int(plan, 0) << " " << sqlite3_column_int(plan, 1) << " "
                     << reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)) << "\n";
        }
        sqlite3_finalize(plan);
        text << "\n";
    }
}

// Every results-<rows>.tsv of the folder as tables: for each size, each
// action's median, its store share and its floor; then the medians of every
// size side by side, with the growth from 100,000 to 1,000,000 rows.
void WriteTable(const QDir& folder)
{
    struct Figures {
        double median, store, floor;
    };
    std::map<int, std::map<QString, Figures>> sizes;
    std::vector<QString> order;
    std::map<int, long> memory;
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("results-*.tsv")}, QDir::Files)) {
        const int rows = info.baseName().mid(8).toInt();
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() < 4)
                continue;
            if (fields[0] == QLatin1String("peak memory KiB")) {
                memory[rows] = fields[1].toLong();
                continue;
            }
            if (std::find(order.begin(), order.end(), fields[0]) == order.end())
                order.push_back(fields[0]);
            sizes[rows][fields[0]] = {fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble()};
        }
    }
    QFile out(folder.filePath(QStringLiteral("results.md")));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream text(&out);
    auto number = [](double value) {
        return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', value < 0.1 ? 4 : (value < 10 ? 3 : 1));
    };
    auto ratio = [](double a, double b) {
        return a < 0 || b <= 0 ? QStringLiteral("-") : QString::number(a / b, 'f', 1) + QStringLiteral("x");
    };
    for (const auto& [rows, actions] : sizes) {
        text << "### " << rows << " rows\n\n"
             << "| action | median ms | store ms | floor ms | store / floor | action / floor |\n"
             << "|---|---:|---:|---:|---:|---:|\n";
        for (const QString& action : order) {
            const auto found = actions.find(action);
            if (found == actions.end())
                continue;
            const Figures& f = found->second;
            text << "| " << action << " | " << number(f.median) << " | " << number(f.store) << " | "
                 << number(f.floor) << " | " << ratio(f.store, f.floor) << " | " << ratio(f.median, f.floor)
                 << " |\n";
        }
        if (memory.count(rows))
            text << "\nPeak memory of the benchmark process: " << QString::number(memory[rows] / 1024.0, 'f', 1)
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
            text << " " << (found == actions.end() ? QString() : number(found->second.median)) << " |";
        }
        const auto small = sizes.find(100000), large = sizes.find(1000000);
        if (small != sizes.end() && large != sizes.end() && small->second.count(action) &&
            large->second.count(action))
            text << " " << ratio(large->second[action].median, small->second[action].median) << " |\n";
        else
            text << " |\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int rows = 100000;
    QString outFolder = QStringLiteral("bench-results");
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--rows=")))
            rows = arg.mid(7).toInt();
        else if (arg.startsWith(QLatin1String("--out=")))
            outFolder = arg.mid(6);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    // Five runs of each benchmark; the table takes their median.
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
    const QString catalogue = out.filePath(QStringLiteral("catalogue-%1.mdb").arg(rows));
    try {
        if (!QFileInfo::exists(catalogue)) {
            std::fprintf(stderr, "Making a catalogue of %d rows...\n", rows);
            QElapsedTimer clock;
            clock.start();
            const QString part = catalogue + QStringLiteral(".part");
            QFile::remove(part);
            Catalogue::Make(part, rows);
            QFile::rename(part, catalogue);
            std::fprintf(stderr, "made in %.1f s\n", clock.elapsed() / 1000.0);
            // The peak memory to report is the program's, not the maker's.
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (clear.open(QIODevice::WriteOnly))
                clear.write("5");
        }

        QTemporaryDir work;
        world.path = work.filePath(QStringLiteral("Data.mdb"));
        QFile::copy(catalogue, world.path);
        const QString startFolder = work.filePath(QStringLiteral("start"));
        QDir().mkpath(startFolder);
        QFile::copy(catalogue, startFolder + QStringLiteral("/Data.mdb"));
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/start_clock"),
                    startFolder + QStringLiteral("/start_clock"));

        MyDefs::OpenCurriculumDatabaseAt(world.path);
        world.floor = std::make_unique<Floor>(world.path);
        world.standard4 = FirstField("SELECT Standard FROM StandardGrouped WHERE GradeLevel = ? AND Subject = ? "
                                     "AND Domain = ?",
                                     {world.grade, world.subject, world.domain});
        world.standard50 = FirstField("SELECT Standard FROM Standards WHERE GradeLevel = ? AND Subject = ? "
                                      "AND Domain = ? GROUP BY Standard HAVING COUNT(*) > 50",
                                      {world.grade, world.largeSubject, world.largeDomain});
        world.catalogueTop = FirstField("SELECT MAX(ID) FROM Standards", {}).toLongLong();
        world.unitsTop = FirstField("SELECT MAX(rowid) FROM UnitStandards", {}).toLongLong();
        world.builderStandard = FirstField(
            "SELECT s.Standard FROM UnitStandardGrouped AS g JOIN Standards AS s ON s.ID = g.Standard "
            "WHERE g.UnitName = ?",
            {world.unitA});

        world.menu = new MainScreen([] {});
        world.menu->show();
        world.catalogue = OpenWindows::Show<TotalStandards>();
        world.standardAdd = OpenWindows::Show<StandardAdd>();
        world.builder = OpenWindows::Show<Rubricon>();
        world.review = OpenWindows::Show<SelectedStandards>();
        for (QWidget* window : std::initializer_list<QWidget*>{world.catalogue, world.builder, world.review})
            SendActivation(window);
        // The catalogue is the active window: its lists fill as the focus
        // moves into them.
        world.catalogue->activateWindow();
        Settle();
        if (QApplication::activeWindow() != world.catalogue)
            throw std::runtime_error("the catalogue window could not be activated");
        ShowPlace(world.subject, world.domain, world.standard4);
        Choose(world.builder->UnitName, world.unitA);
        Choose(world.builder->Standard, world.builderStandard);

        RegisterCatalogue();
        RegisterBuilder();
        RegisterDurability();
        RegisterReport(work.filePath(QStringLiteral("Standards.xls")));
        RegisterPointer();
        SearchBench::Register(world.catalogue, world.floor->Handle());
        RegisterStart(startFolder);

        WritePlans(out.filePath(QStringLiteral("plans-%1.txt").arg(rows)));

        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const long peak = PeakMemoryKiB();

        QFile results(out.filePath(QStringLiteral("results-%1.tsv").arg(rows)));
        if (!results.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the results");
        QTextStream text(&results);
        for (const std::string& name : reporter.order) {
            const double median = reporter.medians[name];
            if (name.size() > 6 && name.compare(name.size() - 6, 6, " floor") == 0)
                continue;
            if (name.size() > 6 && name.compare(name.size() - 6, 6, " store") == 0)
                continue;
            auto other = [&](const char* suffix) {
                const auto found = reporter.medians.find(name + suffix);
                return found == reporter.medians.end() ? -1.0 : found->second;
            };
            text << QString::fromStdString(name) << '\t' << median << '\t' << other(" store") << '\t'
                 << other(" floor") << '\n';
        }
        text << "peak memory KiB\t" << peak << "\t-1\t-1\n";
        results.close();
        WriteTable(out);
        std::fprintf(stderr, "peak memory: %.1f MB\n", peak / 1024.0);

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
