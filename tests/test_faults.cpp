// Faults of the database file and of the processes that write it: another
// program locking the file, a full disk, a file made read-only, a writer
// killed in the middle of its work, and two copies writing at once. In each,
// the failing write is reported with a clear text, the program goes on
// working, and every write that was reported done is in the file.
#include "helpers/FaultRows.h"
#include "kit/HotSpot.h"
#include "kit/OpenWindows.h"
#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/scales/StandardScale.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// A connection of another program to the same file, through the engine
// directly.
class OtherProgram {
public:
    explicit OtherProgram(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &handle_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtherProgram() { sqlite3_close(handle_); }
    void Exec(const char* sql)
    {
        char* error = nullptr;
        const int code = sqlite3_exec(handle_, sql, nullptr, nullptr, &error);
        ASSERT_EQ(code, SQLITE_OK) << sql << ": " << (error ? error : "");
    }

private:
    sqlite3* handle_ = nullptr;
};

const char* const kBusySentence = "قاعدة البيانات مشغولة";

void WriteRow(const QString& writer, int i, int j = 0)
{
    Sql::Exec(QStringLiteral("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES (?, ?, ?, ?)"),
              {writer, i, FaultRowText(writer, i, j), QStringLiteral("s")});
}

// The texts of a writer's rows, write by write, in the order they were stored.
QMap<int, QStringList> RowsOf(const QString& writer)
{
    QMap<int, QStringList> rows;
    Sql::Rows query = Sql::Run(
        QStringLiteral("SELECT Standard, BenchMark FROM UnitStandards WHERE UnitName = ? ORDER BY rowid"), {writer});
    while (query.next())
        rows[query.value(0).toInt()] << query.value(1).toString();
    return rows;
}

QStringList ExpectedRows(const QString& writer, int i, int group)
{
    QStringList texts;
    for (int j = 0; j < group; ++j)
        texts << FaultRowText(writer, i, j);
    return texts;
}

QString IntegrityCheck()
{
    return Sql::Scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

QString ErrorOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const StoreError& error) {
        return error.text();
    }
    return QString();
}

QString Helper(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

QStringList BurstArguments(const QString& path, const QString& writer, int count, int group)
{
    return {path, QStringLiteral("burst"), writer, QString::number(count), QString::number(group)};
}

// The number of complete lines the writer printed: one per write that
// returned.
int Acknowledged(const QByteArray& output)
{
    return int(output.count('\n'));
}

}  // namespace

// Another program holds the file's write lock. Reading goes on; a write waits
// a bounded time, then fails with a clear message and leaves nothing behind;
// once the lock is gone, writing works again.
TEST(Faults, FileLockedByAnotherProgram)
{
    TestDatabase db;
    WriteRow("earlier", 0);
    {
        OtherProgram other(db.Path());
        other.Exec("BEGIN EXCLUSIVE; INSERT INTO UnitStandards (UnitName) VALUES ('theirs, not yet committed');");

        EXPECT_EQ(Sql::Scalar("SELECT COUNT(*) FROM UnitStandards").toInt(), 1);
        for (const bool inTransaction : {false, true}) {
            const QString error = ErrorOf([&] {
                if (inTransaction) {
                    Sql::Transaction transaction;
                    WriteRow("mine", 1);
                    transaction.Commit();
                } else {
                    WriteRow("mine", 1);
                }
            });
            EXPECT_TRUE(error.contains(kBusySentence)) << error.toStdString();
            EXPECT_TRUE(error.contains("database is locked")) << error.toStdString();
        }
        other.Exec("ROLLBACK;");
    }
    WriteRow("mine", 2);
    EXPECT_EQ(db.Rows("SELECT UnitName, Standard FROM UnitStandards ORDER BY rowid"),
              QList<QStringList>({{"earlier", "0"}, {"mine", "2"}}));
    EXPECT_EQ(IntegrityCheck(), "ok");
}

// A lock held for a moment, as another program's own save does, is waited
// out: the write goes through, and so does the other program's.
TEST(Faults, BriefLockIsWaitedOut)
{
    TestDatabase db;
    std::promise<void> locked;
    std::thread otherThread([&] {
        OtherProgram other(db.Path());
        other.Exec("BEGIN EXCLUSIVE; INSERT INTO UnitStandards (UnitName) VALUES ('theirs');");
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        other.Exec("COMMIT;");
    });
    locked.get_future().wait();
    EXPECT_EQ(ErrorOf([] { WriteRow("mine", 1); }), QString());
    EXPECT_EQ(ErrorOf([] {
                  Sql::Transaction transaction;
                  WriteRow("mine", 2);
                  transaction.Commit();
              }),
              QString());
    otherThread.join();
    EXPECT_EQ(db.Rows("SELECT UnitName FROM UnitStandards ORDER BY rowid"),
              QList<QStringList>({{"theirs"}, {"mine"}, {"mine"}}));
}

