// The unit's measurement tool as documents: the workbook (read back by
// LibreOffice and in its own XML), the PDF (read back by pdftotext), the
// command line that writes them, and hostile input to all of them.
#include "program/CommandLine.h"
#include "program/Export.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"
#include "support/Fixtures.h"
#include "windows/report/MeasurementTool.h"
#include "windows/report/PrintedTool.h"
#include "windows/report/Workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstdio>
#include <iostream>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end (a few minutes at most).
Outcome RunProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Outcome run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A long text: Arabic words, longer than a spreadsheet cell holds.
QString LongText(int length)
{
    QString text;
    int word = 0;
    while (text.size() < length)
        text += QStringLiteral("كلمة%1 ").arg(word++);
    text.truncate(length - 1);
    return text + QStringLiteral("النهاية");
}

const QString kLong = LongText(40000);

// Two subjects; in the first, one standard whose indicators change scale
// twice, and a second standard; texts a spreadsheet or HTML treats
// specially; a scale whose values cannot be an inline list; a scale with no
// grades stored; an indicator longer than a cell.
QString Fixture()
{
    return QStringLiteral(R"(
INSERT INTO Standards (ID, GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 (1, 'الرابع', 'علوم', 'الحياة', 'يصف النبات', NULL),
 (2, 'الرابع', 'علوم', 'الحياة', 'يصنف الحيوانات', NULL),
 (3, 'الرابع', 'فنون', 'الرسم', 'يرسم', NULL);
INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES
 ('ثلاثي', 'ممتاز', '3'), ('ثلاثي', 'جيد', '2'), ('ثلاثي', 'ضعيف', '1'),
 ('كسري', 'متقن', '1,5'), ('كسري', 'مبتدئ "أ"', '0,5');
INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
 ('النبات', 1, 'الجذر', 'ثلاثي'),
 ('النبات', 1, 'الساق', 'ثلاثي'),
 ('النبات', 1, '=SUM(A1:A2)', 'كسري'),
 ('النبات', 1, '+1', 'ثلاثي'),
 ('النبات', 2, '<b>&"x"</b>', NULL),
 ('النبات', 2, '@home -2', 'غير معروف'),
 ('النبات', 3, '%1', 'ثلاثي');
)") .replace(QStringLiteral("'%1'"), QStringLiteral("'") + kLong + QStringLiteral("'"));
}

// The cells of a CSV file written by LibreOffice (tab separated, quoted
// with ").
QList<QStringList> ParseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\t') {
            row << cell;
            cell.clear();
        } else if (c == '\n') {
            row << cell;
            cell.clear();
            rows << row;
            row.clear();
        } else if (c != '\r') {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

// Every non-empty cell, row by row.
QStringList Flat(const QList<QStringList>& rows)
{
    QStringList cells;
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (!cell.isEmpty())
                cells << cell;
    return cells;
}

// Each expected text found after the one before it; the first missing one.
QString MissingInOrder(const QStringList& cells, const QStringList& expected)
{
    int at = 0;
    for (const QString& text : expected) {
        while (at < cells.size() && cells[at] != text)
            ++at;
        if (at == cells.size())
            return text.left(80);
        ++at;
    }
    return QString();
}

// Each sheet of the workbook as CSV, by LibreOffice Calc headless; empty
// when soffice is not installed.
QMap<QString, QList<QStringList>> SheetsByLibreOffice(const QString& xlsx, QString* log)
{
    QMap<QString, QList<QStringList>> sheets;
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        return sheets;
    QTemporaryDir scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", scratch.path());
    // Tab separated, quoted with ", UTF-8, every sheet to a file of its own
    // (the last field, -1).
    const Outcome run = RunProgram(
        soffice,
        {"-env:UserInstallation=" + QUrl::fromLocalFile(scratch.filePath("profile")).toString(), "--headless",
         "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,false,false,false,-1", "--outdir",
         scratch.filePath("out"), xlsx},
        env);
    *log = run.out + run.err;
    const QString base = QFileInfo(xlsx).completeBaseName();
    for (const QString& name : QDir(scratch.filePath("out")).entryList({"*.csv"})) {
        const QString sheet = name.mid(base.size() + 1).chopped(4);
        sheets[sheet] = ParseCsv(QString::fromUtf8(ReadAll(scratch.filePath("out/" + name))));
    }
    return sheets;
}

// A file inside the workbook (a zip file), by unzip.
QString PartOfWorkbook(const QString& xlsx, const QString& part)
{
    const Outcome run = RunProgram("unzip", {"-p", xlsx, part});
    return run.exitCode == 0 ? run.out : QString();
}

// What pdftotext reads: each page's text, with the letters' presentation
// forms made plain letters again, direction marks and spaces left out.
QStringList PdfPages(const QString& pdf)
{
    const Outcome run = RunProgram("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    QStringList pages = run.out.split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.normalized(QString::NormalizationForm_KC)
                   .remove(QRegularExpression(QStringLiteral("[\\s\\x{200e}\\x{200f}\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]")));
    return pages;
}

QString Squeezed(const QString& text)
{
    return QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
}

bool HaveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override { db.Exec(Fixture()); }

    // Writes the unit's three files into the folder, as the menu does.
    QStringList Export(const QString& unit, const QString& into)
    {
        QTextDocument buffer;
        return WriteUnitDocuments(unit, QDir(into).filePath("Standards.xls"), &buffer);
    }

    TestDatabase db;
    QTemporaryDir out;
};

}  // namespace

