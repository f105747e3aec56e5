/*
 * Registers benchmark cases that time the program's windows. Most teacher actions are registered
 * up to three times under one name: ActionBench drives the window's widgets through the shared
 * `world`, StoreBench calls the store functions alone, and ReadFloorBench or WriteFloorBench run
 * the bare statements. ReadBench bundles the three for reads; BuilderWrites and inline blocks do
 * the same for writes, using Unique so each run writes fresh text. Several registrations read
 * `world` fields and statement texts while registering, not only when a case runs, so `world` must
 * be filled before any Register function is called. RegisterScale also returns a ScaleCase for
 * each scale benchmark it registers, giving its list size.
 */
#include "Actions.h"

#include "Catalogue.h"
#include "Harness.h"

#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "kit/HotSpot.h"
#include "program/Export.h"
#include "windows/report/UnitReport.h"
#include "program/MainScreen.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "store/Store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <chrono>
#include <map>

namespace {

// The statements of the windows, as the store keeps them.
const char* Statement(const char* name)
{
    // Forwarding to the store keeps the floor cases on the same SQL text that the store functions
    // run, looked up by the statement's name.
    return Store::StatementText(name);
}
// Every row of each statement read through the program's store functions,
// every field turned into the program's value.
void ReadThroughStore(const Statements& statements)
{
    // Each pair is a statement text and its bound values. Every column of every row goes through
    // DoNotOptimize, so reading and converting the values stays in the timed work.
    for (const auto& [sql, values] : statements) {
        Sql::Rows rows = Sql::Run(QString::fromUtf8(sql), values);
        while (rows.next())
            for (int c = 0; c < rows.columnCount(); ++c)
                benchmark::DoNotOptimize(rows.value(c));
    }
}

// A read action, its store share and its floor, where the window runs
// exactly the statements given.
void ReadBench(const std::string& name, std::function<void()> prepare, std::function<void()> action,
               Statements statements)
{
    // The three registrations share one name. The statements are captured by value, so each later
    // run replays the list fixed at registration.
    ActionBench(name, prepare, action, 0);
    // The store share needs no preparation and replays the statements through Sql::Run rather than
    // through the window.
    StoreBench(name, {}, [statements] { ReadThroughStore(statements); }, 0);
    ReadFloorBench(name, [statements] { return statements; });
}

// The builder's statements of choosing a unit: its standards, then each
// one's name.
void ChooseUnitThroughStore(const QString& unit)
{
    // Grouped rows come first; then each row's first column is turned into a name with one
    // StandardNameOf call per row. Those per-row lookups are part of what is timed.
    Sql::Rows rows = Store::UnitStandardGrouped(unit);
    while (rows.next())
        benchmark::DoNotOptimize(MyDefs::StandardNameOf(rows.value(0).toLongLong()));
}

// The builder's statements of choosing a standard: its identifier, then its
// indicators in the unit.
void ChooseStandardThroughStore(const QString& unit, const QString& standard)
{
    // The identifier is looked up first because the Indicators statement is bound by unit and
    // standard id, not by the standard's text.
    const qint64 id = MyDefs::StandardIdOf(standard);
    ReadThroughStore({{Statement("Indicators"), {unit, id}}});
}

// The builder's three writes on a unit's standard, with at most `most`
// indicators listed: the action, the store's share and the floor.
void BuilderWrites(const std::string& lead, const QString& unit, const QString& standard, int most,
                   bool withStore)
{
    // One scale name serves all three writes. It is typed into Meas for the window and bound
    // directly in the store and floor writes.
    const QString scale = Catalogue::ScaleName(3);
    ActionBench(
        lead + "add an indicator",
        [=] {
            AtBuilderStandard(unit, standard, most);
            // Unique gives each run its own indicator text, so no two runs add the same text.
            world.builder->Bench->setText(Unique("أن يطبق الطالب"));
            world.builder->Meas->setEditText(scale);
        },
        [] { world.builder->Command1->click(); }, kWriteIterations);
    // withStore is false at the scale sizes, where only the window action and the floor are timed.
    if (withStore)
        StoreBench(lead + "add an indicator", {}, [=] {
            const qint64 id = MyDefs::StandardIdOf(standard);
            Store::AddIndicator(kFloorUnit, id, Unique("أن يطبق الطالب"), scale);
        }, kWriteIterations);
    // The values follow the AddIndicator statement's placeholders: scale, unit, standard id, text.
    // The floor writes under kFloorUnit, not under the window's unit.
    WriteFloorBench(lead + "add an indicator", Statement("AddIndicator"), [=] {
        return std::vector<QVariantList>{{scale, kFloorUnit, MyDefs::StandardIdOf(standard), Unique("أن يطبق الطالب")}};
    }, {}, kWriteIterations);

    ActionBench(
        lead + "update an indicator",
        [=] {
            AtBuilderStandard(unit, standard, most);
            // Selecting the middle row gives the update an existing indicator in the list; with 58
            // rows it picks row 29.
            world.builder->BenchMark->setCurrentRow(world.builder->BenchMark->count() / 2);
            world.builder->Bench->setText(Unique("أن يقارن الطالب"));
            world.builder->Meas->setEditText(scale);
        },
        [] { world.builder->Command1->click(); }, kWriteIterations);
    if (withStore)
        StoreBench(lead + "update an indicator", [=] { PrepareFloorRow(standard); }, [=] {
            benchmark::DoNotOptimize(MyDefs::StandardIdOf(standard));
            Store::UpdateIndicator(floorRow, floorText, Unique("أن يقارن الطالب"), scale);
        }, kWriteIterations);
    WriteFloorBench(lead + "update an indicator", Statement("UpdateIndicator"),
                    [=] { return std::vector<QVariantList>{{scale, Unique("أن يقارن الطالب"), floorRow, floorText}}; },
                    [=] { PrepareFloorRow(standard); }, kWriteIterations);

    // Each run deletes an indicator added just before it, the last of the list.
    ActionBench(
        lead + "delete an indicator",
        [=] {
            AtBuilderStandard(unit, standard, most);
            world.builder->Bench->setText(Unique("أن يستنتج الطالب"));
            world.builder->Meas->setEditText(scale);
            // Preparation adds an indicator, then selects the last row. The timed Command5 click
            // therefore deletes the row just added, and the list keeps its length from run to run.
            world.builder->Command1->click();
            world.builder->BenchMark->setCurrentRow(world.builder->BenchMark->count() - 1);
        },
        [] { world.builder->Command5->click(); }, kWriteIterations);
    if (withStore)
        StoreBench(lead + "delete an indicator", [=] { PrepareFloorRow(standard); }, [=] {
            Store::DeleteIndicator(floorRow, floorText);
        }, kWriteIterations);
    // The floor delete binds only floorRow and floorText, with no unit or standard.
    WriteFloorBench(lead + "delete an indicator", Statement("DeleteIndicator"),
                    [] { return std::vector<QVariantList>{{floorRow, floorText}}; }, [=] { PrepareFloorRow(standard); },
                    kWriteIterations);
}

void ExportBench(const std::string& name, const QString& exportPath, const QString& unit, bool withStore)
{
    // Clearing the prompter's messages before each run means the action's check sees only messages
    // from this export.
    auto prepare = [exportPath, unit] {
        SetExportFilePath(exportPath);
        MyDefs::ActiveUnitName = unit;
        prompter.messages.clear();
    };
    auto action = [] {
        ExportCurrentUnit(world.menu);
        // The export says it is done; any other message is a failure.
        if (prompter.messages.size() == 1 &&
            prompter.messages.first().startsWith(QStringLiteral("تصدير الي ملف اكسل\n")))
            prompter.messages.clear();
    };
    // With the store, ReadBench registers the action, the store replay and the floor. Without it,
    // only the action and the UnitStand floor are registered.
    if (withStore)
        ReadBench(name, prepare, action, {{Statement("UnitStand"), {unit}}});
    else {
        ActionBench(name, prepare, action, 0);
        ReadFloorBench(name, [unit] { return Statements{{Statement("UnitStand"), {unit}}}; });
    }
}

void ReviewBench(const std::string& name, const QString& unit, bool withStore)
{
    // Unchoosing first makes the timed Choose a real change of the unit box's selection on every
    // run.
    auto prepare = [] { Unchoose(world.review->UnitName); };
    auto action = [unit] { Choose(world.review->UnitName, unit); };
    if (withStore)
        ReadBench(name, prepare, action, {{Statement("UnitStand"), {unit}}});
    else {
        ActionBench(name, prepare, action, 0);
        ReadFloorBench(name, [unit] { return Statements{{Statement("UnitStand"), {unit}}}; });
    }
}

}  // namespace