// A file that another program keeps locked for itself cannot be opened at
// start: the message says it is locked, not that the file is damaged.
TEST(Faults, FileLockedAtStart)
{
    TestDatabase db;
    MyDefs::CloseCurriculumDatabase();
    OtherProgram other(db.Path());
    other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    const QString error = ErrorOf([&] { MyDefs::OpenCurriculumDatabaseAt(db.Path()); });
    EXPECT_TRUE(error.contains(kBusySentence)) << error.toStdString();
    EXPECT_FALSE(error.contains("ليس قاعدة بيانات")) << error.toStdString();
    EXPECT_EQ(MyDefs::CurrentDatabase(), nullptr);
}

// The disk fills up (the engine's page limit stands in for it): the write
// that does not fit fails with a clear message, a transaction that does not
// fit leaves none of its rows, the rows written before stay as they were,
// and writing works again once there is room.
TEST(Faults, DiskFull)
{
    TestDatabase db;
    for (int i = 0; i < 3; ++i)
        WriteRow("earlier", i);
    ASSERT_LT(Sql::Scalar("PRAGMA page_count").toInt(), 30);
    Sql::Exec("PRAGMA max_page_count = 60");

    int writtenInTransaction = 0;
    QString error = ErrorOf([&] {
        Sql::Transaction transaction;
        for (int i = 0; i < 1000; ++i, ++writtenInTransaction)
            WriteRow("group", i);
        transaction.Commit();
    });
    EXPECT_GT(writtenInTransaction, 0);
    EXPECT_TRUE(error.contains("لا توجد مساحة كافية على القرص")) << error.toStdString();
    EXPECT_TRUE(error.contains("database or disk is full")) << error.toStdString();
    EXPECT_TRUE(RowsOf("group").isEmpty());

    int written = 0;
    error = ErrorOf([&] {
        for (; written < 1000; ++written)
            WriteRow("single", written);
    });
    EXPECT_TRUE(error.contains("لا توجد مساحة كافية على القرص")) << error.toStdString();
    EXPECT_GT(written, 0);
    const QMap<int, QStringList> single = RowsOf("single");
    EXPECT_EQ(single.size(), written);
    for (int i = 0; i < written; ++i)
        EXPECT_EQ(single.value(i), ExpectedRows("single", i, 1)) << i;
    const QMap<int, QStringList> earlier = RowsOf("earlier");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(earlier.value(i), ExpectedRows("earlier", i, 1)) << i;
    EXPECT_EQ(IntegrityCheck(), "ok");

    Sql::Exec("PRAGMA max_page_count = 1000000");
    WriteRow("after", 0);
    EXPECT_EQ(RowsOf("after").size(), 1);
}

