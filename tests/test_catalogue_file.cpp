// The catalogue to and from a spreadsheet file: reading CSV in its encodings
// and separators, the bad files, filing in the shape the windows file,
// duplicates, all or nothing, the export and its round trip, Ctrl+I and
// Ctrl+E in the catalogue window, the command line, and LibreOffice Calc.
#include "Catalogue.h"

#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "kit/OpenWindows.h"
#include "store/CatalogueExchange.h"
#include "store/CatalogueFile.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using CatalogueFile::Encoding;

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Std(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Cp1256(const QString& text)
{
    QStringEncoder encoder("windows-1256");
    QByteArray bytes = encoder.encode(text);
    EXPECT_FALSE(encoder.hasError()) << Std(text);
    return bytes;
}

// A CSV text of the rows, each field quoted where it must be.
QString Csv(const QList<QStringList>& rows, QChar separator = ',', const QString& end = "\r\n")
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (QString field : row) {
            if (field.contains(separator) || field.contains('"') || field.contains('\n') || field.contains('\r'))
                field = '"' + field.replace("\"", "\"\"") + '"';
            fields << field;
        }
        text += fields.join(separator) + end;
    }
    return text;
}

// The lines read, each as its number and five fields.
QList<QStringList> LinesOf(const CatalogueFile::Reading& reading)
{
    QList<QStringList> lines;
    for (const CatalogueFile::Line& line : reading.lines)
        lines << QStringList{QString::number(line.number), line.gradeLevel, line.subject, line.domain, line.standard,
                             line.benchMark};
    return lines;
}

// Every row of the catalogue in filing order, identifiers aside, with the
// catalogue's places.
QStringList CatalogueRowsOf()
{
    QStringList rows;
    Sql::Rows query = Sql::Run("SELECT quote(GradeLevel), quote(Subject), quote(Domain), quote(Standard), "
                               "quote(BenchMarks) FROM Standards ORDER BY ID");
    while (query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString(), query.value(4).toString()}
                    .join('|');
    return rows;
}

// Everything an import could touch: the catalogue with its identifiers, its
// places, the units.
QStringList Snapshot()
{
    QStringList all;
    for (const char* sql : {"SELECT ID || '|' || quote(GradeLevel) || quote(Subject) || quote(Domain) || "
                            "quote(Standard) || quote(BenchMarks) FROM Standards ORDER BY ID",
                            "SELECT quote(GradeLevel) || quote(Subject) || quote(Domain) FROM Places ORDER BY 1",
                            "SELECT COUNT(*) || '|' || IFNULL(MAX(rowid), 0) FROM UnitStandards",
                            "SELECT seq FROM sqlite_sequence WHERE name = 'Standards'"}) {
        Sql::Rows query = Sql::Run(sql);
        while (query.next())
            all << query.value(0).toString();
    }
    return all;
}

// Standards of two grade levels in texts Windows-1256 can hold: a standard
// with two benchmarks, one with none, one of another grade level.
const QString kGrade1 = "الصف الأول";
const QString kGrade2 = "الصف الثاني";
const QList<QStringList> kRows = {
    {kGrade1, "اللغة العربية", "القراءة", "يقرأ الطالب نصا قصيرا، ويجيب عن أسئلته.", "يقرأ الكلمات قراءة صحيحة."},
    {kGrade1, "اللغة العربية", "القراءة", "يقرأ الطالب نصا قصيرا، ويجيب عن أسئلته.", "يجيب عن سؤال مباشر؟"},
    {kGrade1, "اللغة العربية", "الكتابة", "يكتب الطالب جملة تامة.", ""},
    {kGrade2, "الرياضيات", "الأعداد", "يجمع الطالب عددين من رقمين.", "يجمع دون حمل."},
};
const QStringList kArabicHead = {"المرحلة الدراسية", "المادة", "مجال المعيار", "المعيار", "المؤشر"};
const QStringList kEnglishHead = {"GradeLevel", "Subject", "Domain", "Standard", "BenchMark"};

QList<QStringList> Numbered(const QList<QStringList>& rows, int firstLine)
{
    QList<QStringList> lines;
    for (const QStringList& row : rows)
        lines << QStringList{QString::number(firstLine++)} + row;
    return lines;
}

// A seeded database, the scripted boxes, and a folder for files.
class ExchangeTest : public ::testing::Test {
protected:
    void TearDown() override { OpenWindows::DestroyAll(); }

    QString File(const QString& name) const { return files.filePath(name); }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = File(name);
        Write(path, bytes);
        return path;
    }

    TestDatabase db{true};
    ScriptedPrompter prompter;
    QTemporaryDir files;
};

}  // namespace