TEST(MeasurementTool, HeadingsNumbersAndAGradeHeadingAtEveryChangeOfScale)
{
    const ScaleGrades scales = {
        {"s3", {{"a", "3"}, {"b", "2"}, {"c", "1"}}},
        {"s2", {{"yes", "1"}, {"no", "0"}}},
    };
    const std::nullopt_t N = std::nullopt;
    const QVector<UnitStandRow> rows = {
        {N, N, N, QString("before"), QString("s2")},  // before any standard: no number
        {QString("A"), QString("D"), QString("S"), QString("i1"), QString("s3")},
        {QString("A"), QString("D"), QString("S"), QString("i2"), QString("s3")},
        {QString("A"), QString("D"), QString("S"), QString("i3"), QString("s2")},
        {QString("A"), QString("D"), QString("S"), QString("i4"), N},
        {QString("B"), QString("D"), QString("T"), QString("j1"), QString("s3")},
    };
    const MeasurementTool tool = BuildMeasurementTool("U", rows, scales);
    QStringList seen;
    for (const ToolLine& line : tool.lines) {
        const char* kinds[] = {"subject", "domain", "standard", "grades", "indicator"};
        QString entry = QString(kinds[line.kind]) + ":" + line.text;
        if (line.number)
            entry += "#" + QString::number(*line.number);
        if (!line.grades.isEmpty())
            entry += "[" + line.grades.join(',') + "|" + line.values.join(',') + "]";
        seen << entry;
    }
    const QStringList expected = {
        "grades:s2[yes,no|1,0]", "indicator:before[yes,no|1,0]",
        "subject:A", "domain:D", "standard:S",
        "grades:s3[a,b,c|3,2,1]", "indicator:i1#1[a,b,c|3,2,1]", "indicator:i2#2[a,b,c|3,2,1]",
        "grades:s2[yes,no|1,0]", "indicator:i3#3[yes,no|1,0]",
        "grades:", "indicator:i4#4",
        // A new subject with the same domain: no domain heading, as in the
        // outline.
        "subject:B", "standard:T", "grades:s3[a,b,c|3,2,1]", "indicator:j1#1[a,b,c|3,2,1]",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(tool.gradeColumns, 3);
    EXPECT_EQ(tool.indicatorCount(), 6);
}

TEST(CellPieces, CutsAtTheLimitAndNeverBetweenTheHalvesOfACharacter)
{
    EXPECT_EQ(CellPieces(QString()), QStringList({QString()}));
    EXPECT_EQ(CellPieces(QString(kCellTextLimit, 'a')).size(), 1);
    const QString emoji = QStringLiteral("\U0001F600");
    // The limit falls between the two halves of the last character.
    const QString text = QString(kCellTextLimit - 1, 'a') + emoji + "bc";
    const QStringList pieces = CellPieces(text);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].size(), kCellTextLimit - 1);
    EXPECT_EQ(pieces[1], emoji + "bc");
    EXPECT_EQ(pieces.join(QString()), text);
}