// The file is made read-only while the program has it open. The open
// connection keeps the file open for writing, so the writes still land and
// nothing is lost. The next start refuses the file with a clear message,
// and so do a start in a read-only folder and a start with the file
// unreadable; none leaves a file behind.
// The superuser can write any file, so the run is made as an ordinary user.
TEST(Faults, FileMadeReadOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Data.mdb");
    MyDefs::CreateCurriculumDatabase(path, false);
    QTemporaryDir programDir;
    const QString program = programDir.filePath("fault_writer");
    ASSERT_TRUE(QFile::copy(Helper("fault_writer"), program));
    const bool superuser = geteuid() == 0;
    const uid_t nobody = 65534;
    if (superuser) {
        ASSERT_EQ(chmod(programDir.path().toUtf8().constData(), 0755), 0);
        ASSERT_EQ(chown(dir.path().toUtf8().constData(), nobody, nobody), 0);
        ASSERT_EQ(chown(path.toUtf8().constData(), nobody, nobody), 0);
    }

    QProcess writer;
    if (superuser)
        writer.setChildProcessModifier([nobody] {
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(126);
        });
    writer.start(program, {path, QStringLiteral("readonly")});
    ASSERT_TRUE(writer.waitForFinished(120000));
    const QString stderrText = QString::fromUtf8(writer.readAllStandardError());
    ASSERT_EQ(writer.exitCode(), 0) << stderrText.toStdString();
    QMap<QString, QString> outcome;
    for (const QString& line : QString::fromUtf8(writer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        outcome.insert(line.section(": ", 0, 0), line.section(": ", 1));

    for (const char* step : {"open", "before", "during", "read"})
        EXPECT_EQ(outcome.value(step), "ok") << step;
    for (const char* step : {"restart", "restart in a read-only folder"}) {
        const QString text = outcome.value(step);
        EXPECT_TRUE(text.contains("تعذر فتح قاعدة البيانات")) << step << ": " << text.toStdString();
        EXPECT_TRUE(text.contains("للقراءة فقط")) << step << ": " << text.toStdString();
    }
    const QString unreadable = outcome.value("restart with an unreadable file");
    EXPECT_TRUE(unreadable.contains("لا يمكن قراءة الملف")) << unreadable.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Data.mdb"}));

    // Writable again: both writes are there.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    MyDefs::OpenCurriculumDatabaseAt(path);
    EXPECT_EQ(IntegrityCheck(), "ok");
    const QMap<int, QStringList> rows = RowsOf("ro");
    EXPECT_EQ(rows.keys(), QList<int>({1, 2}));
    EXPECT_EQ(rows.value(1), ExpectedRows("ro", 1, 1));
    EXPECT_EQ(rows.value(2), ExpectedRows("ro", 2, 1));
    MyDefs::CloseCurriculumDatabase();
}

// A writer is killed with SIGKILL in the middle of a burst of writes, several
// times over, at different moments: single rows, and groups of rows written
// in one transaction. Each time, the file opened again is intact, every
// write acknowledged before the kill is there byte for byte, the one in
// flight is there whole or not at all, and the earlier bursts are untouched.
TEST(Faults, WriterKilledInTheMiddleOfABurst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Data.mdb");
    MyDefs::CreateCurriculumDatabase(path, true);
    struct Round {
        const char* writer;
        int group;
        int killAfter;  // acknowledged writes before the kill
    };
    const Round rounds[] = {{"k1", 1, 1}, {"k2", 1, 700}, {"k3", 5, 3}, {"k4", 5, 260}, {"k5", 1, 5000}};
    QMap<QString, int> done;  // writer -> writes that were there after its kill
    for (const Round& round : rounds) {
        QProcess writer;
        writer.start(Helper("fault_writer"), BurstArguments(path, round.writer, 1000000, round.group));
        QByteArray output;
        while (Acknowledged(output) < round.killAfter) {
            ASSERT_TRUE(writer.waitForReadyRead(60000))
                << round.writer << ": " << writer.readAllStandardError().toStdString();
            output += writer.readAllStandardOutput();
        }
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(60000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << round.writer;
        output += writer.readAllStandardOutput();
        const int acknowledged = Acknowledged(output);

        MyDefs::OpenCurriculumDatabaseAt(path);
        EXPECT_EQ(IntegrityCheck(), "ok") << round.writer;
        const QMap<int, QStringList> rows = RowsOf(round.writer);
        for (int i = 0; i < acknowledged; ++i)
            ASSERT_EQ(rows.value(i), ExpectedRows(round.writer, i, round.group)) << round.writer << " write " << i;
        // At most the write in flight beyond them, and whole.
        ASSERT_LE(rows.size(), acknowledged + 1) << round.writer;
        if (rows.size() == acknowledged + 1) {
            EXPECT_EQ(rows.value(acknowledged), ExpectedRows(round.writer, acknowledged, round.group));
        }
        done[round.writer] = int(rows.size());
        for (auto earlier = done.cbegin(); earlier != done.cend(); ++earlier)
            EXPECT_EQ(RowsOf(earlier.key()).size(), earlier.value()) << earlier.key().toStdString();
        MyDefs::CloseCurriculumDatabase();
    }
}

// Two copies write the same file at the same time, single rows and groups
// of rows read-then-written in a transaction: neither reports a failure, and
// every row of both is there.
TEST(Faults, TwoCopiesWriteTheSameFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Data.mdb");
    MyDefs::CreateCurriculumDatabase(path, true);
    for (const int group : {1, 4}) {
        const int count = group == 1 ? 400 : 150;
        const QString first = QStringLiteral("first/%1").arg(group);
        const QString second = QStringLiteral("second/%1").arg(group);
        QProcess a, b;
        a.start(Helper("fault_writer"), BurstArguments(path, first, count, group));
        b.start(Helper("fault_writer"), BurstArguments(path, second, count, group));
        for (QProcess* writer : {&a, &b}) {
            ASSERT_TRUE(writer->waitForFinished(300000));
            EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
            EXPECT_EQ(Acknowledged(writer->readAllStandardOutput()), count);
        }
        MyDefs::OpenCurriculumDatabaseAt(path);
        EXPECT_EQ(IntegrityCheck(), "ok");
        for (const QString& writer : {first, second}) {
            const QMap<int, QStringList> rows = RowsOf(writer);
            ASSERT_EQ(rows.size(), count) << writer.toStdString();
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(rows.value(i), ExpectedRows(writer, i, group)) << writer.toStdString() << " write " << i;
        }
        MyDefs::CloseCurriculumDatabase();
    }
}

namespace {

// How many rows a statement counts in a copy of Data.mdb alone, taken now:
// what a teacher's backup by copying the file would hold.
int CountInCopyOfTheFileAlone(const QString& path, const char* sql, const QString& value)
{
    QTemporaryDir copy;
    const QString alone = copy.filePath("Data.mdb");
    if (!QFile::copy(path, alone))
        return -1;
    sqlite3* handle = nullptr;
    sqlite3_open_v2(alone.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    int count = -1;
    const QByteArray text = value.toUtf8();
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return count;
}

}  // namespace

// Every change is in Data.mdb itself by the time the action that made it
// returns, not only in the engine's log beside it: a copy of Data.mdb alone,
// taken right after each action, holds it. Commits are synced to the disk.
TEST(Faults, EveryActionIsInDataMdbItselfWhenItReturns)
{
    TestDatabase db(true);
    ScriptedPrompter prompter;
    EXPECT_EQ(Sql::Scalar("PRAGMA synchronous").toInt(), 2) << "commits are not synced to the disk";

    auto* scales = OpenWindows::Show<StandardScale>();
    scales->findChild<QLineEdit*>("ScaleName")->setText("سلم 'رباعي'");
    scales->findChild<QLineEdit*>("ScaleGrade")->setText("1");
    scales->findChild<QLineEdit*>("ScaleValue")->setText("ضعيف");
    QTest::mouseClick(scales->Image1[0], Qt::LeftButton);
    EXPECT_EQ(CountInCopyOfTheFileAlone(db.Path(), "SELECT COUNT(*) FROM ScaleGrades WHERE ScaleName = ?", "سلم 'رباعي'"), 1);

    auto* add = OpenWindows::Show<StandardAdd>();
    add->findChild<QLineEdit*>("GradeLevel")->setText("الخامس");
    add->findChild<QLineEdit*>("Subject")->setText("علوم");
    add->findChild<QLineEdit*>("Domain")->setText("الطاقة");
    add->findChild<QPlainTextEdit*>("Standard")->setPlainText("يشرح تحولات الطاقة");
    QTest::mouseClick(add->Image1[0], Qt::LeftButton);
    EXPECT_EQ(CountInCopyOfTheFileAlone(db.Path(), "SELECT COUNT(*) FROM Standards WHERE Standard = ?", "يشرح تحولات الطاقة"), 1);

    Sql::Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark) "
              "SELECT 'الطاقة', ID, 'يعدد صور الطاقة' FROM Standards WHERE Standard = ?", {"يشرح تحولات الطاقة"});
    auto* builder = OpenWindows::Show<Rubricon>();
    ShowActive(builder);
    for (auto [box, entry] : {std::pair<QComboBox*, QString>{builder->UnitName, "الطاقة"},
                              std::pair<QComboBox*, QString>{builder->Standard, "يشرح تحولات الطاقة"}}) {
        const int i = box->findText(entry, Qt::MatchExactly);
        ASSERT_GE(i, 0);
        box->showPopup();
        box->view()->setCurrentIndex(box->model()->index(i, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
    }
    builder->Bench->setText("يقيس الطاقة");
    builder->Meas->setEditText("3");
    builder->Command1->click();
    EXPECT_EQ(CountInCopyOfTheFileAlone(db.Path(), "SELECT COUNT(*) FROM UnitStandards WHERE BenchMark = ?", "يقيس الطاقة"), 1);
    builder->BenchMark->setCurrentRow(0);
    builder->Command5->click();
    EXPECT_EQ(CountInCopyOfTheFileAlone(db.Path(), "SELECT COUNT(*) FROM UnitStandards WHERE UnitName = ?", "الطاقة"), 1);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.value(0).toStdString();
    OpenWindows::DestroyAll();
}