void RegisterCatalogue()
{
    // Activating the menu in preparation makes each timed activation a fresh switch to the
    // catalogue.
    ReadBench(
        "catalogue: activation lists the grade levels", [] { SendActivation(world.menu); },
        [] { SendActivation(world.catalogue); }, {{Statement("GradeLevelGrouped"), {}}});
    // The Statements argument is built here, so world.grade is read at registration, not at each
    // run.
    ReadBench(
        "catalogue: subjects of a grade level",
        [] {
            AtPlace(world.subject, world.domain);
            // Focus rests on GradeLevel before each run, so the timed step is the focus moving
            // onto Subject.
            world.catalogue->GradeLevel->setFocus(Qt::TabFocusReason);
        },
        [] { world.catalogue->Subject->setFocus(Qt::TabFocusReason); },
        {{Statement("SubjectGrouped"), {world.grade}}});
    ReadBench(
        "catalogue: domains of a subject",
        [] {
            AtPlace(world.subject, world.domain);
            world.catalogue->GradeLevel->setFocus(Qt::TabFocusReason);
        },
        [] { world.catalogue->Domain->setFocus(Qt::TabFocusReason); },
        {{Statement("DomainGrouped"), {world.grade, world.subject}}});
    ReadBench(
        "catalogue: standards of a domain (a typical one)",
        [] {
            AtPlace(world.subject, world.domain);
            Unchoose(world.catalogue->Domain);
        },
        [] { Choose(world.catalogue->Domain, world.domain); },
        {{Statement("StandardGrouped"), {world.grade, world.subject, world.domain}}});
    // Two sizes are registered: false uses the typical domain and the 4-benchmark standard; true
    // uses largeSubject, largeDomain and standard50.
    for (const bool large : {false, true}) {
        const QString subject = large ? world.largeSubject : world.subject;
        const QString domain = large ? world.largeDomain : world.domain;
        const QString standard = large ? world.standard50 : world.standard4;
        ReadBench(
            large ? "catalogue: benchmarks of a standard (50)" : "catalogue: benchmarks of a standard (4)",
            [subject, domain] {
                AtPlace(subject, domain);
                // Clearing the selection makes setCurrentRow change the current row on every run.
                world.catalogue->Standards->clearSelection();
            },
            [standard] { world.catalogue->Standards->setCurrentRow(RowOf(world.catalogue->Standards, standard)); },
            {{Statement("BenchMarksOf"), {world.grade, subject, domain, standard}}});
    }

    // The statement text is fetched once, at registration, and captured by the floor case.
    const char* addBenchMark = Statement("FileBenchMark");
    ActionBench(
        "catalogue: add a benchmark",
        [] {
            AtStandard(world.subject, world.domain, world.standard4, 8);
            world.catalogue->BenchMark->setText(Unique("مؤشر جديد"));
        },
        [] { world.catalogue->HotSpotClicked(2); }, kWriteIterations);
    StoreBench("catalogue: add a benchmark", {}, [] {
        Store::FileBenchMark(world.grade, world.subject, world.domain, world.standard4, Unique("مؤشر جديد"));
    }, kWriteIterations);
    // The floor binds grade, standard, subject, domain, then text, in the FileBenchMark
    // statement's placeholder order, not in the store call's argument order.
    WriteFloorBench("catalogue: add a benchmark", addBenchMark, [] {
        return std::vector<QVariantList>{
            {world.grade, world.standard4, world.subject, world.domain, Unique("مؤشر الحد الأدنى")}};
    }, {}, kWriteIterations);

    const char* fileStandard = Statement("FileStandard");
    ActionBench(
        "new standard: file a standard",
        [] {
            world.standardAdd->GradeLevel->setText(world.grade);
            world.standardAdd->Subject->setText(world.subject);
            world.standardAdd->Domain->setText(world.domain);
            world.standardAdd->Standard->setPlainText(Unique("أن يصمم الطالب"));
        },
        [] { world.standardAdd->HotSpotClicked(0); }, kWriteIterations);
    StoreBench("new standard: file a standard", {}, [] {
        Store::FileStandard(world.grade, world.subject, world.domain, Unique("أن يصمم الطالب"));
    }, kWriteIterations);
    // The floor binds grade, text, subject, domain in the FileStandard statement's placeholder
    // order; its text lead differs from the one used by the action and the store.
    WriteFloorBench("new standard: file a standard", fileStandard, [] {
        return std::vector<QVariantList>{{world.grade, Unique("أن يحلل الطالب"), world.subject, world.domain}};
    }, {}, kWriteIterations);

    // Placing writes one row per listed benchmark in one transaction.
    const char* placeRow = Statement("PlaceStandard");
    for (const bool large : {false, true}) {
        const QString standard = large ? world.standard50 : world.standard4;
        // The standard's benchmarks as made.
        auto placed = std::make_shared<std::vector<QString>>();
        {
            // Reads the standard's benchmark rows through the floor handle, once, at registration.
            // Rows with a NULL BenchMarks are standard rows, so standard4 yields its 4 benchmark
            // texts in insertion order, limited to IDs up to catalogueTop.
            Floor::Statement rows(world.floor->Handle(), "SELECT BenchMarks FROM Standards WHERE Standard = ? "
                                                         "AND BenchMarks IS NOT NULL AND ID <= ? ORDER BY rowid");
            rows.Bind({standard, world.catalogueTop});
            *placed = rows.FirstFields();
        }
        const std::string name =
            large ? "catalogue: place a standard of 50 benchmarks" : "catalogue: place a standard of 4 benchmarks";
        ActionBench(
            name,
            [large] {
                AtStandard(large ? world.largeSubject : world.subject, large ? world.largeDomain : world.domain,
                           large ? world.standard50 : world.standard4, large ? 50 : 4);
                MyDefs::ActiveUnitName = QStringLiteral("وحدة القياس");
            },
            [] { world.catalogue->HotSpotClicked(3); }, kWriteIterations);
        // The list sits in a shared_ptr, so the store and floor lambdas share the one list read
        // above; the store receives it as a QStringList.
        StoreBench(name, {}, [standard, placed] {
            Store::PlaceStandard(kFloorUnit, standard, QStringList(placed->begin(), placed->end()));
        }, kWriteIterations);
        // One value list is built per benchmark: 50 lists for standard50. The id is looked up
        // inside the lambda each time it is called.
        WriteFloorBench(name, placeRow, [standard, placed] {
            const qint64 id = MyDefs::StandardIdOf(standard);
            std::vector<QVariantList> values;
            for (const QString& benchMark : *placed)
                values.push_back({kFloorUnit, id, benchMark});
            return values;
        }, {}, kWriteIterations);
    }
}