// The same lines come out of every encoding, separator and line of names.
TEST(CatalogueFileRead, EncodingsSeparatorsAndNamesGiveTheSameLines)
{
    const struct {
        const char* name;
        QByteArray bytes;
        Encoding encoding;
        char separator;
        bool header;
    } cases[] = {
        {"UTF-8 comma, no names", Csv(kRows).toUtf8(), Encoding::Utf8, ',', false},
        {"UTF-8 with its mark, Arabic names", "\xEF\xBB\xBF" + Csv(QList<QStringList>{kArabicHead} + kRows).toUtf8(),
         Encoding::Utf8WithMark, ',', true},
        {"UTF-8 semicolon, English names", Csv(QList<QStringList>{kEnglishHead} + kRows, ';').toUtf8(),
         Encoding::Utf8, ';', true},
        {"UTF-8 tab", Csv(kRows, '\t').toUtf8(), Encoding::Utf8, '\t', false},
        {"Windows-1256 comma, Arabic names", Cp1256(Csv(QList<QStringList>{kArabicHead} + kRows)),
         Encoding::Windows1256, ',', true},
        {"Windows-1256 semicolon", Cp1256(Csv(kRows, ';')), Encoding::Windows1256, ';', false},
        {"Windows-1256 tab, LF", Cp1256(Csv(kRows, '\t', "\n")), Encoding::Windows1256, '\t', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueFile::Reading reading = CatalogueFile::Read(c.bytes);
        ASSERT_TRUE(reading.ok()) << Std(CatalogueFile::FaultsText(reading));
        EXPECT_EQ(reading.encoding, c.encoding);
        EXPECT_EQ(reading.separator, c.separator);
        EXPECT_EQ(reading.header, c.header);
        EXPECT_EQ(LinesOf(reading), Numbered(kRows, c.header ? 2 : 1));
    }
}

// Fields are taken as they are: quoted separators, quotes and line breaks,
// blanks at either end. Columns named in another order are put in theirs.
// Every line end counts (CR LF, LF, CR alone), blank lines and empty rows
// carry nothing, and empty columns after the fifth are a sheet's leftovers.
TEST(CatalogueFileRead, FieldsAreTakenAsTheyAreAndLinesCountedAsWritten)
{
    const QByteArray bytes =
        ",,,,\r\n"                                                      // 1: a sheet's empty first row
        "Standard,benchmark, Grade Level ,SUBJECT,domain\r\n"          // 2: names, another order
        "\"S, one\",\"b \"\"quoted\"\"\",G,Sub,Dom\n"                  // 3
        "\"S\r\ntwo lines\", b blanks ,G,Sub,Dom,,\r"                  // 4-5 (a line break in a field), CR alone
        "\r\n"                                                          // 6: blank
        ",,,,\n"                                                        // 7: an empty row
        "S3,,G,Sub,Dom\r\n"                                             // 8: no benchmark
        "\"S4;\ttab\",=1+1,G,Sub,Dom";                                  // 9: no line end at the end
    const CatalogueFile::Reading reading = CatalogueFile::Read(bytes);
    ASSERT_TRUE(reading.ok()) << Std(CatalogueFile::FaultsText(reading));
    EXPECT_TRUE(reading.header);
    const QList<QStringList> expected = {
        {"3", "G", "Sub", "Dom", "S, one", "b \"quoted\""},
        {"4", "G", "Sub", "Dom", "S\r\ntwo lines", " b blanks "},
        {"8", "G", "Sub", "Dom", "S3", ""},
        {"9", "G", "Sub", "Dom", "S4;\ttab", "=1+1"},
    };
    EXPECT_EQ(LinesOf(reading), expected);
}

// What is written is read back exactly, whatever the text holds.
TEST(CatalogueFileRead, WrittenLinesReadBackExactly)
{
    const QList<QStringList> rows = {
        {"G", "S", "D", "a \"quote\", a comma; a semicolon\tand a tab", "line\r\nbreak"},
        {" leading", "trailing ", "\u200Fرتبة\u200E", "'single' \\ back % _ ", ""},
        {"\"", ",", ";", "\n", "\r"},
        {"=SUM(A1)", "+1", "-1", "@x", "ن" + QString(MyDefs::MaxTextLength - 1, QChar(0x0628))},
    };
    QByteArray bytes = CatalogueFile::Head();
    for (const QStringList& row : rows)
        bytes += CatalogueFile::LineBytes(row[0], row[1], row[2], row[3], row[4]);
    const CatalogueFile::Reading reading = CatalogueFile::Read(bytes);
    ASSERT_TRUE(reading.ok()) << Std(CatalogueFile::FaultsText(reading));
    EXPECT_EQ(reading.encoding, Encoding::Utf8WithMark);
    QList<QStringList> read;
    for (const CatalogueFile::Line& line : reading.lines)
        read << QStringList{line.gradeLevel, line.subject, line.domain, line.standard, line.benchMark};
    EXPECT_EQ(read, rows);
}

// Every bad file is refused with a message that names the line and the
// fault, and the database is left exactly as it was.
TEST_F(ExchangeTest, BadFilesAreRefusedAndNothingIsWritten)
{
    const QByteArray head = CatalogueFile::Head();
    const QByteArray good = Csv(kRows).toUtf8();
    const QByteArray arabicLine = Csv({kRows[0]}).toUtf8();
    QByteArray manyFaults = head;
    for (int i = 0; i < 25; ++i)
        manyFaults += "G,,D,S,B\r\n";
    const QString longText(MyDefs::MaxTextLength + 1, QChar(0x0627));
    const QString megabyte(512 * 1024, QChar(0x0627));  // 1 MB of UTF-8

    const struct {
        const char* name;
        QByteArray bytes;
        QStringList expected;  // parts of the message
    } cases[] = {
        {"empty", "", {"الملف فارغ."}},
        {"only the line of names", head, {"لا يحتوي إلا على سطر العناوين"}},
        {"only names and blank lines", head + "\r\n\r\n,,,,\r\n", {"لا يحتوي إلا على سطر العناوين"}},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {"السطر 3: الملف ليس نصا"}},
        {"a spreadsheet's own file", QByteArray("PK\x03\x04\x14\0\0\0", 8) + good, {"مصنف جداول", "CSV"}},
        {"UTF-16", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(Csv(kRows).utf16()),
                                                            Csv(kRows).size() * 2),
         {"UTF-16"}},
        {"a line of 1 MB", good + Csv({{"G", "S", "D", megabyte, "B"}}).toUtf8(),
         {"السطر 5: العمود «المعيار» أطول من الحد (524288 حرف، والحد 10000)."}},
        {"one character over the maximum", good + Csv({{"G", "S", "D", "S", longText}}).toUtf8(),
         {"السطر 5: العمود «المؤشر» أطول من الحد (10001 حرف"}},
        {"a quote left open", good + "G,S,D,\"never closed,B\r\nG,S,D,S2,B2\r\n",
         {"السطر 5: علامة تنصيص (\") تفتح في هذا السطر أو بعده ولا تغلق"}},
        {"a quote closed lines later", good + "G,S,D,\"closed\r\nlater\r\non,B\"\r\nG,S,D,S2,B2\r\n",
         {"السطر 5: فيه 4 عمود، والمطلوب 5"}},
        {"mixed line ends", "G,S,D,S1,B\r\nG,S,D,S2,B\nG,S,D,S3,B\rG,,D,S4,B\r\n",
         {"السطر 4: العمود «المادة» فارغ."}},
        {"a byte-order mark in the middle (two exports joined)", head + arabicLine + head + arabicLine,
         {"السطر 3: علامة ترتيب البايتات في وسط الملف"}},
        {"a line of names in the middle (two files joined)", good + Csv({kArabicHead}).toUtf8() + good,
         {"السطر 5: سطر عناوين في وسط الملف"}},
        {"Arabic garbled by a wrong character set",
         good + QString::fromLatin1(Csv({kRows[0]}).toUtf8()).toUtf8(),
         {"السطر 5: العمود «المرحلة الدراسية» فيه نص عربي أفسدته قراءته بترميز خاطئ"}},
        {"too few columns", good + "G,S,D\r\n", {"السطر 5: فيه 3 عمود، والمطلوب 5"}},
        {"too many columns", good + "G,S,D,S,B,extra\r\n", {"السطر 5: فيه 6 عمود، والمطلوب 5"}},
        {"each required column missing",
         head + ",S,D,St,B\r\nG,,D,St,B\r\nG,S,,St,B\r\nG,S,D,,B\r\n",
         {"السطر 2: العمود «المرحلة الدراسية» فارغ.", "السطر 3: العمود «المادة» فارغ.",
          "السطر 4: العمود «مجال المعيار» فارغ.", "السطر 5: العمود «المعيار» فارغ."}},
        {"a control character", good + "G,S,D,bell\x07,B\r\n", {"السطر 5: العمود «المعيار» فيه حرف تحكم"}},
        {"UTF-8 with a bad byte", good + "G,S,D,\xC3\x28,B\r\n" + arabicLine,
         {"السطر 5: بايتات ليست UTF-8 صالحة"}},
        {"UTF-8 with its mark and a bad byte", "\xEF\xBB\xBF" "G,S,D,\xE9t\xE9,B\r\n",
         {"السطر 1: بايتات ليست UTF-8 صالحة"}},
        {"an unknown column name", "GradeLevel,Subject,Domain,Standard,Remarks\r\n" + good,
         {"السطر 1: اسم العمود «Remarks» في سطر العناوين غير معروف"}},
        {"a column named twice", "GradeLevel,Subject,Domain,Standard,Standard\r\n" + good,
         {"السطر 1: العمود «المعيار» مذكور مرتين"}},
        {"more lines than the most", QByteArray("g,s,d,s,b\n").repeated(CatalogueFile::kMaxLines + 1),
         {"في الملف أكثر من 1000000 سطر، وهو الحد"}},
        {"many faults", manyFaults, {"السطر 2: العمود «المادة» فارغ.", "السطر 11:", "و15 خطأ آخر في الملف."}},
    };
    const QStringList before = Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile("bad.csv", c.bytes);
        const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(path);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.message.startsWith("لم يستورد الملف، ولم يضف شيء إلى الفهرس:\n")) << Std(outcome.message);
        for (const QString& part : c.expected)
            EXPECT_TRUE(outcome.message.contains(part)) << Std(outcome.message) << "\nwanted: " << Std(part);
        EXPECT_TRUE(Snapshot() == before) << "the database changed";
    }
}

