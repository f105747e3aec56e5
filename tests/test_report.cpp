// The unit report text, its Windows-1256 encoding, and the export of the
// main menu's "انشاء الاداة" to the export file.
#include "kit/HotSpot.h"
#include "program/Export.h"
#include "program/MainScreen.h"
#include "windows/report/UnitReport.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"
#include "support/Fixtures.h"
#include "support/Mounts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {


std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

UnitStandRow Row(std::optional<QString> subject, std::optional<QString> domain, std::optional<QString> standard,
                 std::optional<QString> benchMark, std::optional<QString> scale = std::nullopt)
{
    return {subject, domain, standard, benchMark, scale};
}

const std::nullopt_t N = std::nullopt;

// The review form is the export form without the tab and the scale.
QString ReviewOf(QString exportText)
{
    return exportText.remove(QRegularExpression(QStringLiteral("\t[^\r]*")));
}

}  // namespace

TEST(UnitReportText, RowSequencesInBothForms)
{
    struct Case {
        const char* name;
        QVector<UnitStandRow> rows;
        QString exported;  // lines separated by "|", each ended by CR LF
    };
    const QVector<Case> cases = {
        {"one standard, two benchmarks",
         {Row("A", "D", "S", "b1", "x"), Row("A", "D", "S", "b2", "y")},
         "A:|D:|S.|1-b1.\tx|2-b2.\ty|"},
        {"a second standard is numbered from 1 again",
         {Row("A", "D", "S", "b1", "x"), Row("A", "D", "S", "b2", "x"), Row("A", "D", "T", "c1", "y"),
          Row("A", "D", "T", "c2", "y")},
         "A:|D:|S.|1-b1.\tx|2-b2.\tx|T.|1-c1.\ty|2-c2.\ty|"},
        {"a new subject with the same domain, then the same standard text",
         {Row("A", "D", "S", "b1", "x"), Row("B", "D", "T", "c1", "y"), Row("C", "D", "T", "c2", "z")},
         "A:|D:|S.|1-b1.\tx|B:|T.|1-c1.\ty|C:|2-c2.\tz|"},
        {"missing values write nothing and are not remembered",
         {Row(N, N, N, N, N), Row("A", "D", "S", "b1", "x"), Row(N, N, N, "b2", N), Row("A", "D", "S", "b3", N),
          Row(N, "E", N, N, "y")},
         "-.\t|A:|D:|S.|1-b1.\tx|2-b2.\t|3-b3.\t|E:|4-.\ty|"},
        {"benchmarks before any standard heading carry no number",
         {Row("", "", "", "b1", "x"), Row("A", "D", "", "b2", "y"), Row("A", "D", "S", "b3", "z")},
         "-b1.\tx|A:|D:|-b2.\ty|S.|1-b3.\tz|"},
        {"interleaved rows repeat their headings",
         {Row("A", "D", "S", "b1", "x"), Row("A", "D", "T", "c1", "y"), Row("A", "D", "S", "b2", "z"),
          Row("B", "E", "U", "d1", "x"), Row("A", "D", "S", "b3", "x")},
         "A:|D:|S.|1-b1.\tx|T.|1-c1.\ty|S.|1-b2.\tz|B:|E:|U.|1-d1.\tx|A:|D:|S.|1-b3.\tx|"},
        {"texts are compared exactly",
         {Row("A", "D", "S", "b1", "x"), Row("a", "D ", "S ", "b2", "x"), Row("a", "D ", "s", "b3", "x")},
         "A:|D:|S.|1-b1.\tx|a:|D :|S .|1-b2.\tx|s.|1-b3.\tx|"},
        {"Arabic texts, spaces and punctuation inside values are kept",
         {Row("علوم", "الحياة", "يصف النبات: جذر، ساق.", " الجذر ", "ثلاثي")},
         "علوم:|الحياة:|يصف النبات: جذر، ساق..|1- الجذر .\tثلاثي|"},
        {"no rows", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString exported = QString(c.exported).replace(QLatin1Char('|'), QStringLiteral("\r\n"));
        EXPECT_EQ(Std(UnitReportText(c.rows, ReportForm::Export)), Std(exported));
        EXPECT_EQ(Std(UnitReportText(c.rows, ReportForm::Review)), Std(ReviewOf(exported)));
    }
}

TEST(UnitReportText, CountsPastNine)
{
    QVector<UnitStandRow> rows;
    for (int i = 0; i < 11; ++i)
        rows << Row("A", "D", "S", "b");
    const QStringList lines = UnitReportText(rows, ReportForm::Review).split(QStringLiteral("\r\n"));
    EXPECT_EQ(Std(lines.at(12)), "10-b.");
    EXPECT_EQ(Std(lines.at(13)), "11-b.");
}

TEST(Windows1256, EncodesWhatTheCodePageHoldsAndQuestionMarksTheRest)
{
    const struct {
        QString text;
        const char* hex;
    } cases[] = {
        {QStringLiteral("مرحبا"), "e3 d1 cd c8 c7"},
        {QStringLiteral("ab\t\r\n09"), "61 62 09 0d 0a 30 39"},
        // Euro, Peh, no-break space, e acute, ZWNJ, LRM, RLM.
        {QString::fromUtf8("\u20ac\u067e\u00a0\u00e9\u200c\u200e\u200f"), "80 81 a0 e9 9d fd fe"},
        // The control character that the converter also uses as its substitute.
        {QString(QChar(0x1a)), "1a"},
        // Arabic-Indic and Persian digits, Farsi Yeh, a presentation form.
        {QString::fromUtf8("\u0661\u06f2\u06cc\ufefb"), "3f 3f 3f 3f"},
        // Invisible marks the code page does not hold: zero width space, the
        // Arabic letter mark, right-to-left embedding and isolate.
        {QString::fromUtf8("a\u200bb\u061cc\u202bd\u2067"), "61 3f 62 3f 63 3f 64 3f"},
        // One "?" for a character outside the basic plane and for a lone half.
        {QString::fromUtf8("x\U0001F600y") + QChar(0xd800) + QStringLiteral("z"), "78 3f 79 3f 7a"},
        {QString(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Std(c.text));
        EXPECT_EQ(Hex(ToWindows1256(c.text)), c.hex);
    }
}

TEST(UnitStandRows, ReadsMissingValuesAsMissing)
{
    TestDatabase db;
    db.Exec(R"(INSERT INTO Standards (ID, GradeLevel, Subject, Domain, Standard) VALUES
        (1, 'G', NULL, 'D', 'S'), (2, 'G', 'A', NULL, NULL);
        INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
        ('it''s', 1, NULL, 'x'), ('it''s', 2, 'b', NULL), ('other', 1, 'c', 'y');)");
    const QVector<UnitStandRow> rows = UnitStandRows("it's");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].Subject);
    EXPECT_EQ(rows[0].Domain, QString("D"));
    EXPECT_EQ(rows[0].Standard, QString("S"));
    EXPECT_FALSE(rows[0].BenchMark);
    EXPECT_EQ(rows[0].Scale, QString("x"));
    EXPECT_EQ(rows[1].Subject, QString("A"));
    EXPECT_FALSE(rows[1].Domain);
    EXPECT_FALSE(rows[1].Standard);
    EXPECT_EQ(rows[1].BenchMark, QString("b"));
    EXPECT_FALSE(rows[1].Scale);
}