void RegisterBuilder()
{
    // Builder activation runs two reads, the unit list and the scale list, and the floor times
    // both.
    ReadBench(
        "builder: activation lists units and scales", [] { SendActivation(world.menu); },
        [] { SendActivation(world.builder); },
        {{Statement("UnitGrouped"), {}}, {Statement("ScaleGrouped"), {}}});

    // Each run chooses the other of two units of 40 rows.
    auto next = std::make_shared<QString>(world.unitA);
    const std::string chooseUnit = "builder: choose a unit of 40 rows";
    // Preparation picks whichever unit the box does not show; if UnitName shows unitA, this run
    // chooses unitB. The store and floor shares always read unitA.
    ActionBench(
        chooseUnit,
        [next] { *next = world.builder->UnitName->currentText() == world.unitA ? world.unitB : world.unitA; },
        [next] { Choose(world.builder->UnitName, *next); }, 0);
    StoreBench(chooseUnit, {}, [] { ChooseUnitThroughStore(world.unitA); }, 0);
    ReadFloorBench(chooseUnit, [] {
        // The floor reads the names with one join, while the store path does one name lookup per
        // grouped row.
        return Statements{{"SELECT s.Standard FROM UnitStandardGrouped AS g JOIN Standards AS s ON s.ID = g.Standard "
                           "WHERE g.UnitName = ?",
                           {world.unitA}}};
    });

    const std::string chooseStandard = "builder: choose a standard of 50 indicators";
    ActionBench(
        chooseStandard,
        [] {
            AtBuilderStandard(world.builderUnit, world.builderStandard, 58);
            Unchoose(world.builder->Standard);
        },
        [] { Choose(world.builder->Standard, world.builderStandard); }, 0);
    StoreBench(chooseStandard, {}, [] { ChooseStandardThroughStore(world.builderUnit, world.builderStandard); }, 0);
    // Two floor statements match the store path: the id lookup, then the indicators of the unit
    // and that id.
    ReadFloorBench(chooseStandard, [] {
        return Statements{{Statement("StandardIdOf"), {world.builderStandard}},
                          {Statement("Indicators"), {world.builderUnit, MyDefs::StandardIdOf(world.builderStandard)}}};
    });

    // The builder writes at the 50-indicator size include the store share.
    BuilderWrites("builder (50 indicators): ", world.builderUnit, world.builderStandard, 58, true);

    // The verb check times two reads: all verbs, then the verbs of one level text.
    ReadBench(
        "builder: verb check",
        [] { AtBuilderStandard(world.builderUnit, world.builderStandard, 58); },
        [] { world.builder->Command4->click(); },
        {{Statement("Verbs"), {}}, {Statement("VerbsOfLevel"), {QStringLiteral("التطبيق")}}});
}