// Paths that are not a readable regular file. A link is followed to the file
// it names: the teacher chose it.
TEST_F(ExchangeTest, PathsThatAreNoFileAreRefusedAndALinkIsFollowed)
{
    const QString good = WriteFile("good.csv", Csv(kRows).toUtf8());
    ASSERT_TRUE(QFile::link(File("missing.csv"), File("dangling.csv")));
    ASSERT_TRUE(QDir(files.path()).mkdir("folder.csv"));
    ASSERT_TRUE(QFile::link(File("folder.csv"), File("folder-link.csv")));
    ASSERT_EQ(mkfifo(File("fifo.csv").toUtf8().constData(), 0600), 0);  // would block a reader for good
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {File("missing.csv"), "الملف غير موجود: " + File("missing.csv")},
        {File("dangling.csv"), "الملف اختصار إلى ملف غير موجود"},
        {File("folder.csv"), "المسار ليس ملفا عاديا"},
        {File("folder-link.csv"), "المسار ليس ملفا عاديا"},
        {File("fifo.csv"), "المسار ليس ملفا عاديا"},
    };
    const QStringList before = Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(Std(c.path));
        const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(c.path);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.message.contains(c.expected)) << Std(outcome.message);
        EXPECT_TRUE(Snapshot() == before) << "the database changed";
    }

    ASSERT_TRUE(QFile::link(good, File("link.csv")));
    const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(File("link.csv"));
    EXPECT_TRUE(outcome.ok) << Std(outcome.message);
    EXPECT_TRUE(outcome.message.contains("المعايير: أضيف 3، وكان في الفهرس من قبل 0.")) << Std(outcome.message);
}

// An import files what the new-standard window and the catalogue's "add a
// benchmark" file for the same texts: the standard's own row with no
// benchmark, then one row per benchmark, under the same place, field for
// field.
TEST(CatalogueImport, FilesTheRowsTheWindowsFile)
{
    QStringList byWindows;
    {
        TestDatabase db;
        ScriptedPrompter prompter;
        auto* add = OpenWindows::Show<StandardAdd>();
        auto* catalogue = OpenWindows::Show<TotalStandards>();
        for (const QStringList& row : kRows) {
            if (!Sql::HasRow("SELECT 1 FROM Standards WHERE Standard = ?", {row[3]})) {
                add->findChild<QLineEdit*>("GradeLevel")->setText(row[0]);
                add->findChild<QLineEdit*>("Subject")->setText(row[1]);
                add->findChild<QLineEdit*>("Domain")->setText(row[2]);
                add->findChild<QPlainTextEdit*>("Standard")->setPlainText(row[3]);
                add->HotSpotClicked(0);
            }
            if (row[4].isEmpty())
                continue;
            ActivateAway(add, catalogue);  // the catalogue lists what was filed meanwhile
            auto choose = [&](const char* name, const QString& text) {
                auto* list = catalogue->findChild<QComboBox*>(name);
                list->setFocus(Qt::MouseFocusReason);  // fills it
                list->setCurrentIndex(list->findText(text));
                ASSERT_GE(list->currentIndex(), 0) << Std(text);
            };
            choose("GradeLevel", row[0]);
            choose("Subject", row[1]);
            choose("Domain", row[2]);
            auto* standards = catalogue->findChild<QListWidget*>("Standards");
            standards->setCurrentItem(standards->findItems(row[3], Qt::MatchExactly).value(0));
            catalogue->findChild<QLineEdit*>("BenchMark")->setText(row[4]);
            catalogue->HotSpotClicked(2);
        }
        EXPECT_TRUE(prompter.messages.isEmpty()) << Std(prompter.messages.join('\n'));
        byWindows = CatalogueRowsOf();
        OpenWindows::DestroyAll();
    }
    ASSERT_EQ(byWindows.size(), 6);  // three standards, three benchmarks

    TestDatabase db;
    QTemporaryDir dir;
    Write(dir.filePath("rows.csv"), Csv(kRows).toUtf8());
    const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(dir.filePath("rows.csv"));
    ASSERT_TRUE(outcome.ok) << Std(outcome.message);
    EXPECT_EQ(CatalogueRowsOf(), byWindows);
}