namespace {

// A unit with Arabic texts: one standard with three benchmarks, one of them
// without a scale and one with an Arabic-Indic digit; and a second unit
// whose name holds a quote.
const char* const kUnits = R"(
INSERT INTO Standards (ID, GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 (1, 'الرابع', 'علوم', 'الحياة', 'يصف النبات', NULL),
 (2, 'الرابع', 'علوم', 'الحياة', 'يصف النبات', 'الجذر'),
 (3, 'G', 'Math', 'Numbers', 'Counts', NULL);
INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
 ('النبات', 1, 'الجذر', 'ثلاثي'),
 ('النبات', 1, 'الساق', NULL),
 ('النبات', 1, 'الورقة ١', '5'),
 ('it''s', 3, 'to ten', 'two');
)";

// The first unit's file: the lines
//   علوم:  الحياة:  يصف النبات.  1-الجذر.<tab>ثلاثي  2-الساق.<tab>  3-الورقة ?.<tab>5
// each ended by CR LF, and one more CR LF.
const QByteArray kPlantFile = QByteArray::fromHex(
    "dae1e6e33a 0d0a"
    "c7e1cdedc7c93a 0d0a"
    "edd5dd20c7e1e4c8c7ca2e 0d0a"
    "312dc7e1ccd0d12e 09 cbe1c7cbed 0d0a"
    "322dc7e1d3c7de2e 09 0d0a"
    "332dc7e1e6d1dec9203f2e 09 35 0d0a"
    "0d0a");

class ExportTest : public WindowTest {
protected:
    void SetUp() override
    {
        db.Exec(kUnits);
        menu = std::make_unique<MainScreen>([] {});
        path = folder.filePath("Standards.xls");
        SetExportFilePath(path);
    }
    void TearDown() override
    {
        SetExportFilePath(QString());
        menu.reset();
        WindowTest::TearDown();
    }
    void ClickExport() { QTest::mouseClick(menu->Image1[3], Qt::LeftButton); }
    // The closing message: its text, then the three files written.
    QString Done(const QString& xls) const
    {
        return kExported + "\n" + QDir::toNativeSeparators(xls) + "\n" + WorkbookPathBeside(xls) + "\n" +
               PdfPathBeside(xls);
    }
    QString Done() const { return Done(path); }