void RegisterDurability()
{
    // What a durable commit costs per write action: one row committed by the
    // engine alone, as the program commits (the log synced, folded into
    // Data.mdb, the file synced), and as it committed before (left in the log
    // until the end of the run, not synced).
    for (const Floor::Commits commits : {Floor::Commits::Durable, Floor::Commits::LogOnly}) {
        // Each loop pass registers one of the two commit modes under its own name.
        const char* name = commits == Floor::Commits::Durable
                               ? "one row committed, in Data.mdb and synced (the program)"
                               : "one row committed, left in the log unsynced (before)";
        benchmark::RegisterBenchmark(name, [commits](benchmark::State& state) {
            // Each case opens its own Floor on world.path in its mode, so the two modes share no
            // connection.
            Floor floor(world.path, commits);
            // Standard 1 and scale '3' are fixed in the SQL; only the unit and the text are bound
            // on each run.
            Floor::Statement insert(floor.Handle(), "INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) "
                                                    "VALUES (?, 1, ?, '3')");
            for (auto _ : state) {
                // The unique text is made with timing paused, so only binding and running the
                // insert are timed.
                state.PauseTiming();
                const QString text = Unique("أن يقيس الطالب");
                state.ResumeTiming();
                insert.Bind({kFloorUnit, text});
                insert.Run();
            }
            // The truncating checkpoint runs after the timed loop, so folding the log into the
            // database is not counted.
            floor.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        })->Iterations(200);
    }
}

