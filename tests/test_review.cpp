// The review window: a stored unit's outline, edited and copied to the
// clipboard.
#include "windows/review/SelectedStandards.h"
#include "windows/review/BloomCoverageChart.h"
#include "kit/HotSpot.h"
#include "kit/PrintPreview.h"
#include "program/MainScreen.h"
#include "kit/OpenWindows.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Two units: one of two standards, one with a quote in its name.
const char* const kUnits = R"(
INSERT INTO Standards (ID, GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 (1, 'الرابع', 'علوم', 'الحياة', 'يصف النبات', NULL),
 (2, 'الرابع', 'علوم', 'الحياة', 'يصنف الحيوانات', NULL),
 (3, 'G', 'Math', 'Numbers', 'Counts', NULL);
INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
 ('النبات', 1, 'الجذر', 'ثلاثي'),
 ('النبات', 1, 'الساق', NULL),
 ('النبات', 2, 'الطيور', 'خماسي'),
 ('it''s', 3, 'to ten', 'two');
)";

const QString kPlants = QStringLiteral(
    "علوم:\r\nالحياة:\r\nيصف النبات.\r\n1-الجذر.\r\n2-الساق.\r\nيصنف الحيوانات.\r\n1-الطيور.\r\n");

class ReviewTest : public WindowTest {
protected:
    void SetUp() override
    {
        db.Exec(kUnits);
        QGuiApplication::clipboard()->setText(QStringLiteral("what the teacher copied"));
        window = OpenWindows::Show<SelectedStandards>();
        ShowActive(window);
        unitName = window->findChild<QComboBox*>("UnitName");
        standards = window->findChild<QPlainTextEdit*>("Standards");
        ASSERT_TRUE(unitName && standards);
    }
    void TearDown() override
    {
        menu.reset();
        WindowTest::TearDown();
    }

    QStringList Units() const
    {
        QStringList units;
        for (int i = 0; i < unitName->count(); ++i)
            units << unitName->itemText(i);
        return units;
    }
    void Choose(const QString& unit) { unitName->setCurrentIndex(unitName->findText(unit)); }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }
    // The text box's text with its line ends as CR LF.
    QString Shown() const { return standards->toPlainText().replace('\n', "\r\n"); }
    void Copy() { QTest::mouseClick(window->Image1[0], Qt::LeftButton); }
    // Another window of the program takes the activation and gives it back.
    void ActivateAgain()
    {
        if (!menu)
            menu = std::make_unique<MainScreen>([] {});
        ActivateAway(menu.get(), window);
    }

    SelectedStandards* window = nullptr;
    QComboBox* unitName = nullptr;
    QPlainTextEdit* standards = nullptr;
    std::unique_ptr<MainScreen> menu;
};

}  // namespace