    std::unique_ptr<MainScreen> menu;
    QTemporaryDir folder;
    QString path;
};

}  // namespace

TEST_F(ExportTest, WritesTheUnitInWindows1256AndEachExportOnlyItsUnit)
{
    MyDefs::ActiveUnitName = QStringLiteral("النبات");
    ClickExport();
    EXPECT_EQ(Hex(ReadAll(path)), Hex(kPlantFile));
    EXPECT_EQ(prompter.messages, QStringList({Done()}));
    // The workbook and the PDF beside it.
    EXPECT_TRUE(ReadAll(folder.filePath("Standards.xlsx")).startsWith("PK"));
    EXPECT_TRUE(ReadAll(folder.filePath("Standards.pdf")).startsWith("%PDF"));

    // A second export in the same run replaces the file with the second
    // unit's text alone, and the buffer holds that text alone.
    MyDefs::ActiveUnitName = QStringLiteral("it's");
    ClickExport();
    EXPECT_EQ(ReadAll(path), QByteArray("Math:\r\nNumbers:\r\nCounts.\r\n1-to ten.\ttwo\r\n\r\n"));
    EXPECT_EQ(Std(menu->Standards->toPlainText()), "Math:\nNumbers:\nCounts.\n1-to ten.\ttwo\n");
    EXPECT_EQ(prompter.messages, QStringList({Done(), Done()}));

    // A unit without rows: the file holds only the final line end.
    MyDefs::ActiveUnitName = QStringLiteral("empty");
    ClickExport();
    EXPECT_EQ(ReadAll(path), QByteArray("\r\n"));
    EXPECT_EQ(prompter.messages.size(), 3);
}

