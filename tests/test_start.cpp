// The program's start, process and all: the start probe (the program's own
// start, with a message box that prints its text and returns) is copied into
// a folder beside the file, as the program sits beside the teacher's
// database, and run headless with a home folder of its own. Bad files, side
// files, a full disk, a file left by a run killed in its last checkpoint,
// where the work lives, the daily backup, and the real program ended by
// signals.
#include "store/Layout.h"
#include "store/DatabaseFile.h"
#include "store/Layout.h"
#include "store/MyDefs.h"
#include "support/Fixtures.h"
#include "support/Mounts.h"

#include <sqlite3.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <functional>
#include <grp.h>
#include <random>

namespace {

struct StartRun {
    bool finished = false;  // false when it had to be killed
    int exitCode = -1;
    QString output;  // what the probe printed: the message boxes' texts
    QString errors;  // the standard error
};

class StartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_ = dir_.filePath("start_probe");
        ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("start_probe"), program_));
    }

    QString DataPath() const { return dir_.filePath("Data.mdb"); }

    void WriteData(const QByteArray& bytes) const
    {
        QFile file(DataPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    StartRun Start(const QStringList& arguments = {}, int timeoutMs = 120000,
                   const std::function<void()>& inChild = {}) const
    {
        QProcess probe;
        probe.setProcessEnvironment(Environment());
        if (inChild)
            probe.setChildProcessModifier(inChild);
        probe.start(program_, arguments);
        StartRun run;
        if (!probe.waitForFinished(timeoutMs)) {
            probe.kill();
            probe.waitForFinished();
            return run;
        }
        if (probe.exitStatus() != QProcess::NormalExit)
            return run;
        run.finished = true;
        run.exitCode = probe.exitCode();
        run.output = QString::fromUtf8(probe.readAllStandardOutput());
        run.errors = QString::fromUtf8(probe.readAllStandardError());
        return run;
    }

    // A home of its own, so that no start reaches the real teacher's data
    // folder.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home_.path());
        environment.insert("XDG_DATA_HOME", home_.filePath("data"));
        return environment;
    }

    QString UserDataFile() const { return home_.filePath("data/mizan/Data.mdb"); }

    // Every entry of the folder, with its kind, size, time and contents.
    QStringList Snapshot() const { return SnapshotOf(dir_.path()); }

    static QStringList SnapshotOf(const QString& folder)
    {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            QByteArray hash;
            if (info.isFile()) {
                QFile file(info.filePath());
                if (file.open(QIODevice::ReadOnly))
                    hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            }
            entries << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(QDir(folder).relativeFilePath(info.filePath()))
                           .arg(info.isDir() ? "dir" : "file")
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch())
                           .arg(QString::fromLatin1(hash));
        }
        entries.sort();
        return entries;
    }

    QTemporaryDir dir_;
    QTemporaryDir home_;
    QString program_;
};

// The text of the one message box a refused start shows.
QString MessageOf(const StartRun& run)
{
    if (!run.output.startsWith("message box:\n"))
        return QString();
    return run.output.mid(int(qstrlen("message box:\n"))).chopped(1);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The engine alone, on a file of the test's making.
class Engine {
public:
    explicit Engine(const QString& path, int flags = SQLITE_OPEN_READWRITE)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &handle_, flags, nullptr);
        sqlite3_busy_timeout(handle_, 5000);
    }
    ~Engine() { sqlite3_close(handle_); }
    void Exec(const QString& sql)
    {
        char* error = nullptr;
        const int code = sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error);
        ASSERT_EQ(code, SQLITE_OK) << sql.toStdString() << ": " << (error ? error : "");
    }
    // Every row of a statement, its fields as text ("<null>" for a missing one).
    QList<QStringList> Rows(const QString& sql)
    {
        QList<QStringList> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {{QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(handle_))}};
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << (sqlite3_column_type(statement, i) == SQLITE_NULL
                            ? QStringLiteral("<null>")
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
            rows << row;
        }
        sqlite3_finalize(statement);
        return rows;
    }
    QString One(const QString& sql)
    {
        const QList<QStringList> rows = Rows(sql);
        return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
    }
    // Every table's rows, in rowid order, by table name.
    QMap<QString, QList<QStringList>> Everything()
    {
        QMap<QString, QList<QStringList>> all;
        for (const QStringList& table : Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            all.insert(table.first(), Rows("SELECT * FROM \"" + table.first() + "\" ORDER BY rowid"));
        return all;
    }
    sqlite3* handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
};