void RegisterReport(const QString& exportPath)
{
    // Both cases at this size include the store share.
    ExportBench("export of a 500-row unit", exportPath, Catalogue::LargeUnitName(), true);
    ReviewBench("review: the outline of a 500-row unit", Catalogue::LargeUnitName(), true);
}

void RegisterPointer()
{
    // One pointer move onto a hot-spot, the next onto its neighbour: each
    // lights one button up and puts the other's look away.
    const std::vector<std::pair<const char*, std::function<PictureWindow*()>>> windows = {
        {"pointer over a main menu button", [] { return static_cast<PictureWindow*>(world.menu); }},
        {"pointer over a catalogue button", [] { return static_cast<PictureWindow*>(world.catalogue); }}};
    for (const auto& [name, window] : windows) {
        // The std::function is copied into the lambda because `windows` is destroyed when this
        // function returns, before any case runs.
        benchmark::RegisterBenchmark(name, [window = window](benchmark::State& state) {
            int spot = 0;
            for (auto _ : state) {
                // spot alternates 1, 0, 1, ..., so each move goes to the other image; the first
                // run moves onto Image1[1].
                spot = 1 - spot;
                SendMoveTo(window()->Image1[spot]);
                // Settle runs inside the timed iteration, so handling the move events is counted.
                Settle();
            }
        });
    }
}