TEST_F(ReviewTest, Controls)
{
    EXPECT_EQ(unitName->geometry().topLeft(), QPoint(24, 19));
    EXPECT_EQ(unitName->width(), 533);
    EXPECT_TRUE(unitName->isEditable());
    EXPECT_EQ(standards->geometry(), QRect(33, 93, 520, 406));
    EXPECT_EQ(standards->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(standards->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(standards->isReadOnly());
    EXPECT_EQ(unitName->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(standards->layoutDirection(), Qt::RightToLeft);
}

TEST_F(ReviewTest, ActivationListsTheUnitsAndLeavesTheClipboardAlone)
{
    EXPECT_EQ(Units(), QStringList({"it's", "النبات"}));
    EXPECT_EQ(unitName->currentIndex(), -1);
    EXPECT_EQ(Std(unitName->currentText()), "");
    EXPECT_EQ(Std(standards->toPlainText()), "");
    EXPECT_EQ(Std(Clipboard()), "what the teacher copied");

    // Coming back from another window of the program lists a unit stored
    // meanwhile, once, and starts with an empty text again.
    Choose("النبات");
    ASSERT_FALSE(standards->toPlainText().isEmpty());
    db.Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark) VALUES ('جديدة', 3, 'a'), ('جديدة', 3, 'b');");
    ActivateAgain();
    EXPECT_EQ(Units(), QStringList({"it's", "النبات", "جديدة"}));
    EXPECT_EQ(unitName->currentIndex(), -1);
    EXPECT_EQ(Std(unitName->currentText()), "");
    EXPECT_EQ(Std(standards->toPlainText()), "");
    EXPECT_EQ(Std(Clipboard()), "what the teacher copied");
}

TEST_F(ReviewTest, ChoosingAUnitShowsItsOutline)
{
    Choose("النبات");
    EXPECT_EQ(Std(Shown()), Std(kPlants));
    // Another unit replaces the text.
    Choose("it's");
    EXPECT_EQ(Std(Shown()), "Math:\r\nNumbers:\r\nCounts.\r\n1-to ten.\r\n");

    // A name typed into the field shows nothing by itself.
    unitName->setCurrentIndex(-1);
    standards->clear();
    unitName->lineEdit()->clear();
    TypeText(unitName->lineEdit(), QStringLiteral("النبا"));
    EXPECT_EQ(Std(standards->toPlainText()), "");
    EXPECT_EQ(Units().size(), 2);
}

TEST_F(ReviewTest, ChoosingTheSameUnitAgainUndoesTheEdits)
{
    Choose("النبات");
    standards->moveCursor(QTextCursor::End);
    TypeText(standards, QStringLiteral("ملاحظة"));
    ASSERT_NE(Std(Shown()), Std(kPlants));
    // The list reports a choice of the entry already chosen as "activated".
    Q_EMIT unitName->activated(unitName->currentIndex());
    EXPECT_EQ(Std(Shown()), Std(kPlants));
}

TEST_F(ReviewTest, CopyPutsTheWholeEditedTextOnTheClipboard)
{
    Choose("النبات");
    standards->moveCursor(QTextCursor::End);
    TypeText(standards, QStringLiteral("ملاحظة"));
    QTest::keyClick(standards, Qt::Key_Return);
    TypeText(standards, QStringLiteral("end"));
    standards->moveCursor(QTextCursor::Start);

    Copy();
    EXPECT_EQ(Std(Clipboard()), Std(kPlants + QStringLiteral("ملاحظة\r\nend")));
    // The whole text is selected, and the text box has the focus.
    EXPECT_EQ(standards->textCursor().selectionStart(), 0);
    EXPECT_EQ(standards->textCursor().selectionEnd(), standards->document()->characterCount() - 1);
    EXPECT_EQ(QApplication::focusWidget(), standards);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // Coming back from another window keeps the copied text on the clipboard.
    ActivateAgain();
    EXPECT_EQ(Std(Clipboard()), Std(kPlants + QStringLiteral("ملاحظة\r\nend")));

    // A copy of the empty text empties the clipboard.
    Copy();
    EXPECT_EQ(Std(Clipboard()), "");
}

TEST_F(ReviewTest, ExitClosesAndTheNextShowLoadsAfresh)
{
    Choose("النبات");
    QTest::mouseClick(window->Image1[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenWindows::Find("SelectedStandards"), nullptr);

    auto* again = OpenWindows::Show<SelectedStandards>();
    ShowActive(again);
    EXPECT_EQ(Std(again->findChild<QPlainTextEdit*>("Standards")->toPlainText()), "");
    EXPECT_EQ(again->findChild<QComboBox*>("UnitName")->count(), 2);
}

// The copy carries, beside the plain text, the outline as HTML written right
// to left: headings for subject, domain and standard, the indicators as a
// numbered list, every text escaped; an edited text gives the HTML of the
// text as edited.
TEST_F(ReviewTest, CopyAlsoPutsTheOutlineAsHtmlWrittenRightToLeft)
{
    db.Exec("INSERT INTO Standards (ID, Subject, Domain, Standard) VALUES (9, 'a<b', 'c&d', '\"e\"');"
            "INSERT INTO UnitStandards (UnitName, Standard, BenchMark) VALUES ('رموز', 9, '=1+1 <i>');");
    ActivateAgain();
    Choose("النبات");
    Copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    EXPECT_EQ(Std(data->text()), Std(kPlants));
    const QString html = data->html();
    EXPECT_TRUE(html.contains("<html dir=\"rtl\"")) << Std(html);
    EXPECT_TRUE(html.contains("<h2>علوم</h2>\n<h3>الحياة</h3>\n<h4>يصف النبات</h4>\n<ol>\n"
                              "<li value=\"1\">الجذر</li>\n<li value=\"2\">الساق</li>\n</ol>\n"
                              "<h4>يصنف الحيوانات</h4>\n<ol>\n<li value=\"1\">الطيور</li>\n</ol>"))
        << Std(html);

    Choose("رموز");
    Copy();
    const QString escaped = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_TRUE(escaped.contains("<h2>a&lt;b</h2>\n<h3>c&amp;d</h3>\n<h4>&quot;e&quot;</h4>\n<ol>\n"
                                 "<li value=\"1\">=1+1 &lt;i&gt;</li>"))
        << Std(escaped);

    Choose("النبات");
    standards->moveCursor(QTextCursor::End);
    TypeText(standards, QStringLiteral("3-<جديد>."));
    Copy();
    const QString edited = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_TRUE(edited.contains("dir=\"rtl\""));
    EXPECT_TRUE(edited.contains("<li value=\"3\">&lt;جديد&gt;</li>")) << Std(edited);
    EXPECT_TRUE(edited.contains("<h4>يصف النبات</h4>")) << Std(edited);
}

namespace {

// Records the preview asked for and paints it once into a PDF file.
class RecordingPreviewer : public Previewer {
public:
    RecordingPreviewer() { Install(this); }
    ~RecordingPreviewer() override { Install(nullptr); }
    void Preview(QWidget*, const QString& title, const std::function<void(QPrinter*)>& paint) override
    {
        titles << title;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("preview.pdf"));
        paint(&printer);
    }
    QStringList titles;
    QTemporaryDir dir;
};

}  // namespace

// Ctrl+P previews the chosen unit's rating table, the document of
// Standards.pdf; with no unit chosen it says so.
TEST_F(ReviewTest, CtrlPPreviewsThePrintedTool)
{
    RecordingPreviewer previewer;
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(previewer.titles.isEmpty());
    EXPECT_EQ(prompter.messages, QStringList({"اختر الوحدة أولا لمعاينة طباعة أداة قياسها"}));

    Choose("النبات");
    QTest::keyClick(standards, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(previewer.titles, QStringList({"النبات"}));
    EXPECT_EQ(prompter.messages.size(), 1);
    const QString pdf = previewer.dir.filePath("preview.pdf");
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the preview's text is not checked";
    QProcess text;
    text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (const char* expected : {"النبات", "يصف النبات", "الجذر", "الطيور"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected;

// A unit longer than the box: a scroll bar shows, and the keyboard reaches
// the last line. A short unit shows none.
TEST_F(ReviewTest, ALongUnitScrolls)
{
    QString rows;
    for (int i = 1; i <= 40; ++i)
        rows += QStringLiteral("('طويلة', 1, 'مؤشر رقم %1 يقيس فهم الطالب لأجزاء النبات ووظائفها', NULL),").arg(i);
    rows.chop(1);
    db.Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES " + rows + ";");
    ActivateAgain();

    Choose("it's");
    QTest::qWait(0);
    EXPECT_FALSE(standards->verticalScrollBar()->isVisible());

    Choose("طويلة");
    QTest::qWait(0);
    QScrollBar* bar = standards->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    // The last line is out of sight until the teacher goes there.
    const QRect viewport = standards->viewport()->rect();
    standards->setFocus(Qt::TabFocusReason);
    QTest::keyClick(standards, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(standards, Qt::Key_Up);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(viewport.contains(standards->cursorRect()));
    EXPECT_TRUE(standards->textCursor().block().text().startsWith(QStringLiteral("40-")));
    // Nothing to scroll sideways: the lines wrap.
    EXPECT_FALSE(standards->horizontalScrollBar()->isVisible());
}

TEST_F(ReviewTest, ChoosingAUnitShowsItsBloomCoverage)
{
    db.Exec(QStringLiteral(
        "INSERT INTO Levels (ArabicLevel) VALUES ('التذكر'), ('الفهم'), ('التحليل');"
        "INSERT INTO Verbs (ArabicName, ArabicLevel) VALUES ('يذكر', 'التذكر'), ('يُحلِّل', 'التحليل'),"
        " ('يفسر', 'الفهم');"
        "INSERT INTO UnitStandards (UnitName, Standard, BenchMark) VALUES"
        " ('الكسور', 3, 'يذكر أجزاء الكسر'), ('الكسور', 3, 'يحلل الكسر إلى أجزائه'),"
        " ('الكسور', 3, 'يحـــلل المسألة'), ('الكسور', 3, 'يُحَلِّلُ الشكل'), ('الكسور', 3, 'يرسم كسرا'),"
        " ('الكسور', 3, NULL), ('الكسور', 99, 'يذكر ما ليس في الفهرس');"));
    ActivateAgain();
    auto* chart = window->findChild<BloomCoverageChart*>("BloomCoverage");
    ASSERT_TRUE(chart);
    EXPECT_FALSE(chart->HasUnit());
    // Beside the outline, moving none of the window's controls.
    EXPECT_FALSE(chart->geometry().intersects(standards->geometry()));
    EXPECT_FALSE(chart->geometry().intersects(unitName->geometry()));
    for (HotSpot* spot : window->Image1)
        EXPECT_FALSE(chart->geometry().intersects(spot->geometry()));

    struct Case {
        QString unit;
        QVector<int> counts;  // التذكر, الفهم, التحليل
        int withoutVerb;
    };
    const Case cases[] = {
        // The row whose standard the catalogue lacks is not in the outline
        // and not counted; a missing indicator text has no verb.
        {QStringLiteral("الكسور"), {1, 0, 3}, 2},
        {QStringLiteral("النبات"), {0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Std(c.unit));
        Choose(c.unit);
        ASSERT_TRUE(chart->HasUnit());
        EXPECT_EQ(chart->Shown().levels, QStringList({"التذكر", "الفهم", "التحليل"}));
        EXPECT_EQ(chart->Shown().counts, c.counts);
        EXPECT_EQ(chart->Shown().withoutVerb, c.withoutVerb);
    }
    Choose(QStringLiteral("الكسور"));
    EXPECT_EQ(Std(chart->accessibleDescription()), Std(QStringLiteral("التذكر: 1، الفهم: 0، التحليل: 3، بلا فعل: 2")));

    // The bars start at the right and are as long as their share; a level
    // with no indicator has none.
    const QRect most = chart->BarRect(2);
    const QRect one = chart->BarRect(0);
    const QRect none = chart->BarRect(1);
    const QRect apart = chart->BarRect(3);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(one.right(), most.right());
    EXPECT_EQ(apart.right(), most.right());
    EXPECT_NEAR(one.width() * 3.0, most.width(), 3.0);
    EXPECT_NEAR(apart.width() * 3.0, most.width() * 2.0, 3.0);
    EXPECT_GT(most.top(), one.top());  // in the order of the levels
    EXPECT_GT(apart.top(), most.top());
    // What is drawn: the bars' colour inside each bar, not beyond its end.
    const QImage image = chart->grab().toImage();
    const auto teal = [&](const QPoint& at) {
        const QColor c = image.pixelColor(at);
        return c.green() > c.red() + 30 && c.blue() > c.red() + 30;
    };
    EXPECT_TRUE(teal(most.center()));
    EXPECT_TRUE(teal(QPoint(one.left() + 3, one.center().y())));
    EXPECT_FALSE(teal(QPoint(one.left() - 8, one.center().y())));
    EXPECT_FALSE(teal(QPoint(most.right() - 3, (one.center().y() + most.center().y()) / 2)));

    // Reached by the keyboard, after the outline (which passes Tab on);
    // coming back empties it.
    standards->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(chart->hasFocus());
    ActivateAgain();
    EXPECT_FALSE(chart->HasUnit());
}