// Rows of an indicator text long enough to make the file grow.
void AddRows(Engine& engine, const QString& unit, int count)
{
    engine.Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(engine.handle(),
                                 "INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES (?, ?, ?, 's')",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    const QByteArray name = unit.toUtf8();
    for (int i = 0; i < count; ++i) {
        const QByteArray text = QString(200, QChar(0x0628 + i % 20)).toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i);
        sqlite3_bind_text(insert, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    engine.Exec("COMMIT");
}

const uid_t kNobody = 65534;

// Runs the child as an ordinary user, for whom file permissions hold.
void AsNobody()
{
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
        _exit(126);
}

}  // namespace

// Each bad file: a message box that says what is wrong, the same text on the
// standard error, exit status 1, and the folder exactly as it was.
TEST_F(StartTest, BadDatabaseFilesAreRefused)
{
    QByteArray good;
    {
        QTemporaryDir other;
        MyDefs::CreateCurriculumDatabase(other.filePath("Data.mdb"), true);
        QFile file(other.filePath("Data.mdb"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        good = file.readAll();
    }
    QByteArray random(8192, '\0');
    std::mt19937 generator(20240611);
    for (char& byte : random)
        byte = char(generator() & 0xff);
    QByteArray jet(4096, '\0');
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));

    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
        QStringList arguments;
    };
    const Case cases[] = {
        {"missing, named by --database", [] {}, "الملف غير موجود", {"--database", DataPath()}},
        {"empty", [&] { WriteData(QByteArray()); }, "الملف فارغ", {}},
        {"truncated", [&] { WriteData(good.left(good.size() / 3)); }, "الملف ناقص أو تالف", {}},
        {"random bytes", [&] { WriteData(random); }, "الملف ليس قاعدة بيانات", {}},
        {"older desktop format", [&] { WriteData(jet); }, "MDB/ACCDB", {}},
        {"a folder", [&] { QDir(dir_.path()).mkdir("Data.mdb"); }, "المسار مجلد", {}},
        // Opening a named pipe for reading waits for a writer: the start
        // must not.
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(DataPath().toUtf8().constData(), 0644), 0); }, "ليس ملفا عاديا", {}},
    };
    for (const Case& c : cases) {
        c.make();
        const QStringList before = Snapshot();
        const StartRun run = Start(c.arguments, 30000);

        ASSERT_TRUE(run.finished) << c.name << ": the start did not end by itself";
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.errors.toStdString();
        const QString text = MessageOf(run);
        EXPECT_TRUE(text.startsWith("تعذر فتح قاعدة البيانات")) << c.name << ": " << run.output.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(DataPath()))) << c.name;
        EXPECT_TRUE(run.errors.contains(text)) << c.name << ": " << run.errors.toStdString();
        EXPECT_EQ(Snapshot(), before) << c.name;

        QFile::remove(DataPath());
        QDir(dir_.path()).rmdir("Data.mdb");
    }
    // None of them reached for the teacher's data folder.
    EXPECT_FALSE(QFileInfo::exists(UserDataFile()));
}

// The same probe on a good database shows the main menu and no message,
// so the refusals above come from the files and from nothing else.
TEST_F(StartTest, AGoodDatabaseShowsTheMainMenu)
{
    MyDefs::CreateCurriculumDatabase(DataPath(), true);
    const StartRun run = Start();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "shown: MainScreen\n");
}

