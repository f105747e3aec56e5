// Random teacher sessions. A seeded walk of teacher actions over all six
// windows, headless: windows opened from the main menu and closed by their
// own exits or their frames, entries chosen in every list and drop-down,
// every hot-spot and button clicked, texts typed or pasted from a hostile
// set, the unit-name question answered, activation moved between windows,
// and now and then the program ended and started again on the same file.
//
// After every step the walk checks that nothing crashed, that the builder's
// indicator and scale lists are still parallel, that the database differs
// from its state before the step by exactly the rows the action is meant to
// write (worked out from the controls' texts at that moment, byte for byte)
// and by nothing else, that every message shown is the one the action is
// meant to show, and that PRAGMA integrity_check is ok.
//
// The walk runs in sessions: each starts the program on a fresh copy of a
// starter database, so a failure depends only on the steps of its session.
// A failing walk prints its seed and the shortest list of steps of the
// session that still fails (found by delta debugging; a crash is shrunk by
// replaying candidates in child processes).
//
// Environment (read by this test only):
//   MIZAN_WALK_STEPS           steps of Walk.RandomSession (default 3000)
//   MIZAN_WALK_SEED            its seed (default fixed, so the suite repeats)
//   MIZAN_WALK_SHRINK_SECONDS  time allowed for shrinking a failure (300)
//   MIZAN_WALK_REPLAY          a file of steps for Walk.Replay
//
// The parts, in this folder: Texts (the hostile texts), Snapshot (the
// database cell by cell, what a step is meant to change, the comparison),
// Steps (what a step is, its encoding as a line, the random numbers), Model
// (what each click is meant to do), Driver and Walk.h (the program run step
// by step, the generator and its weights, the checks after each step),
// Shrink (the shortest failing list, lists as files), Crash (shrinking after
// a crash), and the tests in this file.
#include "walk/Crash.h"
#include "walk/Shrink.h"
#include "walk/Texts.h"
#include "walk/Walk.h"
#include "store/Sql.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace walk;