TEST_F(ExportTest, ChoosesTheUnit)
{
    // Nothing chosen anywhere: the message alone, no file.
    ClickExport();
    EXPECT_EQ(prompter.messages, QStringList({kNoUnit}));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(MyDefs::ActiveUnitName.isEmpty());

    // The builder's unit when the catalogue has none; it stays chosen.
    MyDefs::BuilderUnitName = QStringLiteral("it's");
    ClickExport();
    EXPECT_EQ(Std(MyDefs::ActiveUnitName), "it's");
    EXPECT_TRUE(ReadAll(path).startsWith("Math:"));

    // The catalogue's unit always wins over the builder's.
    MyDefs::ActiveUnitName = QStringLiteral("النبات");
    ClickExport();
    EXPECT_EQ(Std(MyDefs::BuilderUnitName), "it's");
    EXPECT_EQ(Hex(ReadAll(path)), Hex(kPlantFile));
    EXPECT_EQ(prompter.messages, QStringList({kNoUnit, Done(), Done()}));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReportedAndTheProgramGoesOn)
{
    MyDefs::ActiveUnitName = QStringLiteral("it's");
    const QString missingFolder = folder.filePath("no such folder/Standards.xls");
    const QString aFolder = folder.filePath("taken");
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken"));

    for (const QString& target : {missingFolder, aFolder}) {
        SCOPED_TRACE(Std(target));
        prompter.messages.clear();
        SetExportFilePath(target);
        ClickExport();
        ASSERT_EQ(prompter.messages.size(), 1);
        const QString message = prompter.messages.first();
        // The path and the system's reason, and no word of success.
        const QStringList lines = message.split('\n');
        ASSERT_EQ(lines.size(), 3) << Std(message);
        EXPECT_EQ(Std(lines[1]), Std(QDir::toNativeSeparators(target)));
        EXPECT_FALSE(lines[2].trimmed().isEmpty());
        EXPECT_FALSE(message.contains(kExported));
        EXPECT_TRUE(QFileInfo(aFolder).isDir());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the waiting pointer is gone
    }

    // The next export to a good place works.
    prompter.messages.clear();
    SetExportFilePath(path);
    ClickExport();
    EXPECT_EQ(prompter.messages, QStringList({Done()}));
    EXPECT_EQ(ReadAll(path), QByteArray("Math:\r\nNumbers:\r\nCounts.\r\n1-to ten.\ttwo\r\n\r\n"));
}

TEST_F(ExportTest, GoesToTheHomeFolderWhereThereIsNoCDrive)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(Std(DefaultExportFilePath()), "C:\\Standards.xls");
#else
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    SetExportFilePath(QString());
    MyDefs::ActiveUnitName = QStringLiteral("it's");
    ClickExport();
    qputenv("HOME", savedHome);
    EXPECT_EQ(ReadAll(home.filePath("Standards.xls")), QByteArray("Math:\r\nNumbers:\r\nCounts.\r\n1-to ten.\ttwo\r\n\r\n"));
    EXPECT_EQ(prompter.messages, QStringList({Done(home.filePath("Standards.xls"))}));
#endif
}

namespace {

// Every entry of a folder with its kind and contents (a link with where it
// leads).
QStringList FolderState(const QString& folder)
{
    QStringList entries;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        if (info.isSymLink())
            entries << info.fileName() + " -> " + info.symLinkTarget();
        else if (info.isDir())
            entries << info.fileName() + "/";
        else
            entries << info.fileName() + " " + QString::fromLatin1(ReadAll(info.filePath()).toHex());
    }
    return entries;
}

bool StartsInArabic(const QString& text)
{
    return !text.isEmpty() && text.at(0).unicode() >= 0x0600 && text.at(0).unicode() <= 0x06FF;
}

// The effective user of the process for a while: the export then meets the
// permissions an ordinary teacher meets (the superuser would pass them).
class EffectiveUser {
public:
    explicit EffectiveUser(uid_t user) : active_(geteuid() == 0)
    {
        if (active_) {
            EXPECT_EQ(setegid(user), 0);
            EXPECT_EQ(seteuid(user), 0);
        }
    }
    ~EffectiveUser()
    {
        if (active_) {
            EXPECT_EQ(seteuid(0), 0);
            EXPECT_EQ(setegid(0), 0);
        }
    }

private:
    bool active_;
};

const uid_t kNobody = 65534;