// The program was killed (or the power cut) while it folded its log into
// Data.mdb: the file's first page already counts the pages the log brings,
// the file does not have them yet, and the log is whole. The engine opens
// it, reads through the log, and every row is there; the start goes on.
TEST_F(StartTest, AFileLeftInTheMiddleOfACheckpointIsOpenedWhole)
{
    QTemporaryDir scratch;
    const QString made = scratch.filePath("Data.mdb");
    MyDefs::CreateCurriculumDatabase(made, true);
    QByteArray before, log, after;
    {
        Engine engine(made);
        engine.Exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;");
        engine.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        before = Contents(made);
        AddRows(engine, "after the checkpoint began", 2000);
        log = Contents(made + "-wal");
        engine.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        after = Contents(made);
    }
    ASSERT_GT(after.size(), before.size());
    const int pageSize = (quint8(after.at(16)) << 8) | quint8(after.at(17));
    const QByteArray interrupted = after.left(pageSize) + before.mid(pageSize);
    const qint64 pages = qFromBigEndian<quint32>(interrupted.constData() + 28);
    ASSERT_LT(interrupted.size(), pages * pageSize) << "the first page counts more pages than the file has";
    WriteData(interrupted);
    WriteFile(DataPath() + "-wal", log);

    const StartRun run = Start();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "shown: MainScreen\n");

    // Data.mdb alone, without any side file, holds every row.
    QTemporaryDir copy;
    ASSERT_TRUE(QFile::copy(DataPath(), copy.filePath("Data.mdb")));
    Engine engine(copy.filePath("Data.mdb"));
    EXPECT_EQ(engine.One("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(engine.One("SELECT COUNT(*) FROM UnitStandards WHERE UnitName = 'after the checkpoint began'"), "2000");
}

// A blank at the end of a folder's name is part of the name: the program in
// "x " opens the Data.mdb in "x ", not the one in "x".
TEST_F(StartTest, AFolderNameEndingInABlankIsTakenAsItIs)
{
    const QString blank = dir_.filePath("x "), plain = dir_.filePath("x");
    ASSERT_TRUE(QDir().mkpath(blank) && QDir().mkpath(plain));
    WriteFile(QDir(plain).filePath("Data.mdb"), QByteArray());
    MyDefs::CreateCurriculumDatabase(QDir(blank).filePath("Data.mdb"), true);
    ASSERT_TRUE(QFile::rename(program_, QDir(blank).filePath("start_probe")));
    program_ = QDir(blank).filePath("start_probe");

    const StartRun run = Start();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output, "shown: MainScreen\n");
}

// Side files the engine could not write, beside a database that can be
// written: a folder of the name of the journal, the log or its index, and a
// log or index left by another user's run. The start is refused with a
// message that names the side file, and nothing is changed.
TEST_F(StartTest, SideFilesThatCannotBeWrittenAreNamedAtTheStart)
{
    const bool superuser = geteuid() == 0;
    struct Case {
        const char* side;
        bool folder;  // a folder of that name; else a file of another user
    };
    const Case cases[] = {
        {"Data.mdb-wal", true},  {"Data.mdb-shm", true}, {"Data.mdb-journal", true},
        {"Data.mdb-wal", false}, {"Data.mdb-shm", false},
    };
    MyDefs::CreateCurriculumDatabase(DataPath(), true);
    if (superuser) {
        // The start runs as an ordinary user, who owns the folder, the
        // program and the database, but not the side file.
        for (const QString& path : {dir_.path(), DataPath(), program_})
            ASSERT_EQ(chown(path.toUtf8().constData(), kNobody, kNobody), 0);
    }
    for (const Case& c : cases) {
        const QString side = dir_.filePath(c.side);
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(side));
        } else {
            WriteFile(side, QByteArray());
            // Another user's file, which this user may read but not write.
            ASSERT_EQ(chmod(side.toUtf8().constData(), 0644), 0);
            if (!superuser) {
                ASSERT_EQ(chmod(side.toUtf8().constData(), 0444), 0);
            }
        }
        const QStringList before = Snapshot();
        const StartRun run = Start({}, 60000, superuser ? std::function<void()>(AsNobody) : std::function<void()>());

        EXPECT_EQ(run.exitCode, 1) << c.side << ": " << run.output.toStdString() << run.errors.toStdString();
        const QString text = MessageOf(run);
        EXPECT_TRUE(text.contains(QString::fromLatin1("\"") + c.side + "\"")) << c.side << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(side))) << c.side << ": " << text.toStdString();
        EXPECT_EQ(Snapshot(), before) << c.side;

        QDir(side).removeRecursively();
        QFile::remove(side);
    }
}