void RegisterStart(const QString& folder)
{
    // The program's start, from the moment it is launched to its main menu's
    // first paint: a copy of the program beside a copy of the catalogue.
    benchmark::RegisterBenchmark("start to the main menu painted", [folder](benchmark::State& state) {
        const QString program = folder + QStringLiteral("/start_clock");
        for (auto _ : state) {
            QProcess process;
            // The launch time is read just before start, on the steady clock.
            const auto launched = std::chrono::steady_clock::now();
            process.start(program, {});
            process.waitForFinished(30000);
            const QByteArray out = process.readAllStandardOutput().trimmed();
            bool ok = false;
            // start_clock must print its paint time as integer nanoseconds on the same steady
            // clock. If it prints 5000300000 and launch was 5000000000, the run takes 300000 ns,
            // or 0.0003 s.
            const qint64 painted = out.toLongLong(&ok);
            // Unparsable output or a non-zero exit marks the case as failed with the child's
            // output and error text, and ends the loop.
            if (!ok || process.exitCode() != 0) {
                state.SkipWithError(("start_clock: " + out + process.readAllStandardError()).constData());
                break;
            }
            const qint64 since =
                painted -
                std::chrono::duration_cast<std::chrono::nanoseconds>(launched.time_since_epoch()).count();
            // With manual time, the reported time is this launch-to-paint span, not the loop's
            // wall time.
            state.SetIterationTime(double(since) / 1e9);
        }
    })->UseManualTime()->Iterations(10);
}