TEST(OutlineHtml, EscapesEveryTextAndWritesRightToLeft)
{
    const MeasurementTool tool = BuildMeasurementTool(
        "<U&>", {{QString("a<b"), QString("d&e"), QString("s\"t'"), QString("=1+1 <script>"), std::nullopt}}, {});
    const QString html = OutlineHtml(tool);
    EXPECT_TRUE(html.contains("<html dir=\"rtl\""));
    EXPECT_TRUE(html.contains("<title>&lt;U&amp;&gt;</title>"));
    EXPECT_TRUE(html.contains("<h2>a&lt;b</h2>"));
    EXPECT_TRUE(html.contains("<h3>d&amp;e</h3>"));
    EXPECT_TRUE(html.contains("<h4>s&quot;t&#39;</h4>"));
    EXPECT_TRUE(html.contains("<li value=\"1\">=1+1 &lt;script&gt;</li>"));
    EXPECT_FALSE(html.contains("<script>"));

    // An edited outline: numbered lines, the two kinds of heading, a line
    // of the teacher's own.
    const QString edited = OutlineHtmlFromText("علوم:\r\nيصف <النبات>.\r\n1-الجذر.\r\n12-\"الساق\".\r\nملاحظة & تعليق\r\n");
    EXPECT_TRUE(edited.contains("<h3>علوم</h3>"));
    EXPECT_TRUE(edited.contains("<h4>يصف &lt;النبات&gt;</h4>"));
    EXPECT_TRUE(edited.contains("<ol>\n<li value=\"1\">الجذر</li>\n<li value=\"12\">&quot;الساق&quot;</li>\n</ol>"));
    EXPECT_TRUE(edited.contains("<p>ملاحظة &amp; تعليق</p>"));
}

// LibreOffice reads both sheets: every indicator's text and scale in order,
// the grade names of each scale, texts that look like formulas as texts, the
// long text whole on the rating table.
TEST_F(DocumentsTest, LibreOfficeReadsBothSheetsInOrder)
{
    if (!HaveTool("soffice"))
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; the workbook check is skipped";
    const QStringList written = Export("النبات", out.path());
    QString log;
    const auto sheets = SheetsByLibreOffice(written[1], &log);
    ASSERT_TRUE(sheets.contains(RatingSheetName()) && sheets.contains(RecordSheetName())) << Std(log);

    const QStringList longPieces = CellPieces(kLong);
    ASSERT_EQ(longPieces.size(), 2);
    const QStringList rating = Flat(sheets[RatingSheetName()]);
    const QStringList expected = {
        "النبات", "م", "المؤشر", "التدريج",
        "علوم", "الحياة", "يصف النبات",
        "ثلاثي", "ممتاز", "جيد", "ضعيف", "1", "الجذر", "ثلاثي", "2", "الساق", "ثلاثي",
        "كسري", "متقن", "مبتدئ \"أ\"", "3", "=SUM(A1:A2)", "كسري",
        "ثلاثي", "ممتاز", "جيد", "ضعيف", "4", "+1", "ثلاثي",
        "يصنف الحيوانات", "1", "<b>&\"x\"</b>", "غير معروف", "2", "@home -2", "غير معروف",
        "فنون", "الرسم", "يرسم", "ثلاثي", "ممتاز", "1", longPieces[0], "ثلاثي", longPieces[1],
    };
    EXPECT_EQ(Std(MissingInOrder(rating, expected)), "");

    // The class record: the indicators' numbers and texts in order over 30
    // students, each with a total.
    const QList<QStringList> record = sheets[RecordSheetName()];
    ASSERT_GE(record.size(), 34);
    const QStringList numbers = record[2].mid(2, 7);
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "1", "2", "1"}));
    const QStringList texts = record[3].mid(2, 7);
    EXPECT_EQ(texts.mid(0, 6), QStringList({"الجذر", "الساق", "=SUM(A1:A2)", "+1", "<b>&\"x\"</b>", "@home -2"}));
    EXPECT_EQ(texts[6], kLong.left(kCellTextLimit - 1) + QChar(0x2026));
    EXPECT_EQ(record[1].value(1), "اسم الطالب");
    EXPECT_EQ(record[1].value(9), "المجموع");
    for (int s = 0; s < 30; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(record[4 + s].value(0), QString::number(s + 1));
        EXPECT_EQ(record[4 + s].value(9), "0");  // the total of an empty row
    }
}