// The disk is full when the program starts: the message says so, and no
// side file is left beside the database.
TEST_F(StartTest, AFullDiskAtTheStartIsSaidAndLeavesNothing)
{
    const QString folder = dir_.filePath("disk");
    SmallDisk disk(folder, 4);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const QString path = QDir(folder).filePath("Data.mdb");
    MyDefs::CreateCurriculumDatabase(path, true);
    disk.Fill();
    const QStringList before = SnapshotOf(folder);

    const StartRun run = Start({"--database", path});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    const QString text = MessageOf(run);
    EXPECT_TRUE(text.contains("القرص")) << text.toStdString();
    EXPECT_TRUE(text.contains("ممتلئ")) << text.toStdString();
    EXPECT_FALSE(text.contains("disk I/O error")) << text.toStdString();
    EXPECT_EQ(SnapshotOf(folder), before);
}

// A saved query or table without a field some window reads is refused at
// the start, and the message names both.
TEST_F(StartTest, AMissingFieldIsNamedAtTheStart)
{
    MyDefs::CreateCurriculumDatabase(DataPath(), true);
    {
        Engine engine(DataPath());
        engine.Exec("DROP VIEW UnitStand; CREATE VIEW UnitStand AS SELECT u.UnitName, s.Subject, s.Domain, "
                    "s.Standard, u.BenchMark FROM UnitStandards u JOIN Standards s ON s.ID = u.Standard;");
    }
    const QStringList before = Snapshot();
    const StartRun run = Start();
    EXPECT_EQ(run.exitCode, 1);
    const QString text = MessageOf(run);
    EXPECT_TRUE(text.contains("\"UnitStand\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Scale\"")) << text.toStdString();
    EXPECT_EQ(Snapshot(), before);
}

// With no Data.mdb beside the program, the first start makes one from the
// seed in the teacher's data folder and later starts keep working on it.
// --database opens the file it names, wherever it is.
TEST_F(StartTest, TheWorkLivesBesideTheProgramOrInTheTeachersDataFolder)
{
    const QStringList programFolder = Snapshot();
    StartRun run = Start();
    EXPECT_EQ(run.output, "shown: MainScreen\n") << run.errors.toStdString();
    ASSERT_TRUE(QFileInfo(UserDataFile()).isFile());
    EXPECT_EQ(Snapshot(), programFolder) << "nothing is made beside the program";
    {
        Engine engine(UserDataFile());
        EXPECT_GT(engine.One("SELECT COUNT(*) FROM Standards").toInt(), 0) << "made from the seed";
        AddRows(engine, "mine", 1);
    }
    run = Start();
    EXPECT_EQ(run.output, "shown: MainScreen\n") << run.errors.toStdString();
    {
        Engine engine(UserDataFile());
        EXPECT_EQ(engine.One("SELECT COUNT(*) FROM UnitStandards WHERE UnitName = 'mine'"), "1");
    }

    // A Data.mdb beside the program wins over the one in the data folder.
    MyDefs::CreateCurriculumDatabase(DataPath(), false);
    {
        Engine engine(DataPath());
        AddRows(engine, "beside", 1);
    }
    const QByteArray userFile = Contents(UserDataFile());
    run = Start();
    EXPECT_EQ(run.output, "shown: MainScreen\n") << run.errors.toStdString();
    EXPECT_EQ(Contents(UserDataFile()), userFile);
    EXPECT_TRUE(QFileInfo::exists(DatabaseFile::BackupOf(DataPath(), QDate::currentDate())));

    // --database names a file elsewhere; its backups go beside it.
    QTemporaryDir usb;
    const QString named = usb.filePath("Year 2026.mdb ");
    MyDefs::CreateCurriculumDatabase(named, true);
    run = Start({"--database", named});
    EXPECT_EQ(run.output, "shown: MainScreen\n") << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(DatabaseFile::BackupOf(named, QDate::currentDate())));

    // An option the program does not know is refused, not ignored.
    run = Start({"--databse", named});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(MessageOf(run).contains("--database FILE")) << run.output.toStdString();
}