// The windows' duplicate rule: a standard text once in the catalogue,
// wherever it stands; a benchmark text once per standard text. What is there
// already is skipped and counted, each standard once; a benchmark for a
// standard filed under another place goes under the line's place, as the
// catalogue window files it.
TEST_F(ExchangeTest, WhatTheCatalogueHoldsIsSkippedAndCounted)
{
    const QStringList starter = db.Rows("SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards "
                                        "WHERE BenchMarks IS NOT NULL ORDER BY ID LIMIT 1")
                                    .value(0);
    ASSERT_EQ(starter.size(), 5);
    const QString s = "يصف الطالب دورة الماء في الطبيعة.";
    const QList<QStringList> rows = {
        starter,                                                                  // there: standard and benchmark
        {starter[0], starter[1], starter[2], starter[3], "مؤشر جديد للمعيار."},  // a new benchmark of it
        {"الصف الرابع", "العلوم", "الماء", s, "يرسم دورة الماء."},               // a new standard
        {"الصف الرابع", "العلوم", "الماء", s, "يرسم دورة الماء."},               // the same line again
        {"الصف الرابع", "العلوم", "الماء", s, ""},                                // the standard alone
        {"الصف الخامس", "العلوم", "البيئة", starter[3], "في مكان آخر."},         // filed elsewhere already
        {"الصف الرابع", "العلوم", "الماء", "معيار بلا مؤشرات.", ""},
    };
    const int before = db.Count("Standards");
    const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(WriteFile("d.csv", Csv(rows).toUtf8()));
    ASSERT_TRUE(outcome.ok) << Std(outcome.message);
    EXPECT_EQ(outcome.message, "تم استيراد الملف:\n" + File("d.csv") +
                                   "\nالترميز: UTF-8، والفاصل بين الأعمدة: الفاصلة.\n"
                                   "المعايير: أضيف 2، وكان في الفهرس من قبل 1.\n"
                                   "المؤشرات: أضيف 3، وكان في الفهرس من قبل 2.");
    EXPECT_EQ(db.Count("Standards"), before + 5);
    EXPECT_EQ(db.Rows("SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards WHERE ID > ? "
                      "ORDER BY ID",
                      {before}),
              QList<QStringList>({{starter[0], starter[1], starter[2], starter[3], "مؤشر جديد للمعيار."},
                                  {"الصف الرابع", "العلوم", "الماء", s, "<null>"},
                                  {"الصف الرابع", "العلوم", "الماء", s, "يرسم دورة الماء."},
                                  {"الصف الخامس", "العلوم", "البيئة", starter[3], "في مكان آخر."},
                                  {"الصف الرابع", "العلوم", "الماء", "معيار بلا مؤشرات.", "<null>"}}));

    // The same file again adds nothing.
    const CatalogueExchange::Outcome again = CatalogueExchange::ImportCatalogue(File("d.csv"));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.message.endsWith("المعايير: أضيف 0، وكان في الفهرس من قبل 3.\n"
                                       "المؤشرات: أضيف 0، وكان في الفهرس من قبل 5."))
        << Std(again.message);
}

// A failure of the database in the middle of the filing leaves nothing of
// the file behind, and the teacher reads why.
TEST_F(ExchangeTest, AFailureWhileFilingWritesNothing)
{
    db.Exec("CREATE TRIGGER Refuse BEFORE INSERT ON Standards WHEN new.BenchMarks = 'b40' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    QList<QStringList> rows;
    for (int i = 0; i < 60; ++i)
        rows << QStringList{"G", "S", "D", QString("S%1").arg(i / 3), QString("b%1").arg(i)};
    const QStringList before = Snapshot();
    const CatalogueExchange::Outcome outcome =
        CatalogueExchange::ImportCatalogue(WriteFile("f.csv", Csv(rows).toUtf8()));
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains("refused by the test")) << Std(outcome.message);
    EXPECT_TRUE(outcome.message.startsWith("لم يستورد الملف، ولم يضف شيء إلى الفهرس")) << Std(outcome.message);
    EXPECT_TRUE(Snapshot() == before) << "the database changed";
}