// The file or folder belongs to the ordinary user the export runs as.
void GiveToTeacher(const QString& path)
{
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.toUtf8().constData(), kNobody, kNobody), 0) << Std(path);
    }
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Std(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

// Each common reason an export cannot be written is told in an Arabic
// sentence, with the system's own text after it; nothing is written, an
// earlier file stays byte for byte as it was, nothing else appears in the
// folder, and a symbolic link is never written through (neither to a file
// it leads to nor to create one where it points nowhere).
TEST_F(ExportTest, EachCommonCauseIsSaidInArabicAndTheEarlierFileStays)
{
    MyDefs::ActiveUnitName = QStringLiteral("it's");
    const QByteArray earlier = "an earlier export, kept by the teacher\r\n";
    ASSERT_EQ(chmod(folder.path().toUtf8().constData(), 0755), 0);
    const QString elsewhere = folder.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case {
        const char* name;
        std::function<QString(const QString& home)> make;  // the target
        const char* sentence;
    };
    const Case cases[] = {
        {"a link to another file",
         [&](const QString& home) {
             WriteFile(QDir(elsewhere).filePath("other.txt"), "another file");
             QFile::link(QDir(elsewhere).filePath("other.txt"), QDir(home).filePath("Standards.xls"));
             return QDir(home).filePath("Standards.xls");
         },
         "رابط رمزي"},
        {"a link that leads nowhere",
         [&](const QString& home) {
             QFile::link(QDir(elsewhere).filePath("not there.txt"), QDir(home).filePath("Standards.xls"));
             return QDir(home).filePath("Standards.xls");
         },
         "رابط رمزي"},
        {"a folder in the file's place",
         [&](const QString& home) {
             QDir(home).mkdir("Standards.xls");
             return QDir(home).filePath("Standards.xls");
         },
         "مجلد"},
        {"no such folder", [&](const QString& home) { return QDir(home).filePath("gone/Standards.xls"); }, "غير موجود"},
        // The folder takes no new file but the earlier file may be written:
        // it is not written in place.
        {"a read-only folder",
         [&](const QString& home) {
             const QString target = QDir(home).filePath("Standards.xls");
             WriteFile(target, earlier);
             GiveToTeacher(target);
             EXPECT_EQ(chmod(home.toUtf8().constData(), 0555), 0);
             return target;
         },
         "الصلاحيات"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = folder.filePath(QStringLiteral("home %1").arg(&c - cases));
        ASSERT_TRUE(QDir().mkpath(home));
        GiveToTeacher(home);
        const QString target = c.make(home);
        SetExportFilePath(target);
        const QStringList before = FolderState(home), beforeElsewhere = FolderState(elsewhere);
        prompter.messages.clear();
        {
            EffectiveUser teacher(kNobody);
            ClickExport();
        }
        ASSERT_EQ(prompter.messages.size(), 1);
        const QStringList lines = prompter.messages.first().split('\n');
        ASSERT_EQ(lines.size(), 3) << Std(prompter.messages.first());
        EXPECT_EQ(Std(lines[1]), Std(QDir::toNativeSeparators(target)));
        EXPECT_TRUE(StartsInArabic(lines[2])) << Std(lines[2]);
        EXPECT_TRUE(lines[2].contains(QString::fromUtf8(c.sentence))) << Std(lines[2]);
        EXPECT_TRUE(lines[2].contains(QStringLiteral("بقي الملف السابق كما كان"))) << Std(lines[2]);
        EXPECT_EQ(FolderState(home), before);
        EXPECT_EQ(FolderState(elsewhere), beforeElsewhere);
        EXPECT_EQ(chmod(home.toUtf8().constData(), 0755), 0);
    }
}

// The disk fills up while the export is written: the message says the disk
// is full, and the earlier export is there byte for byte, with no part-made
// file beside it.
TEST_F(ExportTest, AFullDiskLeavesTheEarlierExportAsItWas)
{
    SmallDisk disk(folder.filePath("disk"), 1);
    if (!disk.mounted())
        GTEST_SKIP() << Std(disk.why());
    const QString target = folder.filePath("disk/Standards.xls");
    const QByteArray earlier = "an earlier export\r\n";
    WriteFile(target, earlier);
    disk.Fill();
    const QStringList before = FolderState(folder.filePath("disk"));
    // A unit long enough that its text cannot fit in what is left.
    QString rows;
    for (int i = 0; i < 200; ++i)
        rows += QStringLiteral("('big', 3, '%1', 's'),").arg(QString(100, QChar(0x0628)));
    rows.chop(1);
    db.Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES " + rows);
    MyDefs::ActiveUnitName = QStringLiteral("big");
    SetExportFilePath(target);
    ClickExport();

    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains(QStringLiteral("القرص ممتلئ"))) << Std(prompter.messages.first());
    EXPECT_FALSE(prompter.messages.first().contains(kExported));
    EXPECT_EQ(ReadAll(target), earlier);
    EXPECT_EQ(FolderState(folder.filePath("disk")), before);
}

// Without a home folder (HOME unset or empty) there is no place for the
// export: the teacher is told so, and no file appears at the root.
TEST_F(ExportTest, NoHomeFolderIsSaid)
{
    const bool rootFileBefore = QFileInfo::exists("/Standards.xls");
    const QByteArray savedHome = qgetenv("HOME");
    SetExportFilePath(QString());
    MyDefs::ActiveUnitName = QStringLiteral("it's");
    for (const bool unset : {true, false}) {
        SCOPED_TRACE(unset ? "unset" : "empty");
        if (unset)
            qunsetenv("HOME");
        else
            qputenv("HOME", "");
        prompter.messages.clear();
        ClickExport();
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages.first().contains("HOME")) << Std(prompter.messages.first());
        EXPECT_TRUE(prompter.messages.first().contains(QStringLiteral("مجلد المستخدم")));
        if (!rootFileBefore) {
            EXPECT_FALSE(QFileInfo::exists("/Standards.xls"));
            QFile::remove("/Standards.xls");
        }
    }
    qputenv("HOME", savedHome);
}