namespace {

// Tests

TEST(Walk, RandomSession)
{
    const int total = EnvInt("MIZAN_WALK_STEPS", 3000);
    const quint64 seed = EnvSeed();
    const int sessionLength = 400;
    std::printf("Walk: %d steps, seed %llu (MIZAN_WALK_STEPS, MIZAN_WALK_SEED)\n", total,
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    WatchWarnings warnings;
    Walk walk(true);
    Random random(seed);
    QElapsedTimer clock;
    clock.start();
    std::vector<Step> session;
    int sessionStart = 0;
    for (int i = 0; i < total; ++i) {
        if (i % sessionLength == 0) {
            if (i > 0)
                walk.NoteHostileStored();
            walk.StartSession(QStringLiteral("seed %1, session from step %2").arg(seed).arg(i));
            session.clear();
            sessionStart = i;
            if (i == 0)
                crash::Install(walk.StepLogPath());
        }
        const Step step = walk.Generate(random, quint32(i));
        session.push_back(step);
        if (std::optional<Failure> failure = walk.Run(step)) {
            crash::Uninstall();
            failure->step = int(session.size()) - 1;
            std::printf("Walk failed at step %d (seed %llu, step %d of the session that began at step %d):\n"
                        "  %s: %s\nShrinking...\n",
                        i, static_cast<unsigned long long>(seed), failure->step + 1, sessionStart,
                        failure->kind.toUtf8().constData(), failure->detail.toUtf8().constData());
            std::fflush(stdout);
            const std::vector<Step> shortest =
                Shrink(session, *failure, [&](const std::vector<Step>& s) { return walk.Replay(s); },
                       EnvInt("MIZAN_WALK_SHRINK_SECONDS", 300));
            const std::optional<Failure> last = walk.Replay(shortest);
            const QString file = QDir::current().filePath(QStringLiteral("walk-failure-%1.steps").arg(seed));
            WriteSteps(file, shortest, QStringLiteral("seed %1").arg(seed));
            FAIL() << "Seed " << seed << ", step " << i << ": " << failure->kind.toStdString() << ": "
                   << failure->detail.toStdString() << "\nShortest list of steps that fails ("
                   << shortest.size() << " steps, last failure: "
                   << (last ? (last->kind + QStringLiteral(": ") + last->detail).toStdString() : std::string("none"))
                   << "):\n"
                   << Listing(shortest).toStdString() << "Saved as " << file.toStdString();
        }
        if (total >= 20000 && (i + 1) % 20000 == 0) {
            std::printf("  %d steps, %.0f s\n", i + 1, clock.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    }
    crash::Uninstall();
    walk.NoteHostileStored();
    const Figures& f = walk.Stats();
    std::printf("Walk done: %lld steps in %lld sessions, %lld program restarts, %.1f s\n"
                "  hostile texts typed or pasted: %lld; distinct hostile texts stored byte for byte: %zu of %d\n"
                "  actions refused with a message: %lld; rows written and verified: %lld; row comparisons: %lld; "
                "rows lost: 0\n",
                static_cast<long long>(f.steps), static_cast<long long>(f.sessions),
                static_cast<long long>(f.restarts), clock.elapsed() / 1000.0, static_cast<long long>(f.hostileTyped),
                f.hostileStored.size(), int(HostileTexts().size()), static_cast<long long>(f.refusals),
                static_cast<long long>(f.rowsWritten), static_cast<long long>(f.rowsCompared));
    std::printf("  rows inserted %lld, updated %lld, deleted %lld\n", static_cast<long long>(f.inserted),
                static_cast<long long>(f.updated), static_cast<long long>(f.deleted));
    for (int i = 0; i < HostileTexts().size(); ++i)
        if (!f.hostileStored.count(i))
            std::printf("  never stored whole: %s\n", Shorten(HostileTexts()[i]).toUtf8().constData());
    for (int t = 0; t < TableCount; ++t)
        std::printf("  rows written to %s: %lld\n", Tables()[t].name, static_cast<long long>(f.written[t]));
    for (const auto& [message, count] : f.messages)
        std::printf("  %lld x %s\n", static_cast<long long>(count), message.toUtf8().constData());
}

// The walk is only as good as its comparison: each kind of change made
// behind the model's back is noticed, and the change the model expects is
// accepted.
TEST(Walk, ComparisonNoticesEveryChangeBesidesTheExpectedOne)
{
    TestDatabase db;
    db.Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES "
            "('u', 1, 'a b', NULL), ('u', 1, 'c', 's');");
    const Snapshot before = Take();
    const struct {
        const char* change;
        std::function<void(Expected&)> expect;
        bool noticed;
    } cases[] = {
        {"", [](Expected&) {}, false},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'd', NULL)", [](Expected&) {}, true},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'd', NULL)",
         [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, false},
        {"INSERT INTO UnitStandards VALUES ('u', '1', 'd', NULL)",
         [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, false},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'd', '')",
         [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, true},
        {"", [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, true},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'e', NULL); INSERT INTO UnitStandards VALUES ('u', 1, 'd', NULL)",
         [](Expected& e) {
             e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()});
             e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("e"), Null()});
         },
         true},
        {"DELETE FROM UnitStandards WHERE rowid = 1", [](Expected&) {}, true},
        {"DELETE FROM UnitStandards WHERE rowid = 1", [](Expected& e) { e.deletes[TUnitStandards].insert(1); }, false},
        {"DELETE FROM UnitStandards WHERE rowid = 2", [](Expected& e) { e.deletes[TUnitStandards].insert(1); }, true},
        {"UPDATE UnitStandards SET BenchMark = 'a' || char(160) || 'b' WHERE rowid = 1", [](Expected&) {}, true},
        {"UPDATE UnitStandards SET Scale = 's' WHERE rowid = 1",
         [](Expected& e) { e.updates[TUnitStandards][1] = {Text("u"), Int(1), Text("a b"), Text("s")}; },
         false},
        {"UPDATE UnitStandards SET Scale = 's ' WHERE rowid = 1",
         [](Expected& e) { e.updates[TUnitStandards][1] = {Text("u"), Int(1), Text("a b"), Text("s")}; },
         true},
        {"UPDATE ScaleGrades SET ScaleName = ScaleName", [](Expected&) {}, false},
        {"INSERT INTO Levels VALUES ('x')", [](Expected&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Sql::Transaction transaction;
        if (*c.change)
            db.Exec(QString::fromLatin1(c.change));
        Expected expected;
        c.expect(expected);
        Figures figures;
        const QString found = Compare(before, Take(), expected, figures);
        EXPECT_EQ(!found.isEmpty(), c.noticed) << found.toStdString();
        // The transaction rolls back: the next case starts from the same rows.
    }
}

// A failing walk's steps are printed and saved as lines of numbers and read
// back for its replay: every step survives the round trip, and a line that
// is no step (a comment, a short line, a field out of range) is skipped.
TEST(Walk, StepsSurviveEncodingAndDecoding)
{
    Random random(7);
    std::vector<Step> steps;
    for (int i = 0; i < 2000; ++i) {
        Step s;
        s.act = Act(random.Below(quint32(Act::Count)));
        s.win = Win(random.Below(quint32(Win::Count)));
        s.control = int(random.Below(12));
        s.how = i % 2 ? random.Below(1u << 16) : quint32(random.Next());
        s.pick = quint32(random.Next());
        s.text = int(random.Below(quint32(HostileTexts().size())));
        s.salt = quint32(random.Next());
        const std::optional<Step> back = Decode(Encode(s));
        ASSERT_TRUE(back) << Encode(s).toStdString();
        ASSERT_TRUE(*back == s) << Encode(s).toStdString() << " came back as " << Encode(*back).toStdString();
        steps.push_back(s);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("walk.steps"));
    WriteSteps(file, steps, QStringLiteral("seed 7"));
    EXPECT_TRUE(ReadSteps(file) == steps);

    const QString outOfRange = QStringLiteral("0 0 0 0 0 %1 0").arg(HostileTexts().size());
    for (const QString& line : {QStringLiteral(""), QStringLiteral("# 1 2 3 4 5 6 7"), QStringLiteral("1 2 3"),
                                QStringLiteral("7 0 0 0 0 0 0"), QStringLiteral("0 6 0 0 0 0 0"), outOfRange,
                                QStringLiteral("-1 0 0 0 0 0 0"), QStringLiteral("0 0 0 0 0 0 0 0")})
        EXPECT_FALSE(Decode(line)) << Std(line);
}