// An import of an export adds nothing, and an export imported into an empty
// catalogue gives the same file again: on the starter catalogue, on the
// benchmark's generated one, and on texts that test the format.
TEST(CatalogueRoundTrip, AnExportImportedAddsNothingAndRebuildsTheSameFile)
{
    QTemporaryDir dir;
    const QString generated = dir.filePath("generated.mdb");
    Catalogue::Make(generated, 10000);
    const QString awkward = dir.filePath("awkward.mdb");
    MyDefs::CreateCurriculumDatabase(awkward, false);
    MyDefs::OpenCurriculumDatabaseAt(awkward);
    for (const QStringList& row : QList<QStringList>{
             {"G \"1\"", "a, b; c", "\tD", "line\r\nbreak", "=1+1"},
             {"G \"1\"", "a, b; c", "\tD", "line\r\nbreak", " blank "},
             {"G", "S", "D", "\u200Fمعيار\u200E 'x' \\ %", ""}})
        Sql::Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES (?, ?, ?, ?, ?)",
                  {row[0], row[1], row[2], row[3], row[4].isEmpty() ? QVariant() : QVariant(row[4])});
    MyDefs::CloseCurriculumDatabase();

    const QString starter = dir.filePath("starter.mdb");
    MyDefs::CreateCurriculumDatabase(starter, true);
    for (const QString& source : {starter, generated, awkward}) {
        SCOPED_TRACE(Std(QFileInfo(source).fileName()));
        const QString first = source + ".csv";
        const QString second = source + ".again.csv";
        MyDefs::OpenCurriculumDatabaseAt(source);
        const int rows = Sql::Scalar("SELECT COUNT(*) FROM Standards").toInt();
        const CatalogueExchange::Outcome exported = CatalogueExchange::ExportCatalogue(first);
        ASSERT_TRUE(exported.ok) << Std(exported.message);
        const CatalogueExchange::Outcome imported = CatalogueExchange::ImportCatalogue(first);
        ASSERT_TRUE(imported.ok) << Std(imported.message);
        EXPECT_TRUE(imported.message.contains("المعايير: أضيف 0،")) << Std(imported.message);
        EXPECT_TRUE(imported.message.contains("المؤشرات: أضيف 0،")) << Std(imported.message);
        EXPECT_EQ(Sql::Scalar("SELECT COUNT(*) FROM Standards").toInt(), rows);
        MyDefs::CloseCurriculumDatabase();

        const QString empty = source + ".empty.mdb";
        MyDefs::CreateCurriculumDatabase(empty, false);
        MyDefs::OpenCurriculumDatabaseAt(empty);
        ASSERT_TRUE(CatalogueExchange::ImportCatalogue(first).ok);
        ASSERT_TRUE(CatalogueExchange::ExportCatalogue(second).ok);
        MyDefs::CloseCurriculumDatabase();
        const QByteArray bytes = ReadAll(first);
        EXPECT_GT(bytes.size(), 100);
        EXPECT_TRUE(bytes == ReadAll(second));
    }
}

// The export of a part: a grade level, a subject of it, a subject across
// grade levels. Rows the file could not carry back are left out and counted.
TEST_F(ExchangeTest, ExportWritesThePartAskedForAndSaysWhatItLeftOut)
{
    db.Exec("DELETE FROM Standards");
    for (const QStringList& row : kRows + QList<QStringList>{{kGrade2, "اللغة العربية", "القراءة", "يقرأ.", "ب"}})
        db.Exec(QString("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
                        "('%1', '%2', '%3', '%4', %5)")
                    .arg(row[0], row[1], row[2], row[3], row[4].isEmpty() ? "NULL" : "'" + row[4] + "'"));
    // A subject left missing, and a benchmark too long to read back.
    db.Exec(QString("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('%1', NULL, 'D', 'S');"
                    "INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) "
                    "VALUES ('%1', 'اللغة العربية', 'القراءة', 'يقرأ.', '%2')")
                .arg(kGrade2, QString(MyDefs::MaxTextLength + 1, 'x')));

    auto standardsIn = [](const QString& path) {
        QStringList standards;
        for (const CatalogueFile::Line& line : CatalogueFile::Read(ReadAll(path)).lines)
            standards << line.gradeLevel + "/" + line.subject + "/" + line.standard + "/" + line.benchMark;
        return standards;
    };
    const QString path = File("part.csv");
    CatalogueExchange::Outcome outcome = CatalogueExchange::ExportCatalogue(path, kGrade1);
    ASSERT_TRUE(outcome.ok) << Std(outcome.message);
    EXPECT_EQ(outcome.message, "تم تصدير المرحلة الدراسية «" + kGrade1 + "» إلى الملف:\n" + path +
                                   "\nالمعايير: 2، المؤشرات: 2.");
    EXPECT_EQ(standardsIn(path).size(), 3);

    outcome = CatalogueExchange::ExportCatalogue(path, kGrade2, "الرياضيات");
    ASSERT_TRUE(outcome.ok) << Std(outcome.message);
    EXPECT_EQ(standardsIn(path), QStringList({kGrade2 + "/الرياضيات/يجمع الطالب عددين من رقمين./يجمع دون حمل."}));

    outcome = CatalogueExchange::ExportCatalogue(path, QString(), "اللغة العربية");
    ASSERT_TRUE(outcome.ok) << Std(outcome.message);
    EXPECT_EQ(standardsIn(path).size(), 4);
    EXPECT_TRUE(outcome.message.contains("المادة «اللغة العربية» في كل المراحل")) << Std(outcome.message);
    EXPECT_TRUE(outcome.message.endsWith("\nترك 1 صف لا يقرأ من الملف ثانية (مرحلة دراسية أو مادة أو مجال أو "
                                         "معيار فارغ، أو نص أطول من 10000 حرف، أو حرف تحكم)."))
        << Std(outcome.message);

    outcome = CatalogueExchange::ExportCatalogue(path, kGrade2);
    EXPECT_TRUE(outcome.message.contains("ترك 2 صف")) << Std(outcome.message);

    // Nothing to write: no file at all.
    const QString none = File("none.csv");
    outcome = CatalogueExchange::ExportCatalogue(none, "الصف العاشر");
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains("لا توجد معايير في المرحلة الدراسية «الصف العاشر»، فلم يكتب شيء."))
        << Std(outcome.message);
    EXPECT_FALSE(QFileInfo::exists(none));
}

// The export never writes over a database: the open one, its log, another
// one; nor over a folder. Each stays as it was.
TEST_F(ExchangeTest, ExportNeverWritesOverADatabase)
{
    const QString other = File("other.mdb");
    MyDefs::CreateCurriculumDatabase(other, false);
    ASSERT_TRUE(QDir(files.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(db.Path(), File("link-to-data.csv")));
    for (const QString& path : {db.Path(), db.Path() + "-wal", other, File("link-to-data.csv"), File("folder")}) {
        SCOPED_TRACE(Std(path));
        const QByteArray before = ReadAll(path);
        const CatalogueExchange::Outcome outcome = CatalogueExchange::ExportCatalogue(path);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.message.startsWith("لم يصدر الفهرس:\n")) << Std(outcome.message);
        EXPECT_EQ(ReadAll(path), before);
    }
    EXPECT_EQ(Sql::Scalar("PRAGMA integrity_check").toString(), "ok");
}