// The first start of a day keeps a copy of the file in "backups" beside it,
// taken by the engine: it opens and holds every row. Later starts that day
// leave it alone; the newest seven are kept, and nothing else there is
// touched.
TEST_F(StartTest, TheFirstStartOfADayKeepsABackup)
{
    MyDefs::CreateCurriculumDatabase(DataPath(), true);
    {
        Engine engine(DataPath());
        AddRows(engine, "وحدة 'الكسور'", 300);
    }
    StartRun run = Start();
    ASSERT_EQ(run.output, "shown: MainScreen\n") << run.errors.toStdString();
    const QString today = DatabaseFile::BackupOf(DataPath(), QDate::currentDate());
    ASSERT_TRUE(QFileInfo(today).isFile());
    {
        Engine original(DataPath()), backup(today, SQLITE_OPEN_READONLY);
        EXPECT_EQ(backup.One("PRAGMA integrity_check"), "ok");
        const auto rows = original.Everything();
        EXPECT_EQ(rows.value("UnitStandards").size(), 300);
        EXPECT_EQ(backup.Everything(), rows);
    }
    EXPECT_EQ(QDir(DatabaseFile::BackupFolder(DataPath())).entryList(QDir::Files), QStringList({QFileInfo(today).fileName()}));

    // Later the same day: the morning's copy stays as it was.
    const QByteArray morning = Contents(today);
    {
        Engine engine(DataPath());
        AddRows(engine, "later", 10);
    }
    run = Start();
    ASSERT_EQ(run.output, "shown: MainScreen\n") << run.errors.toStdString();
    EXPECT_EQ(Contents(today), morning);

    // Nine earlier days' copies and a file of the teacher's own: the next
    // first start of a day keeps its own and the six newest before it.
    QFile::remove(today);
    QStringList earlier;
    for (int days = 9; days >= 1; --days) {
        earlier << DatabaseFile::BackupOf(DataPath(), QDate::currentDate().addDays(-days));
        ASSERT_TRUE(QFile::copy(DataPath(), earlier.last()));
    }
    const QString own = QDir(DatabaseFile::BackupFolder(DataPath())).filePath("my copy.mdb");
    WriteFile(own, "mine");
    run = Start();
    ASSERT_EQ(run.output, "shown: MainScreen\n") << run.errors.toStdString();
    EXPECT_EQ(DatabaseFile::Backups(DataPath()), earlier.mid(3) + QStringList{today});
    EXPECT_EQ(Contents(own), QByteArray("mine"));
}

// The real program, ended by each of the signals of a logout, a shutdown,
// `kill`, a closed terminal and Ctrl+C, ends as its exit button ends it:
// status 0, the database closed, no side file left. And while it runs,
// Data.mdb alone already holds what it saved: here the layout it brings an
// older database up to at the start.
TEST_F(StartTest, SignalsEndTheProgramAsItsExitButtonDoes)
{
    const QString mizan = QDir(QCoreApplication::applicationDirPath()).filePath("mizan");
    ASSERT_TRUE(QFileInfo(mizan).isExecutable());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QFile::remove(DataPath());
        MyDefs::CreateCurriculumDatabase(DataPath(), true);
        {
            Engine engine(DataPath());
            engine.Exec("PRAGMA user_version = 1");
        }
        QProcess program;
        program.setProcessEnvironment(Environment());
        program.start(mizan, {"--database", DataPath()});
        ASSERT_TRUE(program.waitForStarted());

        // Started: the older layout has been brought up to date.
        const QString current = QString::number(Layout::FromScripts().version);
        QString version;
        for (int i = 0; i < 600 && version != current; ++i) {
            QThread::msleep(50);
            QTemporaryDir copy;
            if (QFile::copy(DataPath(), copy.filePath("Data.mdb"))) {
                Engine engine(copy.filePath("Data.mdb"), SQLITE_OPEN_READONLY);
                version = engine.One("PRAGMA user_version");
            }
        }
        EXPECT_EQ(version, current) << "Data.mdb alone does not hold what the program saved at its start";
        // The day's backup comes right after; let the program reach its loop.
        QThread::msleep(500);

        ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(30000)) << signal;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << signal << " killed the program";
        EXPECT_EQ(program.exitCode(), 0) << signal << ": " << program.readAllStandardError().toStdString();
        for (const QString& side : DatabaseFile::SideFiles(DataPath()))
            EXPECT_FALSE(QFileInfo::exists(side)) << side.toStdString() << " left after signal " << signal;
        Engine engine(DataPath());
        EXPECT_EQ(engine.One("PRAGMA integrity_check"), "ok");
        // The layout the program brought the file up to at its start.
        EXPECT_EQ(engine.One("PRAGMA user_version"), QString::number(Layout::FromScripts().version));
    }
}