// The workbook's own XML: right to left, texts never formulas, a total
// formula per student, each indicator's cells limited to its scale's values.
TEST_F(DocumentsTest, WorkbookXml)
{
    if (!HaveTool("unzip"))
        GTEST_SKIP() << "unzip is not installed; the workbook's XML is not checked";
    const QString xlsx = Export("النبات", out.path())[1];
    const QString workbook = PartOfWorkbook(xlsx, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("<sheet name=\"أداة القياس\" sheetId=\"1\""));
    EXPECT_TRUE(workbook.contains("<sheet name=\"سجل الطلاب\" sheetId=\"2\""));
    // The values sheet of the scale with commas in its values, hidden.
    EXPECT_TRUE(workbook.contains("<sheet name=\"القيم\" sheetId=\"3\" state=\"hidden\""));
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(PartOfWorkbook(xlsx, part).contains("rightToLeft=\"1\""));
    }

    const QString rating = PartOfWorkbook(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(rating.contains("<f>"));
    EXPECT_TRUE(rating.contains("paperSize=\"9\""));
    EXPECT_TRUE(rating.contains("fitToHeight=\"0\""));
    EXPECT_TRUE(workbook.contains("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'أداة القياس'!$3:$3"));

    const QString record = PartOfWorkbook(xlsx, "xl/worksheets/sheet2.xml");
    const QRegularExpression formula("<f>([^<]*)</f>");
    QStringList formulas;
    for (auto it = formula.globalMatch(record); it.hasNext();)
        formulas << it.next().captured(1);
    ASSERT_EQ(formulas.size(), 30);
    EXPECT_EQ(Std(formulas.first()), "SUM(C5:I5)");
    EXPECT_EQ(Std(formulas.last()), "SUM(C34:I34)");
    // Scale ثلاثي inline, كسري through the values sheet, none for the
    // indicators whose scale has no grades.
    EXPECT_TRUE(record.contains("sqref=\"C5:C34\"><formula1>\"3,2,1\"</formula1>"));
    EXPECT_TRUE(record.contains("sqref=\"E5:E34\"><formula1>'القيم'!$A$1:$A$2</formula1>"));
    EXPECT_FALSE(record.contains("sqref=\"G5:G34\""));
    EXPECT_FALSE(record.contains("sqref=\"H5:H34\""));
    EXPECT_TRUE(record.contains("sqref=\"I5:I34\"><formula1>\"3,2,1\"</formula1>"));

    const QString strings = PartOfWorkbook(xlsx, "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains("<t>=SUM(A1:A2)</t>"));
    EXPECT_TRUE(strings.contains("<t>&lt;b&gt;&amp;\"x\"&lt;/b&gt;</t>"));
    EXPECT_TRUE(PartOfWorkbook(xlsx, "xl/worksheets/sheet3.xml").contains("<t>1,5</t>") ||
                strings.contains("<t>1,5</t>"));
}

// Characters XML cannot hold raw (controls, U+FFFE, U+FFFF) in the unit's
// name, an indicator and a scale value: every part of the workbook stays
// well-formed XML, and LibreOffice gives every text back as it was stored.
TEST_F(DocumentsTest, TextsXmlCannotHoldRawComeBackWhole)
{
    const QString unit = QString("bad") + QChar(1) + "name" + QChar(0xffff);
    const QString indicator = QString("ctl") + QChar(1) + QChar(0x0b) + QChar(0x1f) + "|" + QChar(0xfffe) +
                              QChar(0xffff) + "|line1\nline2|_x0041_";
    db.Exec(QString("INSERT INTO ScaleGrades VALUES ('ضبط', 'أ', 'x%1y'), ('ضبط', 'ب', '1');"
                    "INSERT INTO UnitStandards VALUES ('%2', 1, '%3', 'ضبط');")
                .arg(QChar(2), unit, indicator));
    const QString xlsx = Export(unit, out.path())[1];

    if (HaveTool("unzip")) {
        const QStringList parts = PartOfWorkbook(xlsx, "[Content_Types].xml").contains("sheet3")
                                      ? QStringList({"xl/worksheets/sheet3.xml"})
                                      : QStringList();
        for (const QString& part : parts + QStringList({"docProps/core.xml", "xl/sharedStrings.xml",
                                                         "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})) {
            SCOPED_TRACE(Std(part));
            QXmlStreamReader xml(PartOfWorkbook(xlsx, part));
            while (!xml.atEnd())
                xml.readNext();
            EXPECT_FALSE(xml.hasError()) << Std(xml.errorString());
        }
    }
    if (!HaveTool("soffice"))
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; the workbook check is skipped";
    QString log;
    const auto sheets = SheetsByLibreOffice(xlsx, &log);
    ASSERT_TRUE(sheets.contains(RatingSheetName())) << Std(log);
    EXPECT_EQ(Std(MissingInOrder(Flat(sheets[RatingSheetName()]), {unit, "1", indicator, "ضبط"})), "");
}

// pdftotext finds the unit's texts on the PDF's one page, with its number.
TEST_F(DocumentsTest, PdfHoldsTheUnitsTexts)
{
    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF check is skipped";
    // The text longer than a page goes on over the next pages, whole.
    QStringList pages = PdfPages(Export("النبات", out.path())[2]);
    ASSERT_GT(pages.size(), 2);
    EXPECT_TRUE(pages.join(QString()).contains("يرسم"));
    EXPECT_TRUE(pages.last().contains("النهاية"));
    EXPECT_EQ(pages.join(QString()).count("كلمة"), kLong.count("كلمة"));

    db.Exec("DELETE FROM UnitStandards WHERE length(BenchMark) > 1000;");
    pages = PdfPages(Export("النبات", out.path())[2]);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"النبات", "المعلم", "الصف", "التاريخ", "علوم", "الحياة", "يصف النبات",
                                "يصنف الحيوانات", "الجذر", "الساق", "ممتاز", "ضعيف", "مبتدئ\"أ\"",
                                "التدريج:ثلاثي", "صفحة1من1"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(pages[0].contains(Squeezed(QString::fromUtf8(text)).normalized(QString::NormalizationForm_KC)))
            << Std(pages[0].left(400));
    }
}

// Many rows: every page numbered "n of m", every indicator whole on one
// page, a heading never alone at the foot of a page; the 5,000-row unit in
// all three files, timed.
TEST_F(DocumentsTest, ManyRowsArePaginatedWithoutSplittingARow)
{
    QString script = "BEGIN;";
    for (int s = 0; s < 50; ++s)
        script += QString("INSERT INTO Standards (ID, Subject, Domain, Standard) VALUES (%1, 'مادة', 'مجال %2', "
                          "'المعيار رقم %1');")
                      .arg(100 + s)
                      .arg(s / 10);
    for (int i = 0; i < 5000; ++i)
        script += QString("INSERT INTO UnitStandards VALUES ('كبيرة', %1, 'المؤشر رقم %2 %3', '%4');")
                      .arg(100 + i / 100)
                      .arg(i)
                      .arg(i % 7 == 0 ? QString("يصف الطالب دورة حياة النبات الزهري من البذرة إلى الثمرة ويوضح "
                                                "دور كل من الماء والضوء والتربة في نمو النبات")
                                      : QString("يذكر"))
                      .arg(i % 3 == 0 ? "ثلاثي" : "كسري");
    db.Exec(script + "COMMIT;");

    QElapsedTimer clock;
    clock.start();
    const QStringList written = Export("كبيرة", out.path());
    const qint64 ms = clock.elapsed();
    std::cout << "[ info ] 5,000 rows: the three files written in " << ms << " ms ("
              << ReadAll(written[1]).size() / 1024 << " KiB workbook, " << ReadAll(written[2]).size() / 1024
              << " KiB PDF)" << std::endl;
    RecordProperty("five_thousand_rows_ms", int(ms));
    EXPECT_TRUE(ReadAll(written[0]).startsWith("\xe3\xc7\xcf\xc9:"));  // "مادة:" in Windows-1256

    if (!HaveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the pages are not checked";
    const QStringList pages = PdfPages(written[2]);
    ASSERT_GT(pages.size(), 50);
    QVector<int> pageOf(5000, -1);
    const QRegularExpression indicator(QStringLiteral("المؤشررقم(\\d+)(يذكر|يصف)"));
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains(QString("صفحة%1من%2").arg(p + 1).arg(pages.size())));
        for (auto it = indicator.globalMatch(pages[p]); it.hasNext();) {
            const int i = it.next().captured(1).toInt();
            ASSERT_LT(i, 5000);
            EXPECT_EQ(pageOf[i], -1) << "indicator " << i << " on two pages";
            pageOf[i] = p;
        }
        // The page's last table text is an indicator's, not a heading's.
        const int lastStandard = pages[p].lastIndexOf("المعياررقم");
        const int lastIndicator = pages[p].lastIndexOf("المؤشررقم");
        if (lastStandard >= 0) {
            EXPECT_GT(lastIndicator, lastStandard) << Std(pages[p].right(600));
        }
    }
    // Every long indicator's text ends on its own page.
    const QString ending = Squeezed("ويوضح دور كل من الماء والضوء والتربة في نمو النبات");
    int endings = 0;
    for (const QString& page : pages)
        endings += page.count(ending);
    EXPECT_EQ(endings, (5000 + 6) / 7);
    EXPECT_EQ(std::count(pageOf.begin(), pageOf.end(), -1), 0);
}

// A unit with no rows still gets its three files: the tables' headings and
// a line saying there are no indicators.
TEST_F(DocumentsTest, AUnitWithNoRows)
{
    const QStringList written = Export("لا شيء", out.path());
    EXPECT_EQ(ReadAll(written[0]), QByteArray("\r\n"));
    if (HaveTool("pdftotext")) {
        const QStringList pages = PdfPages(written[2]);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains("لاتوجدمؤشراتمخزنةلهذهالوحدة"));
    }
    if (HaveTool("soffice")) {
        QString log;
        const auto sheets = SheetsByLibreOffice(written[1], &log);
        ASSERT_TRUE(sheets.contains(RatingSheetName()) && sheets.contains(RecordSheetName())) << Std(log);
        EXPECT_EQ(Std(MissingInOrder(Flat(sheets[RatingSheetName()]), {"لا شيء", "م", "المؤشر", "التدريج",
                                                                       "لا توجد مؤشرات مخزنة لهذه الوحدة"})),
                  "");
        EXPECT_EQ(sheets[RecordSheetName()].value(4).value(0), "1");
    }
}