namespace {

class CatalogueWindowFileTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        window = OpenWindows::Show<TotalStandards>();
        ShowActive(window);
        grade = window->findChild<QComboBox*>("GradeLevel");
        subject = window->findChild<QComboBox*>("Subject");
        domain = window->findChild<QComboBox*>("Domain");
        standards = window->findChild<QListWidget*>("Standards");
        benchMarks = window->findChild<QListWidget*>("BenchMarks");
        ASSERT_TRUE(grade && subject && domain && standards && benchMarks);
    }

    void Choose(QComboBox* list, const QString& text)
    {
        list->setFocus(Qt::MouseFocusReason);
        list->setCurrentIndex(list->findText(text));
        ASSERT_GE(list->currentIndex(), 0) << Std(text);
    }

    static QStringList Entries(const QComboBox* list)
    {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        return entries;
    }

    static QStringList Entries(const QListWidget* list)
    {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }

    TotalStandards* window = nullptr;
    QComboBox* grade = nullptr;
    QComboBox* subject = nullptr;
    QComboBox* domain = nullptr;
    QListWidget* standards = nullptr;
    QListWidget* benchMarks = nullptr;
};

}  // namespace

// Ctrl+I asks for a file and imports it; the lists show the new catalogue at
// once, the choices kept. A cancelled dialog does nothing; a bad file only
// tells why.
TEST_F(CatalogueWindowFileTest, CtrlIImportsAndTheListsShowTheNewCatalogueAtOnce)
{
    const QString starterGrade = "الصف الثالث الابتدائي";
    Choose(grade, starterGrade);
    Choose(subject, "الرياضيات");
    Choose(domain, "الأعداد والجبر");
    ASSERT_GE(standards->count(), 1);
    const QString chosen = standards->item(0)->text();
    standards->setCurrentRow(0);
    const int benchMarksBefore = benchMarks->count();

    // A new grade level, a new standard in the chosen domain, a new
    // benchmark of the chosen standard.
    const QList<QStringList> rows = {
        {"الصف التاسع", "الفيزياء", "الحركة", "يصف الطالب الحركة.", "يعرف السرعة."},
        {starterGrade, "الرياضيات", "الأعداد والجبر", "معيار جديد في المجال.", ""},
        {starterGrade, "الرياضيات", "الأعداد والجبر", chosen, "مؤشر جديد للمعيار المختار."},
    };
    prompter.files << WriteFile("new.csv", Csv(rows).toUtf8());
    QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(prompter.fileDialogs, QStringList({"استيراد معايير إلى الفهرس من ملف CSV"}));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains("المعايير: أضيف 2، وكان في الفهرس من قبل 1.")) << Std(prompter.messages[0]);
    EXPECT_TRUE(Entries(grade).contains("الصف التاسع"));
    EXPECT_EQ(grade->currentText(), starterGrade);
    EXPECT_EQ(subject->currentText(), "الرياضيات");
    EXPECT_EQ(domain->currentText(), "الأعداد والجبر");
    EXPECT_TRUE(Entries(standards).contains("معيار جديد في المجال."));
    ASSERT_EQ(standards->selectedItems().size(), 1);
    EXPECT_EQ(standards->selectedItems()[0]->text(), chosen);
    EXPECT_EQ(benchMarks->count(), benchMarksBefore + 1);
    EXPECT_EQ(benchMarks->item(benchMarks->count() - 1)->text(), "مؤشر جديد للمعيار المختار.");

    // Cancelled: nothing shown, nothing written.
    const QStringList before = Snapshot();
    prompter.messages.clear();
    QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // A bad file: its message, the lists as they were.
    prompter.files << WriteFile("bad.csv", "G,S\r\n");
    const QStringList grades = Entries(grade);
    QTest::keyClick(window, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains("السطر 1: فيه 2 عمود")) << Std(prompter.messages[0]);
    EXPECT_EQ(Entries(grade), grades);
    EXPECT_TRUE(Snapshot() == before) << "the database changed";
}

// Ctrl+E writes what the grade level and subject lists have chosen, the whole
// catalogue when nothing is; it works from any control of the window.
TEST_F(CatalogueWindowFileTest, CtrlEExportsWhatTheListsHaveChosen)
{
    const QString whole = File("whole.csv");
    prompter.files << whole;
    window->findChild<QLineEdit*>("BenchMark")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(prompter.fileDialogs, QStringList({"تصدير الفهرس إلى ملف CSV"}));
    EXPECT_EQ(prompter.suggested.value(0), QDir::home().filePath("فهرس المعايير.csv"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith("تم تصدير الفهرس كله إلى الملف:")) << Std(prompter.messages[0]);
    EXPECT_EQ(CatalogueFile::Read(ReadAll(whole)).lines.size(), db.Count("Standards") - 12);  // all but own rows

    const QString part = File("part.csv");
    prompter.files << part;
    Choose(grade, "الصف الثالث الابتدائي");
    Choose(subject, "العلوم");
    QTest::keyClick(subject, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(prompter.suggested.value(1), QDir::home().filePath("الصف الثالث الابتدائي - العلوم.csv"));
    ASSERT_EQ(prompter.messages.size(), 2);
    const CatalogueFile::Reading reading = CatalogueFile::Read(ReadAll(part));
    ASSERT_FALSE(reading.lines.isEmpty());
    for (const CatalogueFile::Line& line : reading.lines)
        EXPECT_TRUE(line.gradeLevel == "الصف الثالث الابتدائي" && line.subject == "العلوم");

    // Cancelled: no message, no file.
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(prompter.messages.size(), 2);
}

namespace {

// The program itself, copied beside a Data.mdb of the test's making.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = dir.filePath("mizan");
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/mizan", program));
        data = dir.filePath("Data.mdb");
        MyDefs::CreateCurriculumDatabase(data, true);
    }

    struct Run {
        int status = -1;
        QString error;
        QString output;
    };

    // Runs the program with no display at all: a window would abort it.
    Run Start(const QStringList& arguments, std::function<void()> asUser = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        QProcess process;
        process.setProcessEnvironment(env);
        if (asUser)
            process.setChildProcessModifier(asUser);
        process.start(program, arguments);
        Run run;
        if (!process.waitForFinished(120000))
            return run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.error = QString::fromUtf8(process.readAllStandardError());
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        return run;
    }

    QStringList Rows()
    {
        MyDefs::OpenCurriculumDatabaseAt(data);
        const QStringList rows = Snapshot();
        MyDefs::CloseCurriculumDatabase();
        return rows;
    }

    QTemporaryDir dir;
    QString program;
    QString data;
};

}  // namespace

