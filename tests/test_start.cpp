// The program's start on a bad Data.mdb, process and all: the start probe
// (the program's own start, with a message box that prints its text and
// returns) is copied into a folder beside the file, as the program sits
// beside the teacher's database, and run headless.
#include "store/MyDefs.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <random>

namespace {

struct StartRun {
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

    StartRun Start() const
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        probe.setProcessEnvironment(environment);
        probe.start(program_, {});
        StartRun run;
        if (!probe.waitForFinished(120000) || probe.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = probe.exitCode();
        run.output = QString::fromUtf8(probe.readAllStandardOutput());
        run.errors = QString::fromUtf8(probe.readAllStandardError());
        return run;
    }

    // Every entry of the folder, with its kind, size, time and contents.
    QStringList Snapshot() const
    {
        QStringList entries;
        QDirIterator it(dir_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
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
                           .arg(QDir(dir_.path()).relativeFilePath(info.filePath()))
                           .arg(info.isDir() ? "dir" : "file")
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch())
                           .arg(QString::fromLatin1(hash));
        }
        entries.sort();
        return entries;
    }

    QTemporaryDir dir_;
    QString program_;
};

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
    };
    const Case cases[] = {
        {"missing", [] {}, "الملف غير موجود"},
        {"empty", [&] { WriteData(QByteArray()); }, "الملف فارغ"},
        {"truncated", [&] { WriteData(good.left(good.size() / 3)); }, "الملف ناقص أو تالف"},
        {"random bytes", [&] { WriteData(random); }, "الملف ليس قاعدة بيانات"},
        {"older desktop format", [&] { WriteData(jet); }, "MDB/ACCDB"},
        {"a folder", [&] { QDir(dir_.path()).mkdir("Data.mdb"); }, "المسار مجلد"},
    };
    for (const Case& c : cases) {
        c.make();
        const QStringList before = Snapshot();
        const StartRun run = Start();

        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.errors.toStdString();
        ASSERT_TRUE(run.output.startsWith("message box:\n")) << c.name << ": " << run.output.toStdString();
        const QString text = run.output.mid(int(qstrlen("message box:\n"))).chopped(1);
        EXPECT_TRUE(text.startsWith("تعذر فتح قاعدة البيانات")) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(DataPath()))) << c.name;
        EXPECT_TRUE(run.errors.contains(text)) << c.name << ": " << run.errors.toStdString();
        EXPECT_EQ(Snapshot(), before) << c.name;

        QFile::remove(DataPath());
        QDir(dir_.path()).rmdir("Data.mdb");
    }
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