// A link in the place of a file is refused, and the file it points to is
// left as it was; a folder that cannot take the files is reported.
TEST_F(DocumentsTest, FilesThatCannotBeWrittenAreReported)
{
    QFile victim(out.filePath("victim"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep me");
    victim.close();
    ASSERT_TRUE(QFile::link(out.filePath("victim"), out.filePath("Standards.pdf")));
    try {
        Export("النبات", out.path());
        ADD_FAILURE() << "the export went through a link";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.text().contains("Standards.pdf")) << Std(error.text());
        EXPECT_TRUE(error.text().contains("رابط رمزي")) << Std(error.text());
    }
    EXPECT_EQ(ReadAll(out.filePath("victim")), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(out.filePath("Standards.pdf")).isSymLink());

    // A folder in the workbook's place.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("Standards.xlsx"));
    EXPECT_THROW(Export("النبات", other.path()), StoreError);
    EXPECT_TRUE(QFileInfo(other.filePath("Standards.xlsx")).isDir());
}

namespace {

struct CommandCase {
    const char* name;
    QStringList arguments;
    int status;
    QString out;  // a line it must print, or empty
    QString err;  // a text its standard error must hold, or empty
};

Outcome Execute(const QStringList& arguments, const std::function<void()>& open)
{
    const CommandLine line = CommandLine::Read(QStringList({"mizan"}) + arguments);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Outcome run;
    run.exitCode = RunCommand(line, out, err, open);
    auto read = [](std::FILE* f) {
        std::rewind(f);
        QByteArray bytes;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.append(chunk, qsizetype(n));
        std::fclose(f);
        return QString::fromUtf8(bytes);
    };
    run.out = read(out);
    run.err = read(err);
    return run;
}

}  // namespace

TEST_F(DocumentsTest, CommandLine)
{
    // Only the unit commands (and help) ask for work without windows.
    auto noWindow = [](std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "mizan");
        return CommandLine::NeedsNoWindow(int(arguments.size()), const_cast<char**>(arguments.data()));
    };
    EXPECT_FALSE(noWindow({}));
    EXPECT_FALSE(noWindow({"-platform", "offscreen"}));
    EXPECT_FALSE(noWindow({"--database", "x.mdb"}));
    EXPECT_FALSE(noWindow({"--exports"}));
    EXPECT_TRUE(noWindow({"--list-units"}));
    EXPECT_TRUE(noWindow({"--export=x", "--to=y"}));
    EXPECT_TRUE(noWindow({"--database", "x.mdb", "--list-units"}));
    EXPECT_TRUE(noWindow({"-h"}));

    const QString file = out.filePath("a file");
    QFile(file).open(QIODevice::WriteOnly);
    // A folder whose Standards.xls cannot be written (a folder is in its way).
    const QString blocked = out.filePath("blocked");
    ASSERT_TRUE(QDir(out.path()).mkpath("blocked/Standards.xls"));
    const CommandCase cases[] = {
        {"list", {"--list-units"}, 0, "النبات\n", ""},
        {"export", {"--export", "النبات", "--to", out.path()}, 0, QDir(out.path()).filePath("Standards.pdf"), ""},
        {"no such unit", {"--export", "الحيوان", "--to", out.path()}, 1, "", "لا توجد وحدة بهذا الاسم: الحيوان"},
        {"no such folder", {"--export", "النبات", "--to", out.filePath("missing")}, 1, "", "لا يوجد مجلد بهذا الاسم"},
        {"a file as folder", {"--export", "النبات", "--to", file}, 1, "", "لا يوجد مجلد بهذا الاسم"},
        {"cannot be written", {"--export", "النبات", "--to", blocked}, 1, "", "Standards.xls"},
        {"no folder", {"--export", "النبات"}, 2, "", "--to"},
        {"folder alone", {"--to", out.path()}, 2, "", "--export"},
        {"both", {"--list-units", "--export", "النبات", "--to", out.path()}, 2, "", "--list-units"},
        {"unknown option", {"--list-units", "--colour"}, 2, "", "colour"},
        {"stray word", {"--list-units", "now"}, 2, "", "now"},
        {"empty database", {"--list-units", "--database="}, 2, "", "--database"},
        {"twice", {"--export", "a", "--export", "b", "--to", out.path()}, 2, "", "--export"},
        {"help", {"--help"}, 0, "--export <UNIT>", ""},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Execute(c.arguments, [] {});
        EXPECT_EQ(run.exitCode, c.status) << Std(run.err);
        EXPECT_TRUE(run.out.contains(c.out)) << Std(run.out);
        EXPECT_TRUE(run.err.contains(c.err)) << Std(run.err);
        if (c.status != 0) {
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    EXPECT_TRUE(ReadAll(out.filePath("Standards.xlsx")).startsWith("PK"));

    // A database that cannot be opened.
    const Outcome refused = Execute({"--list-units"}, [] { throw StoreError("قاعدة البيانات تالفة"); });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("قاعدة البيانات تالفة"));
}

// The program itself, beside a Data.mdb, run with no display at all: it
// lists, exports, and refuses a missing database with a message.
TEST_F(DocumentsTest, CommandLineWithoutADisplay)
{
    const QString program = QDir(db.Folder()).filePath("mizan");
    ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("mizan"), program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");

    Outcome run = RunProgram(program, {"--list-units"}, env);
    EXPECT_EQ(run.exitCode, 0) << Std(run.err);
    EXPECT_EQ(run.out, "النبات\n");
    EXPECT_EQ(run.err, "");

    run = RunProgram(program, {"--export", "النبات", "--to", out.path()}, env);
    EXPECT_EQ(run.exitCode, 0) << Std(run.err);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(ReadAll(out.filePath("Standards.xls")).startsWith("\xda\xe1\xe6\xe3:"));  // "علوم:"
    EXPECT_TRUE(ReadAll(out.filePath("Standards.xlsx")).startsWith("PK"));
    EXPECT_TRUE(ReadAll(out.filePath("Standards.pdf")).startsWith("%PDF"));

    // The program where it was built, told which file to work on.
    run = RunProgram(QDir(QCoreApplication::applicationDirPath()).filePath("mizan"),
                     {"--database", db.Path(), "--list-units"}, env);
    EXPECT_EQ(run.exitCode, 0) << Std(run.err);
    EXPECT_EQ(run.out, "النبات\n");

    // No database beside it nor in a teacher's data folder (a home of its
    // own): a command says so and makes none; a file named that is not a
    // database is refused.
    QTemporaryDir empty;
    QTemporaryDir home;
    QProcessEnvironment alone = env;
    alone.insert("HOME", home.path());
    alone.remove("XDG_DATA_HOME");
    const QString lonely = QDir(empty.path()).filePath("mizan");
    ASSERT_TRUE(QFile::copy(program, lonely));
    for (const QStringList& arguments :
         {QStringList({"--list-units"}), QStringList({"--database", program, "--list-units"})}) {
        SCOPED_TRACE(Std(arguments.join(' ')));
        run = RunProgram(lonely, arguments, alone);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("mizan: ")) << Std(run.err);
    }
    EXPECT_EQ(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"mizan"}));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}