TEST_F(CommandLineTest, ImportAndExportRunWithoutAWindowAndSayWhatTheyDid)
{
    const QString file = dir.filePath("in.csv");
    Write(file, Cp1256(Csv(kRows, ';')));
    Run run = Start({"--import-catalogue", file});
    EXPECT_EQ(run.status, 0) << Std(run.error);
    EXPECT_TRUE(run.error.contains("الترميز: Windows-1256 (العربية)، والفاصل بين الأعمدة: الفاصلة المنقوطة.\n"
                                   "المعايير: أضيف 3، وكان في الفهرس من قبل 0.\n"
                                   "المؤشرات: أضيف 3، وكان في الفهرس من قبل 0."))
        << Std(run.error);

    const QStringList before = Rows();
    Write(file, Csv(kRows).toUtf8() + "G,S\r\n");
    run = Start({"--import-catalogue=" + file});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.error.contains("السطر 5: فيه 2 عمود")) << Std(run.error);
    EXPECT_TRUE(Rows() == before) << "the database changed";

    const QString out = dir.filePath("out.csv");
    run = Start({"--export-catalogue", out, "--grade", kGrade1, "--subject", "اللغة العربية"});
    EXPECT_EQ(run.status, 0) << Std(run.error);
    EXPECT_TRUE(run.error.contains("المعايير: 2، المؤشرات: 2.")) << Std(run.error);
    EXPECT_EQ(LinesOf(CatalogueFile::Read(ReadAll(out))), Numbered(kRows.mid(0, 3), 2));

    // --database names the file to work on; the export never writes over it.
    const QString elsewhere = dir.filePath("elsewhere.mdb");
    ASSERT_TRUE(QFile::copy(data, elsewhere));
    run = Start({"--database", elsewhere, "--export-catalogue", dir.filePath("elsewhere.csv")});
    EXPECT_EQ(run.status, 0) << Std(run.error);
    run = Start({"--export-catalogue", elsewhere, "--database", elsewhere});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.error.contains("هذا ملف قاعدة بيانات البرنامج")) << Std(run.error);
    run = Start({"--export-catalogue", data});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Rows() == before) << "the database changed";
}

TEST_F(CommandLineTest, ArgumentsItCannotUseAreRefused)
{
    const QList<QStringList> cases = {
        {"--import-catalogue"},
        {"--import-catalogue", "a.csv", "--export-catalogue", "b.csv"},
        {"--grade", "x"},
        {"--import-catalogue", "a.csv", "--subject", "x"},
        {"--export-catalogue", "b.csv", "--grade", "x", "--grade", "y"},
        {"--import-catalogue", "a.csv", "stray"},
        {"--import-catalogue", "a.csv", "--no-such-option"},
        {"--import-catalogue", "a.csv", "--databse", "x.mdb"},
    };
    const QStringList before = Rows();
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(Std(arguments.join(' ')));
        const Run run = Start(arguments);
        EXPECT_EQ(run.status, 2) << Std(run.error);
        EXPECT_TRUE(run.error.contains("mizan [--database FILE] --import-catalogue FILE")) << Std(run.error);
    }
    EXPECT_EQ(Start({"--help"}).status, 0);
    EXPECT_TRUE(Rows() == before) << "the database changed";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("b.csv")));
}

// A file the program cannot read is refused. The superuser reads every file,
// so the run is made as an ordinary user then.
TEST_F(CommandLineTest, AFileThatCannotBeReadIsRefused)
{
    const QStringList before = Rows();
    const QString file = dir.filePath("locked.csv");
    Write(file, Csv(kRows).toUtf8());
    ASSERT_EQ(chmod(file.toUtf8().constData(), 0), 0);
    std::function<void()> asUser;
    if (geteuid() == 0) {
        const uid_t nobody = 65534;
        for (const QString& path : {dir.path(), data})
            ASSERT_EQ(chown(path.toUtf8().constData(), nobody, nobody), 0);
        ASSERT_EQ(chmod(dir.path().toUtf8().constData(), 0755), 0);
        asUser = [nobody] {
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(126);
        };
    }
    const Run run = Start({"--import-catalogue", file}, asUser);
    EXPECT_EQ(run.status, 1) << Std(run.error);
    EXPECT_TRUE(run.error.contains("تعذرت قراءة الملف: " + file)) << Std(run.error);
    EXPECT_TRUE(Rows() == before) << "the database changed";
}

namespace {

// LibreOffice Calc, headless, with a scratch home and profile.
class Calc {
public:
    Calc() : soffice_(QStandardPaths::findExecutable("soffice")) {}
    bool Present() const { return !soffice_.isEmpty(); }

    // Converts a file; returns the path of the result in the output folder.
    QString Convert(const QString& file, const QString& to, const QString& outName,
                    const QString& inFilter = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", scratch_.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments = {"-env:UserInstallation=" + QUrl::fromLocalFile(scratch_.filePath("profile")).toString(),
                                 "--headless"};
        if (!inFilter.isEmpty())
            arguments << "--infilter=" + inFilter;
        const QString out = scratch_.filePath(outName);
        QDir().mkpath(out);
        arguments << "--convert-to" << to << "--outdir" << out << file;
        process.start(soffice_, arguments);
        if (!process.waitForFinished(180000))
            return QString();
        log_ = process.readAll();
        const QFileInfo info(file);
        const QString extension = to.section(':', 0, 0);
        return out + "/" + info.completeBaseName() + "." + extension;
    }
    std::string Log() const { return log_.toStdString(); }
    QString Scratch(const QString& name) const { return scratch_.filePath(name); }

private:
    QString soffice_;
    QTemporaryDir scratch_;
    QByteArray log_;
};