std::vector<ScaleCase> RegisterScale(const QString& exportPath)
{
    using namespace Catalogue;
    std::vector<ScaleCase> cases;
    // All scale cases sit under the last grade level and the scale subject.
    const QString grade = GradeLevelName(kGradeLevels - 1);
    const QString subject = ScaleSubject();

    // A domain's standards, chosen afresh each run.
    auto standards = [&](const char* name, const QString& domain, int entries, bool named) {
        // The name carries the entry count: an entries of 20 would give "scale: standards of a
        // domain (20)".
        const std::string bench = std::string("scale: ") + name + " (" + std::to_string(entries) + ")";
        ActionBench(
            bench,
            [grade, subject, domain] {
                AtPlace(subject, domain, {}, grade);
                Unchoose(world.catalogue->Domain);
            },
            [domain] { Choose(world.catalogue->Domain, domain); }, 0);
        ReadFloorBench(bench, [=] { return Statements{{Statement("StandardGrouped"), {grade, subject, domain}}}; });
        cases.push_back({bench, QString::fromUtf8(name), entries, named});
    };
    standards("standards of a domain", WideDomain(), kWideDomainStandards, true);
    standards("standards of a domain", WiderDomain(), kWiderDomainStandards, true);
    standards("long standards of a domain", LongDomain(), kLongStandards, true);

    // A standard's benchmarks.
    auto benchMarks = [&](const char* name, const QString& domain, int entries, bool named) {
        const std::string bench = std::string("scale: ") + name + " (" + std::to_string(entries) + ")";
        // Takes the domain's lowest-ID standard, once, at registration. Catalogue::Make files the
        // many-benchmark standard first in WideDomain and the long-benchmark standard first in
        // LongDomain, so these are the ones picked.
        const QString standard = FirstField("SELECT Standard FROM Standards WHERE GradeLevel = ? AND Subject = ? "
                                            "AND Domain = ? ORDER BY ID LIMIT 1",
                                            {grade, subject, domain});
        ActionBench(
            bench,
            [=] {
                AtPlace(subject, domain, {}, grade);
                world.catalogue->Standards->clearSelection();
            },
            [standard] { world.catalogue->Standards->setCurrentRow(RowOf(world.catalogue->Standards, standard)); },
            0);
        ReadFloorBench(bench, [=] { return Statements{{Statement("BenchMarksOf"), {grade, subject, domain, standard}}}; });
        cases.push_back({bench, QString::fromUtf8(name), entries, named});
    };
    benchMarks("benchmarks of a standard", WideDomain(), kManyBenchMarks, true);
    // named false sends this case to scale-more.tsv rather than scale.tsv.
    benchMarks("long benchmarks of a standard", LongDomain(), kLongBenchMarks, false);

    // The builder with a standard of 1,000 indicators.
    const QString unit = ManyIndicatorsUnit();
    // Every row of ManyIndicatorsUnit refers to the one many-benchmark standard, so the first row
    // found names it.
    const QString standard =
        FirstField("SELECT s.Standard FROM UnitStandardGrouped AS g JOIN Standards AS s ON s.ID = g.Standard "
                   "WHERE g.UnitName = ?",
                   {unit});
    const std::string choose = "scale: builder: choose a standard (1000)";
    ActionBench(
        choose,
        [=] {
            AtBuilderStandard(unit, standard, kManyBenchMarks + 8);
            Unchoose(world.builder->Standard);
        },
        [standard] { Choose(world.builder->Standard, standard); }, 0);
    ReadFloorBench(choose, [=] {
        return Statements{{Statement("StandardIdOf"), {standard}},
                          {Statement("Indicators"), {unit, MyDefs::StandardIdOf(standard)}}};
    });
    cases.push_back({choose, QStringLiteral("builder: choose a standard"), kManyBenchMarks, true});
    // The store share is skipped at this size.
    BuilderWrites("scale: builder: ", unit, standard, kManyBenchMarks + 8, false);
    // These names must match the ones BuilderWrites built from the same lead, or the cases would
    // name benchmarks that do not exist.
    for (const char* write : {"add an indicator", "update an indicator", "delete an indicator"})
        cases.push_back({std::string("scale: builder: ") + write, QStringLiteral("builder: ") + QString::fromUtf8(write),
                         kManyBenchMarks, true});

    // The export at this size times only the action and its floor.
    ExportBench("scale: export a unit (5000)", exportPath, LargestUnitName(), false);
    cases.push_back({"scale: export a unit (5000)", QStringLiteral("export a unit"), kLargeUnitRows, true});
    ReviewBench("scale: review a unit (5000)", LargestUnitName(), false);
    cases.push_back({"scale: review a unit (5000)", QStringLiteral("review a unit"), kLargeUnitRows, true});

    // The lists of 2,000 units.
    const std::string units = "scale: builder: activation lists the units (2000)";
    // The menu is activated first, so each timed activation is a fresh switch to the builder.
    ActionBench(units, [] { SendActivation(world.menu); }, [] { SendActivation(world.builder); }, 0);
    ReadFloorBench(units, [] {
        return Statements{{Statement("UnitGrouped"), {}}, {Statement("ScaleGrouped"), {}}};
    });
    cases.push_back({units, QStringLiteral("builder: activation lists the units"), kScaleUnits, false});
    const std::string reviewUnits = "scale: review: activation lists the units (2000)";
    // Review activation times only the unit list, so its floor holds one statement.
    ActionBench(reviewUnits, [] { SendActivation(world.menu); }, [] { SendActivation(world.review); }, 0);
    ReadFloorBench(reviewUnits, [] { return Statements{{Statement("UnitGrouped"), {}}}; });
    cases.push_back({reviewUnits, QStringLiteral("review: activation lists the units"), kScaleUnits, false});
    return cases;
}