// A spreadsheet program reads the export: LibreOffice Calc, headless, with
// its text filter set to tab-separated Windows-1256, gives back the Arabic
// intact and each indicator's scale in the second column.
TEST_F(ExportTest, LibreOfficeCalcReadsTheFile)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; the spreadsheet check is skipped";

    MyDefs::ActiveUnitName = QStringLiteral("النبات");
    ClickExport();
    ASSERT_EQ(prompter.messages, QStringList({Done()}));

    // A scratch home and profile, so no setting of the machine's user plays
    // a part and nothing of the teacher's is touched.
    QTemporaryDir scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", scratch.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(scratch.filePath("profile")).toString(),
                            "--headless", "--infilter=Text - txt - csv (StarCalc):9,34,38",
                            // Written back tab-separated in UTF-8.
                            "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76", "--outdir",
                            scratch.filePath("out"), path});
    ASSERT_TRUE(process.waitForFinished(180000)) << "soffice did not finish";
    const QByteArray log = process.readAll();
    ASSERT_EQ(process.exitCode(), 0) << log.toStdString();

    QFile csv(scratch.filePath("out/Standards.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << log.toStdString();
    QList<QStringList> cells;
    for (const QString& line : QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts))
        cells << QString(line).remove('\r').split('\t');
    const QList<QStringList> expected = {
        {"علوم:", ""}, {"الحياة:", ""}, {"يصف النبات.", ""},
        {"1-الجذر.", "ثلاثي"}, {"2-الساق.", ""}, {"3-الورقة ?.", "5"},
    };
    ASSERT_EQ(cells.size(), expected.size()) << log.toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Std(cells[i].value(0)), Std(expected[i][0]));
        EXPECT_EQ(Std(cells[i].value(1)), Std(expected[i][1]));
    }
}