// Rows that give a spreadsheet something to get wrong: a comma and a quote in
// a text, a line break in a cell, a long Arabic sentence.
const QList<QStringList> kCalcRows = kRows + QList<QStringList>{
    {kGrade2, "العلوم", "المادة وخواصها", "يصنف الطالب المواد، \"الصلبة\" والسائلة.", "سطر أول\nسطر ثان"},
    {kGrade2, "العلوم", "المادة وخواصها", QString("يفسر الطالب تغير حالات المادة بالتسخين والتبريد ").repeated(4),
     "يذكر أمثلة من حياته اليومية."},
};

}  // namespace

// Files saved by Calc import correctly: in UTF-8 with commas, in
// Windows-1256 ("Arabic (Windows-1256)") with semicolons, and with tabs.
TEST(CatalogueCalc, FilesSavedByCalcImport)
{
    Calc calc;
    if (!calc.Present())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; the spreadsheet check is skipped";
    // The sheet: Calc reads the rows in and keeps them as its own document.
    const QString source = calc.Scratch("sheet.csv");
    Write(source, Csv(QList<QStringList>{kArabicHead} + kCalcRows).toUtf8());
    const QString sheet = calc.Convert(source, "ods", "ods", "Text - txt - csv (StarCalc):44,34,76,1");
    ASSERT_TRUE(QFileInfo::exists(sheet)) << calc.Log();

    const struct {
        const char* name;
        QString filter;
        Encoding encoding;
        char separator;
    } cases[] = {
        {"UTF-8, comma", "csv:Text - txt - csv (StarCalc):44,34,76", Encoding::Utf8, ','},
        {"Windows-1256, semicolon", "csv:Text - txt - csv (StarCalc):59,34,38", Encoding::Windows1256, ';'},
        {"UTF-8, tab", "csv:Text - txt - csv (StarCalc):9,34,76", Encoding::Utf8, '\t'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString saved = calc.Convert(sheet, c.filter, c.name);
        ASSERT_TRUE(QFileInfo::exists(saved)) << calc.Log();
        TestDatabase db;
        const CatalogueFile::Reading reading = CatalogueFile::Read(ReadAll(saved));
        ASSERT_TRUE(reading.ok()) << Std(CatalogueFile::FaultsText(reading));
        EXPECT_EQ(reading.encoding, c.encoding);
        EXPECT_EQ(reading.separator, c.separator);
        EXPECT_TRUE(reading.header);
        QList<QStringList> read;
        for (const QStringList& line : LinesOf(reading))
            read << line.mid(1);
        EXPECT_EQ(read, kCalcRows);
        const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(saved);
        EXPECT_TRUE(outcome.ok) << Std(outcome.message);
        EXPECT_EQ(db.Count("Standards"), 5 + 5);  // five standards, five benchmarks
    }
}

// An exported file opens in Calc with every Arabic text intact: Calc reads
// it with the character set and separator a teacher chooses in its text
// import (UTF-8, comma), makes a sheet of it, and the sheet written back as
// CSV holds the same lines. Opened with no choice made, Calc takes the
// file for Western European text and garbles the Arabic; saved like that,
// the import refuses it and says why.
TEST(CatalogueCalc, AnExportOpensInCalcWithTheArabicIntact)
{
    Calc calc;
    if (!calc.Present())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; the spreadsheet check is skipped";
    TestDatabase db(true);
    for (const QStringList& row : kCalcRows)
        Sql::Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES (?, ?, ?, ?, ?)",
                  {row[0], row[1], row[2], row[3], row[4].isEmpty() ? QVariant() : QVariant(row[4])});
    const QString exported = calc.Scratch("exported.csv");
    ASSERT_TRUE(CatalogueExchange::ExportCatalogue(exported).ok);
    const CatalogueFile::Reading original = CatalogueFile::Read(ReadAll(exported));
    ASSERT_TRUE(original.ok());

    const QString sheet = calc.Convert(exported, "ods", "ods", "Text - txt - csv (StarCalc):44,34,76,1");
    ASSERT_TRUE(QFileInfo::exists(sheet)) << calc.Log();
    const QString back = calc.Convert(sheet, "csv:Text - txt - csv (StarCalc):44,34,76", "back");
    ASSERT_TRUE(QFileInfo::exists(back)) << calc.Log();
    const CatalogueFile::Reading fromCalc = CatalogueFile::Read(ReadAll(back));
    ASSERT_TRUE(fromCalc.ok()) << Std(CatalogueFile::FaultsText(fromCalc));
    EXPECT_TRUE(fromCalc.header);
    ASSERT_EQ(fromCalc.lines.size(), original.lines.size());
    for (qsizetype i = 0; i < original.lines.size(); ++i) {
        SCOPED_TRACE(i);
        const CatalogueFile::Line& a = original.lines[i];
        const CatalogueFile::Line& b = fromCalc.lines[i];
        EXPECT_EQ(QStringList({a.gradeLevel, a.subject, a.domain, a.standard, a.benchMark}),
                  QStringList({b.gradeLevel, b.subject, b.domain, b.standard, b.benchMark}));
    }

    const QString garbledSheet = calc.Convert(exported, "ods", "garbled-ods");
    ASSERT_TRUE(QFileInfo::exists(garbledSheet)) << calc.Log();
    const QString garbled = calc.Convert(garbledSheet, "csv:Text - txt - csv (StarCalc):44,34,76", "garbled");
    ASSERT_TRUE(QFileInfo::exists(garbled)) << calc.Log();
    const QStringList before = Snapshot();
    const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(garbled);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.contains("أفسدته قراءته بترميز خاطئ")) << Std(outcome.message);
    EXPECT_TRUE(Snapshot() == before) << "the database changed";
}