// Shrinking keeps what a failure needs and drops the rest: here a made-up
// fault that shows when the step of salt 30 has come before the one of salt
// 90. A failure of another kind does not count as the same one.
TEST(Walk, ShrinkingKeepsOnlyTheStepsAFailureNeeds)
{
    std::vector<Step> steps(120);
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i].salt = quint32(i);
    const Oracle fails = [](const std::vector<Step>& s) -> std::optional<Failure> {
        bool first = false;
        for (size_t i = 0; i < s.size(); ++i) {
            first = first || s[i].salt == 30;
            if (first && s[i].salt == 90)
                return Failure{QStringLiteral("made up"), QString(), int(i)};
        }
        return std::nullopt;
    };
    const Failure original{QStringLiteral("made up"), QString(), 90};
    const std::vector<Step> shortest = Shrink(steps, original, fails, 60);
    ASSERT_EQ(shortest.size(), 2u);
    EXPECT_EQ(shortest[0].salt, 30u);
    EXPECT_EQ(shortest[1].salt, 90u);

    // Below 50 steps the same fault shows as another kind: not the same one.
    const Oracle changes = [&](const std::vector<Step>& s) {
        std::optional<Failure> f = fails(s);
        if (f && s.size() < 50)
            f->kind = QStringLiteral("other");
        return f;
    };
    const std::vector<Step> kept = Shrink(steps, original, changes, 60);
    EXPECT_GE(kept.size(), 50u);
    EXPECT_TRUE(fails(kept));
}

// Replays a list of steps, as a failing walk prints it.
TEST(Walk, Replay)
{
    const QString path = qEnvironmentVariable("MIZAN_WALK_REPLAY");
    if (path.isEmpty())
        GTEST_SKIP() << "set MIZAN_WALK_REPLAY to a file of steps";
    const std::vector<Step> steps = ReadSteps(path);
    ASSERT_FALSE(steps.empty()) << "no steps in " << path.toStdString();
    WatchWarnings warnings;
    Walk walk(false);
    for (size_t i = 0; i < steps.size(); ++i)
        std::printf("  %zu. %s\n", i + 1, Describe(steps[i]).toUtf8().constData());
    std::fflush(stdout);
    const std::optional<Failure> failure = walk.Replay(steps);
    ASSERT_FALSE(failure) << "step " << failure->step + 1 << ": " << failure->kind.toStdString() << ": "
                          << failure->detail.toStdString();
}

// Runs only in the process a crashed walk turns into.
TEST(Walk, ShrinkCrash)
{
    const QString log = qEnvironmentVariable("MIZAN_WALK_SHRINK");
    if (log.isEmpty())
        GTEST_SKIP() << "runs only after a crash of the walk";
    QFile header(log);
    QString first;
    if (header.open(QIODevice::ReadOnly | QIODevice::Text))
        first = QString::fromUtf8(header.readLine()).trimmed();
    const std::vector<Step> steps = ReadSteps(log);
    ASSERT_FALSE(steps.empty());
    QTemporaryDir dir;
    const QString candidate = dir.filePath(QStringLiteral("candidate.steps"));
    const Oracle crashes = [&](const std::vector<Step>& s) -> std::optional<Failure> {
        WriteSteps(candidate, s, first);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("MIZAN_WALK_SHRINK"));
        env.insert(QStringLiteral("MIZAN_WALK_REPLAY"), candidate);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Walk.Replay")});
        child.waitForFinished(-1);
        if (child.exitStatus() == QProcess::CrashExit)
            return Failure{QStringLiteral("crash"), QStringLiteral("signal"), int(s.size()) - 1};
        return std::nullopt;
    };
    const Failure original{QStringLiteral("crash"), QString(), int(steps.size()) - 1};
    const std::vector<Step> shortest = Shrink(steps, original, crashes, EnvInt("MIZAN_WALK_SHRINK_SECONDS", 300));
    const QString file = QDir::current().filePath(QStringLiteral("walk-crash.steps"));
    WriteSteps(file, shortest, first);
    // The crashed walk left its folder behind: take away what it made there.
    QDir folder = QFileInfo(log).absoluteDir();
    QDir(folder.filePath(QStringLiteral("session"))).removeRecursively();
    for (const char* name : {"steps.log", "template.mdb", "Standards.xls"})
        folder.remove(QLatin1String(name));
    folder.rmdir(folder.absolutePath());
    FAIL() << "The walk crashed (" << first.toStdString() << ").\nShortest list of steps that crashes ("
           << shortest.size() << " of " << steps.size() << "):\n"
           << Listing(shortest).toStdString() << "Saved as " << file.toStdString();
}

}  // namespace
