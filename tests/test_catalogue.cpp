// The catalogue window: the cascade of lists, adding a benchmark, placing a
// standard into the unit; and the new-standard window.
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "kit/EntryLists.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "support/Catalogue.h"
#include "support/Fixtures.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <functional>

namespace {

void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class CatalogueTest : public WindowTest {
public:
    void SetUp() override
    {
        db.Exec(kCatalogue);
        Open();
    }

    // Opens the catalogue afresh, as the main menu does, and finds its
    // controls by name.
    void Open()
    {
        if (QWidget* old = OpenWindows::Find("TotalStandards")) {
            old->close();
            DeleteClosedWindows();
        }
        window = OpenWindows::Show<TotalStandards>();
        ShowActive(window);
        grade = window->findChild<QComboBox*>("GradeLevel");
        subject = window->findChild<QComboBox*>("Subject");
        domain = window->findChild<QComboBox*>("Domain");
        standards = window->findChild<QListWidget*>("Standards");
        benchMarks = window->findChild<QListWidget*>("BenchMarks");
        benchMark = window->findChild<QLineEdit*>("BenchMark");
        ASSERT_TRUE(grade && subject && domain && standards && benchMarks && benchMark);
    }

    // The teacher clicks into a selector that did not have the focus.
    void Visit(QComboBox* list)
    {
        benchMark->setFocus(Qt::MouseFocusReason);
        list->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(list->hasFocus());
    }

    // Narrows the catalogue down, giving each selector the focus first as
    // the teacher must; an empty text stops there.
    void Narrow(const QString& g, const QString& s = {}, const QString& d = {}, const QString& st = {})
    {
        Choose(grade, g);
        if (s.isNull())
            return;
        Visit(subject);
        Choose(subject, s);
        if (d.isNull())
            return;
        Visit(domain);
        Choose(domain, d);
        if (st.isNull())
            return;
        Choose(standards, st);
    }

    void AddBenchMark(const QString& text)
    {
        benchMark->clear();
        TypeText(benchMark, text);
        ClickHotSpot(window, 2);
    }

    QList<QStringList> UnitRows() const
    {
        return db.Rows("SELECT UnitName, Standard, BenchMark FROM UnitStandards ORDER BY rowid");
    }

    TotalStandards* window = nullptr;
    QComboBox* grade = nullptr;
    QComboBox* subject = nullptr;
    QComboBox* domain = nullptr;
    QListWidget* standards = nullptr;
    QListWidget* benchMarks = nullptr;
    QLineEdit* benchMark = nullptr;
};

}  // namespace

TEST_F(CatalogueTest, CascadeFillsEachListOnlyOnItsOwnEvent)
{
    // Activation lists the grade levels, none chosen; everything else empty.
    EXPECT_EQ(Entries(grade), QStringList({"G1", "G2"}));
    EXPECT_EQ(grade->currentIndex(), -1);
    EXPECT_TRUE(Entries(subject).isEmpty() && Entries(domain).isEmpty());
    EXPECT_TRUE(Entries(standards).isEmpty() && Entries(benchMarks).isEmpty());

    // The subject selector before any grade level: an empty list.
    Visit(subject);
    EXPECT_TRUE(Entries(subject).isEmpty());

    // A missing subject is an empty entry that keeps its place.
    Choose(grade, "G1");
    Visit(subject);
    EXPECT_EQ(Entries(subject), QStringList({"", "Science"}));
    EXPECT_EQ(subject->currentIndex(), -1);

    // Choosing a grade level does not refill the subjects; reaching the
    // selector by the keyboard does.
    Choose(grade, "G2");
    EXPECT_EQ(Entries(subject), QStringList({"", "Science"}));
    grade->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(grade, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), subject);
    EXPECT_EQ(Entries(subject), QStringList({"Math"}));
    EXPECT_EQ(subject->currentIndex(), -1);
    Choose(subject, "Math");

    QTest::keyClick(subject, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), domain);
    EXPECT_EQ(Entries(domain), QStringList({"Algebra", "Numbers"}));
    EXPECT_EQ(domain->currentIndex(), -1);
    EXPECT_TRUE(Entries(standards).isEmpty());

    // An arrow key chooses a domain as a click does.
    QTest::keyClick(domain, Qt::Key_Down);
    EXPECT_EQ(domain->currentText(), "Algebra");
    EXPECT_EQ(Entries(standards), QStringList({"S5"}));
    Choose(domain, "Numbers");
    EXPECT_EQ(Entries(standards), QStringList({"S1", "S4"}));
    EXPECT_TRUE(Entries(benchMarks).isEmpty());

    // The benchmarks of S1 under G2 only; a standard without any lists none.
    Choose(standards, "S1");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2"}));
    Choose(standards, "S4");
    EXPECT_TRUE(Entries(benchMarks).isEmpty());
    Choose(standards, "S1");

    // Another domain replaces the standards; the benchmarks stay until a
    // standard is chosen. A benchmark filed twice is listed twice.
    Choose(domain, "Algebra");
    EXPECT_EQ(Entries(standards), QStringList({"S5"}));
    EXPECT_EQ(SelectedText(standards), "");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2"}));
    Choose(standards, "S5");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b5", "b5"}));

    // A new visit to the domain selector refills it and loses its choice;
    // the standards and benchmarks stay.
    Visit(domain);
    EXPECT_EQ(Entries(domain), QStringList({"Algebra", "Numbers"}));
    EXPECT_EQ(domain->currentIndex(), -1);
    EXPECT_EQ(SelectedText(standards), "S5");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b5", "b5"}));
    Choose(domain, "Algebra");
    Choose(standards, "S5");

    // Choosing a subject changes nothing else.
    Visit(subject);
    Choose(subject, "Math");
    EXPECT_EQ(domain->currentText(), "Algebra");
    EXPECT_EQ(SelectedText(standards), "S5");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b5", "b5"}));

    // Opening and closing the subject's own popup is no new visit.
    subject->showPopup();
    subject->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(subject->currentText(), "Math");

    // Coming back to the window refills the grade levels and loses only the
    // grade-level choice, also for the selector that held the focus.
    ActivateAway(OpenWindows::Show<StandardAdd>(), window);
    ASSERT_EQ(QApplication::focusWidget(), subject);
    EXPECT_EQ(Entries(grade), QStringList({"G1", "G2"}));
    EXPECT_EQ(grade->currentIndex(), -1);
    EXPECT_EQ(subject->currentText(), "Math");
    EXPECT_EQ(domain->currentText(), "Algebra");
    EXPECT_EQ(SelectedText(standards), "S5");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b5", "b5"}));

    // Choosing a grade level clears everything below it but keeps the
    // subject and domain entries.
    TypeText(benchMark, "typed");
    Choose(grade, "G1");
    EXPECT_EQ(Entries(subject), QStringList({"Math"}));
    EXPECT_EQ(subject->currentIndex(), -1);
    EXPECT_EQ(Entries(domain), QStringList({"Algebra", "Numbers"}));
    EXPECT_EQ(domain->currentIndex(), -1);
    EXPECT_TRUE(Entries(standards).isEmpty());
    EXPECT_TRUE(Entries(benchMarks).isEmpty());
    EXPECT_TRUE(benchMark->text().isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// A domain of thousands of standards: the list measures the entries on
// screen (and a page below), each exactly as an ordinary list would, and
// scrolling measures what it brings on screen.
TEST_F(CatalogueTest, LongListsMeasureOnlyTheEntriesOnScreen)
{
    QStringList texts;
    {
        Sql::Transaction transaction;
        for (int i = 0; i < 3000; ++i) {
            texts << QStringLiteral("أن يستنتج الطالب العلاقات بين الظواهر المختلفة من خلال أنشطة تعاونية %1")
                         .arg(i)
                         .repeated(1 + i % 3);
            Sql::Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G3', 'Big', 'Wide', ?)",
                      {texts.last()});
        }
        transaction.Commit();
    }
    texts.sort();
    Open();
    Narrow("G3", "Big", "Wide");
    QCoreApplication::processEvents();
    ASSERT_EQ(Entries(standards), texts);
    auto* wrapped = dynamic_cast<WrappedList*>(standards);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LT(wrapped->MeasuredCount(), 60);

    // An ordinary list of the same entries, measured whole, places the first
    // entries where the long list does.
    QListWidget ordinary(standards->parentWidget());
    ordinary.setGeometry(standards->geometry());
    ordinary.setFont(standards->font());
    ordinary.setWordWrap(true);
    ordinary.setSpacing(standards->spacing());
    ordinary.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    standards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ordinary.addItems(texts.mid(0, 40));
    ordinary.show();
    QCoreApplication::processEvents();
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(standards->visualItemRect(standards->item(row)), ordinary.visualItemRect(ordinary.item(row))) << row;

    // Far down, the entries brought on screen are measured and laid out.
    const int before = wrapped->MeasuredCount();
    standards->verticalScrollBar()->setValue(2000);
    QCoreApplication::processEvents();
    EXPECT_GT(wrapped->MeasuredCount(), before);
    EXPECT_LT(wrapped->MeasuredCount(), before + 60);
    const QRect first = standards->visualItemRect(standards->item(2000));
    EXPECT_TRUE(standards->viewport()->rect().contains(first.topLeft())) << first.y();
    const QRect next = standards->visualItemRect(standards->item(2001));
    EXPECT_EQ(next.top(), first.bottom() + 1 + 2 * standards->spacing());

    // Choosing an entry there lists its benchmarks as anywhere else.
    Choose(standards, texts.at(2001));
    EXPECT_EQ(SelectedText(standards), texts.at(2001));
}

TEST_F(CatalogueTest, EmptyCatalogueGivesEmptyLists)
{
    db.Exec("DELETE FROM Standards;");
    Open();
    EXPECT_TRUE(Entries(grade).isEmpty());
    Visit(subject);
    Visit(domain);
    EXPECT_TRUE(Entries(subject).isEmpty() && Entries(domain).isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(CatalogueTest, AddBenchMarkReportsOnlyTheFirstMissingChoice)
{
    struct Case {
        const char* what;
        std::function<void(CatalogueTest&)> narrow;
        QString message;
    };
    const std::vector<Case> cases = {
        {"nothing chosen", [](CatalogueTest&) {}, kNoGradeLevel},
        {"grade level", [](CatalogueTest& t) { t.Narrow("G2"); }, kNoSubject},
        {"subject", [](CatalogueTest& t) { t.Narrow("G2", "Math"); }, kNoDomain},
        {"domain", [](CatalogueTest& t) { t.Narrow("G2", "Math", "Numbers"); }, kNoStandardForBenchMark},
        {"subject lost by a new visit",
         [](CatalogueTest& t) {
             t.Narrow("G2", "Math", "Numbers", "S1");
             t.Visit(t.subject);
         },
         kNoSubject},
        {"grade level lost by coming back",
         [](CatalogueTest& t) {
             t.Narrow("G2", "Math", "Numbers", "S1");
             ActivateAway(OpenWindows::Show<StandardAdd>(), t.window);
         },
         kNoGradeLevel},
    };
    const int rows = db.Count("Standards");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        c.narrow(*this);
        const QStringList listed = Entries(benchMarks);
        prompter.messages.clear();
        AddBenchMark("new");
        EXPECT_EQ(prompter.messages, QStringList({c.message}));
        EXPECT_EQ(db.Count("Standards"), rows);
        EXPECT_EQ(Entries(benchMarks), listed);
        EXPECT_EQ(benchMark->text(), "new");
    }
}

TEST_F(CatalogueTest, AddBenchMarkFilesOnceForEachStandardText)
{
    Narrow("G2", "Math", "Numbers", "S1");
    AddBenchMark("b9");
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(db.Rows("SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards "
                      "WHERE rowid = (SELECT MAX(rowid) FROM Standards)"),
              QList<QStringList>({{"G2", "Math", "Numbers", "S1", "b9"}}));
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2", "b9"}));
    EXPECT_TRUE(benchMark->text().isEmpty());

    // Refused: filed here already, or under the same standard text in another
    // grade level. The box is emptied, and the list does not take the text a
    // second time (or at all), so a placement writes each benchmark once.
    const int rows = db.Count("Standards");
    for (const QString& again : {QStringLiteral("b1"), QStringLiteral("b3")}) {
        prompter.messages.clear();
        AddBenchMark(again);
        EXPECT_EQ(prompter.messages, QStringList({kBenchMarkExists})) << again.toStdString();
        EXPECT_EQ(db.Count("Standards"), rows);
        EXPECT_TRUE(benchMark->text().isEmpty());
    }
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2", "b9"}));

    // Another standard text may have the same benchmark text.
    Choose(standards, "S4");
    AddBenchMark("b1");
    EXPECT_EQ(db.Count("Standards"), rows + 1);
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1"}));
}

// An empty benchmark, or one of blanks only, names nothing: the store refuses
// it like a failed check. Nothing is written or listed and the box keeps what
// was typed; a text with letters between the blanks is filed as typed.
TEST_F(CatalogueTest, BlankBenchMarksAreRefused)
{
    Narrow("G2", "Math", "Numbers", "S1");
    const int rows = db.Count("Standards");
    const QString blanks[] = {QString(), QStringLiteral("   "), QString::fromUtf8("\u00a0 \u200f\u200e\u3000")};
    for (const QString& blank : blanks) {
        SCOPED_TRACE(blank.toStdString());
        prompter.messages.clear();
        // Pasted, as marks and odd spaces are.
        benchMark->clear();
        QGuiApplication::clipboard()->setText(blank);
        QTest::keyClick(benchMark, Qt::Key_V, Qt::ControlModifier);
        ClickHotSpot(window, 2);
        EXPECT_EQ(prompter.messages, QStringList({kNoBenchMarkText}));
        EXPECT_EQ(benchMark->text(), blank);
        EXPECT_EQ(db.Count("Standards"), rows);
        EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2"}));
    }
    // The window's own checks come first.
    Choose(grade, "G1");
    prompter.messages.clear();
    AddBenchMark(" ");
    EXPECT_EQ(prompter.messages, QStringList({kNoSubject}));

    Narrow("G2", "Math", "Numbers", "S1");
    prompter.messages.clear();
    AddBenchMark(QStringLiteral(" ب "));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2", " ب "}));
    EXPECT_EQ(db.Count("Standards"), rows + 1);
}

TEST_F(CatalogueTest, PlacementWritesEveryListedBenchMarkInOrder)
{
    const QString unit = QStringLiteral("الوحدة الأولى: الأعداد");
    Narrow("G2", "Math", "Numbers", "S1");
    AddBenchMark("b9");  // filed
    AddBenchMark("b1");  // refused, and not listed twice
    prompter.messages.clear();
    prompter.answers = {unit};
    ClickHotSpot(window, 3);
    EXPECT_EQ(prompter.prompts, QStringList({kAskUnitName}));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(MyDefs::ActiveUnitName, unit);
    const QList<QStringList> placed = {{unit, "1", "b1"}, {unit, "1", "b2"}, {unit, "1", "b9"}};
    EXPECT_EQ(UnitRows(), placed);
    // The window is left as it was.
    EXPECT_EQ(SelectedText(standards), "S1");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2", "b9"}));

    // The same standard again, and the same text from another grade level:
    // no second question; the identifier is the standard text's.
    ClickHotSpot(window, 3);
    Narrow("G1", "Science", "Life", "S1");
    ClickHotSpot(window, 3);
    EXPECT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(UnitRows(), placed + placed + QList<QStringList>({{unit, "1", "b3"}}));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(CatalogueTest, UnitNameIsAskedUntilOneIsGiven)
{
    // Cancelled, then answered with blanks only: no answer either way.
    // Nothing written, nothing shown, and the question comes again.
    Narrow("G2", "Math", "Numbers", "S1");
    prompter.answers = {"", QString::fromUtf8("  \u00a0\t ")};
    ClickHotSpot(window, 3);
    ClickHotSpot(window, 3);
    EXPECT_EQ(prompter.prompts, QStringList({kAskUnitName, kAskUnitName}));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(MyDefs::ActiveUnitName.isEmpty());
    EXPECT_EQ(db.Count("UnitStandards"), 0);

    // No standard selected: the question comes first, the name stays,
    // without the blanks around it.
    Choose(domain, "Algebra");
    prompter.answers = {"  U \u00a0"};
    ClickHotSpot(window, 3);
    EXPECT_EQ(prompter.prompts.size(), 3);
    EXPECT_EQ(prompter.messages, QStringList({kNoStandardToPlace}));
    EXPECT_EQ(MyDefs::ActiveUnitName, "U");

    // A standard with no benchmarks listed: nothing written, nothing shown.
    prompter.messages.clear();
    Narrow("G2", "Math", "Numbers", "S4");
    ClickHotSpot(window, 3);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(db.Count("UnitStandards"), 0);

    Choose(standards, "S1");
    ClickHotSpot(window, 3);
    EXPECT_EQ(prompter.prompts.size(), 3);
    EXPECT_EQ(UnitRows(), QList<QStringList>({{"U", "1", "b1"}, {"U", "1", "b2"}}));
}

TEST_F(CatalogueTest, PlacementCarriesIdentifiersBeyondSixteenBits)
{
    db.Exec("INSERT INTO Standards (ID, GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
            "(5000000000, 'G3', 'Art', 'Colour', 'Big', NULL), (5000000001, 'G3', 'Art', 'Colour', 'Big', 'mix');");
    ActivateAway(OpenWindows::Show<StandardAdd>(), window);
    Narrow("G3", "Art", "Colour", "Big");
    prompter.answers = {"U"};
    ClickHotSpot(window, 3);
    EXPECT_EQ(UnitRows(), QList<QStringList>({{"U", "5000000000", "mix"}}));
}

TEST_F(CatalogueTest, FailuresAreReportedAndLoseNothing)
{
    // A list whose query fails keeps what it showed.
    Narrow("G2", "Math");
    db.Exec("DROP VIEW SubjectGrouped;");
    Visit(subject);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains("SubjectGrouped")) << prompter.messages.first().toStdString();
    EXPECT_EQ(Entries(subject), QStringList({"Math"}));
    EXPECT_EQ(subject->currentText(), "Math");
    db.Exec("CREATE VIEW SubjectGrouped AS SELECT GradeLevel, Subject FROM Standards GROUP BY GradeLevel, Subject;");
    prompter.messages.clear();

    // The second row of the placement is refused: none of it is kept.
    db.Exec("CREATE TRIGGER NoB2 BEFORE INSERT ON UnitStandards WHEN NEW.BenchMark = 'b2' "
            "BEGIN SELECT RAISE(ABORT, 'b2 refused'); END;");
    Narrow("G2", "Math", "Numbers", "S1");
    prompter.answers = {"U"};
    ClickHotSpot(window, 3);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains("b2 refused")) << prompter.messages.first().toStdString();
    EXPECT_EQ(db.Count("UnitStandards"), 0);
    // The window works on: once the cause is gone the placement goes through.
    db.Exec("DROP TRIGGER NoB2;");
    ClickHotSpot(window, 3);
    EXPECT_EQ(db.Count("UnitStandards"), 2);

    // A benchmark the store refuses is neither listed nor lost from the box.
    db.Exec("CREATE TRIGGER Frozen BEFORE INSERT ON Standards BEGIN SELECT RAISE(ABORT, 'catalogue frozen'); END;");
    prompter.messages.clear();
    const int rows = db.Count("Standards");
    AddBenchMark("b9");
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains("catalogue frozen"));
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2"}));
    EXPECT_EQ(benchMark->text(), "b9");

    // Nor is a standard the store refuses lost from the new-standard window.
    auto* add = OpenWindows::Show<StandardAdd>();
    ShowActive(add);
    const QStringList typed = {"G9", "Art", "Colour", "S99"};
    const char* const names[] = {"GradeLevel", "Subject", "Domain"};
    for (int i = 0; i < 3; ++i)
        TypeText(add->findChild<QLineEdit*>(names[i]), typed[i]);
    TypeText(add->findChild<QPlainTextEdit*>("Standard"), typed[3]);
    prompter.messages.clear();
    ClickHotSpot(add, 0);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains("catalogue frozen"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(add->findChild<QLineEdit*>(names[i])->text(), typed[i]);
    EXPECT_EQ(add->findChild<QPlainTextEdit*>("Standard")->toPlainText(), typed[3]);
    EXPECT_EQ(db.Count("Standards"), rows);
}

TEST_F(CatalogueTest, HotSpotsOpenAndCloseTheWindows)
{
    ClickHotSpot(window, 0);
    QPointer<QWidget> add = OpenWindows::Find("StandardAdd");
    ASSERT_TRUE(add);
    TypeText(add->findChild<QLineEdit*>("GradeLevel"), "kept");
    // Opening it again raises the same window with its text.
    ShowActive(window);
    ClickHotSpot(window, 0);
    EXPECT_EQ(OpenWindows::Find("StandardAdd"), add.data());
    EXPECT_EQ(add->findChild<QLineEdit*>("GradeLevel")->text(), "kept");

    // Closing the catalogue leaves the new-standard window open; the next
    // catalogue starts empty.
    Narrow("G2", "Math", "Numbers", "S1");
    QPointer<QWidget> old = window;
    ClickHotSpot(window, 1);
    DeleteClosedWindows();
    EXPECT_FALSE(old);
    EXPECT_TRUE(add && add->isVisible());
    Open();
    EXPECT_TRUE(Entries(standards).isEmpty() && Entries(benchMarks).isEmpty());
    EXPECT_EQ(grade->currentIndex(), -1);

    ClickHotSpot(add, 1);
    DeleteClosedWindows();
    EXPECT_FALSE(add);
}

TEST_F(CatalogueTest, ControlsInKeyboardOrderBesideTheirCaptions)
{
    // Each control with its rectangle and the painted caption above it.
    struct Control {
        QWidget* widget;
        QRect rect;
        QString caption;
    };
    const std::vector<Control> controls = {
        {grade, {534, 67, 241, 30}, "المرحلة الدراسية"},
        {subject, {283, 67, 241, 30}, "المادة الدراسية"},
        {domain, {32, 67, 241, 30}, "مجال المعيار"},
        {standards, {407, 161, 372, 334}, "المعيار"},
        {benchMarks, {87, 162, 317, 290}, "مؤشرات القياس"},
        {benchMark, {28, 461, 378, 34}, ""},
    };
    const PictureLayout layout = TotalStandards::Layout();
    EXPECT_EQ(layout.captions.size(), 5);
    for (const Control& c : controls) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        EXPECT_EQ(c.widget->geometry(), c.rect);
        for (const PaintedText& caption : layout.captions) {
            if (caption.text != c.caption)
                continue;
            EXPECT_LE(caption.rect.bottom(), c.rect.top());
            EXPECT_GE(caption.rect.bottom(), c.rect.top() - 8);
            EXPECT_EQ(caption.rect.right(), c.rect.right());
        }
    }
    EXPECT_FALSE(grade->isEditable() || subject->isEditable() || domain->isEditable());
    EXPECT_EQ(standards->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(benchMarks->selectionMode(), QAbstractItemView::SingleSelection);

    grade->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), controls[i].widget) << i;
    }

    // Reaching the standards list by the keyboard chooses no standard; the
    // first arrow key chooses the first.
    Narrow("G2", "Math", "Numbers");
    EXPECT_EQ(Entries(standards), QStringList({"S1", "S4"}));
    EXPECT_EQ(SelectedText(standards), "");
    EXPECT_TRUE(Entries(benchMarks).isEmpty());
    standards->setFocus(Qt::TabFocusReason);
    QTest::keyClick(standards, Qt::Key_Down);
    EXPECT_EQ(SelectedText(standards), "S1");
    EXPECT_EQ(Entries(benchMarks), QStringList({"b1", "b2"}));
    QTest::keyClick(standards, Qt::Key_Down);
    EXPECT_EQ(SelectedText(standards), "S4");
    EXPECT_TRUE(Entries(benchMarks).isEmpty());
}

TEST_F(CatalogueTest, NearDuplicateBenchMarksGetTheDuplicateMessage)
{
    db.Exec(QStringLiteral("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
                           "('G2', 'Math', 'Numbers', 'S1', 'يحلل المسألة إلى أجزائها');"));
    Narrow("G2", "Math", "Numbers", "S1");
    struct Case {
        const char* what;
        QString text;
        bool refused;
    };
    const Case cases[] = {
        {"vowels and shadda", QStringLiteral("يُحلِّلُ المسألةَ إلى أجزائها"), true},
        {"bare alif, ه for ة, ي for ى", QStringLiteral("يحلل المساله الي اجزائها"), true},
        {"tatweel and blanks", QStringLiteral("  يحـــلل   المسألة\u00A0إلى أجزائها "), true},
        {"Latin case", QStringLiteral("B1"), true},
        {"another text", QStringLiteral("يحلل المسألة إلى أجزاء"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        const int rows = db.Count("Standards");
        const QStringList listed = Entries(benchMarks);
        AddBenchMark(c.text);
        EXPECT_EQ(prompter.messages, c.refused ? QStringList({kBenchMarkExists}) : QStringList());
        EXPECT_EQ(db.Count("Standards"), rows + (c.refused ? 0 : 1));
        // Only a filed text joins the list, as typed.
        EXPECT_EQ(Entries(benchMarks), c.refused ? listed : listed + QStringList({c.text}));
        EXPECT_TRUE(benchMark->text().isEmpty());
    }
}

namespace {

// A catalogue with words written in several of the ways teachers type them.
const char* const kWordsCatalogue = R"(
INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 ('الصف الأول', 'الرياضيات', 'الأعداد', 'يقرأ الأعداد حتى ١٠٠', NULL),
 ('الصف الأول', 'الرياضيات', 'الأعداد', 'يقرأ الأعداد حتى ١٠٠', 'يكتب الأعداد بالأرقام'),
 ('الصف الأول', 'الرياضيات', 'الأعداد', 'يقرأ الأعداد حتى ١٠٠', 'يعد تصاعديا'),
 ('الصف الأول', 'الرياضيات', 'الأشكال', 'يُسمّي الأشكال الهندسية', NULL),
 ('الصف الثاني', 'العلوم', 'الحياة', 'يصنّف الكائنات الحيّة', NULL),
 ('الصف الثاني', 'العلوم', 'الحياة', 'يصنّف الكائنات الحيّة', 'یذکر أمثلة على الكائنات الحية');
)";

}  // namespace

class CatalogueSearchTest : public CatalogueTest {
public:
    void SetUp() override
    {
        db.Exec(QString::fromUtf8(kWordsCatalogue));
        Open();
        search = window->findChild<QLineEdit*>("Search");
        results = window->findChild<QListWidget*>("SearchResults");
        count = window->findChild<QLabel*>("SearchCount");
        ASSERT_TRUE(search && results && count);
    }

    void OpenByKeyboard()
    {
        standards->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(search->isVisible());
        ASSERT_TRUE(search->hasFocus());
    }

    QStringList FirstLines() const
    {
        QStringList lines;
        for (int i = 0; i < results->count(); ++i)
            lines << results->item(i)->text().section(QLatin1Char('\n'), 0, 0);
        return lines;
    }

    QLineEdit* search = nullptr;
    QListWidget* results = nullptr;
    QLabel* count = nullptr;
};

TEST_F(CatalogueSearchTest, ResultsComeAsTheTeacherTypes)
{
    EXPECT_FALSE(search->isVisible());
    OpenByKeyboard();
    EXPECT_EQ(search->accessibleName(), QStringLiteral("البحث في المعايير ومؤشرات القياس"));
    EXPECT_EQ(results->accessibleName(), QStringLiteral("نتائج البحث"));
    // Two letters are not enough to look up; the third finds.
    TypeText(search, QStringLiteral("ال"));
    EXPECT_EQ(results->count(), 0);
    EXPECT_EQ(count->text(), QStringLiteral("اكتب ثلاثة أحرف على الأقل من كلمة"));
    TypeText(search, QStringLiteral("اعداد"));
    EXPECT_EQ(FirstLines(), QStringList({QStringLiteral("معيار: يقرأ الأعداد حتى ١٠٠"),
                                         QStringLiteral("مؤشر: يكتب الأعداد بالأرقام")}));
    // Each result names its grade level, subject and domain.
    EXPECT_EQ(results->item(1)->text().section(QLatin1Char('\n'), 1),
              QStringLiteral("الصف الأول › الرياضيات › الأعداد"));
    EXPECT_EQ(count->text(), QStringLiteral("عدد النتائج: 2"));
    // Words in any order, written any way.
    struct Case {
        QString typed;
        QStringList found;
    };
    const Case cases[] = {
        {QStringLiteral("100 يقرا"), {QStringLiteral("معيار: يقرأ الأعداد حتى ١٠٠")}},
        {QStringLiteral("الحيه الكائنات"),
         {QStringLiteral("معيار: يصنّف الكائنات الحيّة"), QStringLiteral("مؤشر: یذکر أمثلة على الكائنات الحية")}},
        {QStringLiteral("يذكر امثله"), {QStringLiteral("مؤشر: یذکر أمثلة على الكائنات الحية")}},
        {QStringLiteral("يسمي الاشكال"), {QStringLiteral("معيار: يُسمّي الأشكال الهندسية")}},
        {QStringLiteral("الهندسة الأعداد"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        search->clear();
        TypeText(search, c.typed);
        EXPECT_EQ(FirstLines(), c.found);
    }
    EXPECT_EQ(count->text(), QStringLiteral("لا توجد نتائج"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(CatalogueSearchTest, ChoosingAResultChoosesItInTheListsAndPlacementWorksAtOnce)
{
    // A benchmark, chosen from the field with the arrow keys and Enter.
    OpenByKeyboard();
    TypeText(search, QStringLiteral("امثله"));
    ASSERT_EQ(results->count(), 1);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(grade->currentText(), QStringLiteral("الصف الثاني"));
    EXPECT_EQ(subject->currentText(), QStringLiteral("العلوم"));
    EXPECT_EQ(domain->currentText(), QStringLiteral("الحياة"));
    EXPECT_EQ(SelectedText(standards), QStringLiteral("يصنّف الكائنات الحيّة"));
    EXPECT_EQ(Entries(benchMarks), QStringList({QStringLiteral("یذکر أمثلة على الكائنات الحية")}));
    EXPECT_EQ(SelectedText(benchMarks), QStringLiteral("یذکر أمثلة على الكائنات الحية"));
    EXPECT_TRUE(benchMarks->hasFocus());

    // A standard of another grade level, chosen in the list by the pointer;
    // what stood below the old grade level is gone, as when the teacher
    // chooses a grade level.
    benchMark->setText(QStringLiteral("نص لم يحفظ"));
    window->findChild<QPushButton*>("SearchButton")->click();
    ASSERT_TRUE(search->isVisible());
    search->clear();
    TypeText(search, QStringLiteral("الاعداد"));
    ASSERT_EQ(results->count(), 2);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(grade->currentText(), QStringLiteral("الصف الأول"));
    EXPECT_EQ(domain->currentText(), QStringLiteral("الأعداد"));
    EXPECT_EQ(Entries(standards), QStringList({QStringLiteral("يقرأ الأعداد حتى ١٠٠")}));
    EXPECT_EQ(SelectedText(standards), QStringLiteral("يقرأ الأعداد حتى ١٠٠"));
    EXPECT_EQ(Entries(benchMarks), QStringList({QStringLiteral("يكتب الأعداد بالأرقام"), QStringLiteral("يعد تصاعديا")}));
    EXPECT_TRUE(benchMark->text().isEmpty());

    // Placing it into the unit works at once.
    prompter.answers = {QStringLiteral("الوحدة")};
    ClickHotSpot(window, 3);
    EXPECT_EQ(UnitRows(), QList<QStringList>({{QStringLiteral("الوحدة"), "1", QStringLiteral("يكتب الأعداد بالأرقام")},
                                              {QStringLiteral("الوحدة"), "1", QStringLiteral("يعد تصاعديا")}}));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(CatalogueSearchTest, EscapeClosesTheSearchAndGivesTheFocusBack)
{
    Narrow(QStringLiteral("الصف الأول"), QStringLiteral("الرياضيات"), QStringLiteral("الأعداد"));
    const QStringList listed = Entries(standards);
    domain->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(search->hasFocus());
    TypeText(search, QStringLiteral("الكائنات"));
    QTest::keyClick(results, Qt::Key_Escape);  // from the list as from the field
    EXPECT_FALSE(search->isVisible());
    // The selector has the focus back without being refilled or losing its choice.
    EXPECT_TRUE(domain->hasFocus());
    EXPECT_EQ(domain->currentText(), QStringLiteral("الأعداد"));
    EXPECT_EQ(Entries(standards), listed);
    // Opened again, the search keeps its words for another look.
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(search->text(), QStringLiteral("الكائنات"));
    EXPECT_EQ(results->count(), 2);
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());
    // The search opens over the lists and moves none of the window's controls.
    EXPECT_EQ(standards->geometry(), QRect(407, 161, 372, 334));
    EXPECT_EQ(benchMarks->geometry(), QRect(87, 162, 317, 290));
    EXPECT_EQ(benchMark->geometry(), QRect(28, 461, 378, 34));
    auto* button = window->findChild<QPushButton*>("SearchButton");
    ASSERT_TRUE(button);
    for (QWidget* control : std::initializer_list<QWidget*>{grade, subject, domain, standards, benchMarks, benchMark})
        EXPECT_FALSE(button->geometry().intersects(control->geometry())) << control->objectName().toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(button->geometry().intersects(window->findChild<QWidget*>(QStringLiteral("Image1_%1").arg(i))->geometry()));
    EXPECT_FALSE(button->accessibleName().isEmpty());
}

TEST_F(CatalogueSearchTest, AFailingSearchSaysWhyBelowItsList)
{
    // A file whose layout could not be brought up to date has no search
    // index yet: the search says so once, not in a box at every letter.
    db.Exec("DROP TABLE CatalogueSearch; DROP TABLE MatchPending;");
    OpenByKeyboard();
    TypeText(search, QStringLiteral("الأعداد"));
    EXPECT_EQ(results->count(), 0);
    EXPECT_TRUE(count->text().startsWith(QStringLiteral("البحث غير متاح بعد"))) << count->text().toStdString();
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(CatalogueSearchTest, AtMostFiftyAreShownAndTheRestCounted)
{
    Sql::Transaction transaction;
    for (int i = 0; i < 75; ++i)
        Sql::Exec(QStringLiteral("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G', 'S', 'D', ?)"),
                  {QStringLiteral("يطبق مهارة رقم %1").arg(i)});
    transaction.Commit();
    OpenByKeyboard();
    TypeText(search, QStringLiteral("مهارة"));
    EXPECT_EQ(results->count(), 50);
    EXPECT_EQ(count->text(), QStringLiteral("تظهر أول 50 نتيجة، وغيرها 25"));
    // The last result is reached from the field by the keyboard.
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(results->currentRow(), 49);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(SelectedText(standards), QStringLiteral("يطبق مهارة رقم 49"));
}

// ---------------------------------------------------------------------------
// The new-standard window.

namespace {

class StandardAddTest : public WindowTest {
protected:
    void SetUp() override
    {
        db.Exec(kCatalogue);
        window = OpenWindows::Show<StandardAdd>();
        ShowActive(window);
        grade = window->findChild<QLineEdit*>("GradeLevel");
        subject = window->findChild<QLineEdit*>("Subject");
        domain = window->findChild<QLineEdit*>("Domain");
        standard = window->findChild<QPlainTextEdit*>("Standard");
        ASSERT_TRUE(grade && subject && domain && standard);
    }

    void Type(const QStringList& texts)
    {
        grade->clear();
        subject->clear();
        domain->clear();
        standard->clear();
        TypeText(grade, texts[0]);
        TypeText(subject, texts[1]);
        TypeText(domain, texts[2]);
        TypeText(standard, texts[3]);
    }

    QStringList Texts() const
    {
        return {grade->text(), subject->text(), domain->text(), standard->toPlainText()};
    }

    QList<QStringList> LastRow() const
    {
        return db.Rows("SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards "
                       "WHERE rowid = (SELECT MAX(rowid) FROM Standards)");
    }

    StandardAdd* window = nullptr;
    QLineEdit* grade = nullptr;
    QLineEdit* subject = nullptr;
    QLineEdit* domain = nullptr;
    QPlainTextEdit* standard = nullptr;
};

}  // namespace

TEST_F(StandardAddTest, StoreReportsOnlyTheFirstEmptyBox)
{
    const struct {
        QStringList typed;
        QString message;
    } cases[] = {
        {{"", "", "", ""}, kNoGradeLevel},
        {{"", "s", "d", "t"}, kNoGradeLevel},
        {{"g", "", "", "t"}, kNoSubject},
        {{"g", "s", "", "t"}, kNoDomain},
    };
    const int rows = db.Count("Standards");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.join('|').toStdString());
        Type(c.typed);
        prompter.messages.clear();
        ClickHotSpot(window, 0);
        EXPECT_EQ(prompter.messages, QStringList({c.message}));
        EXPECT_EQ(Texts(), c.typed);
        EXPECT_EQ(db.Count("Standards"), rows);
    }
}

TEST_F(StandardAddTest, StoreFilesEachStandardTextOnce)
{
    const QStringList typed = {"الصف الأول", "اللغة العربية", "القراءة", "يقرأ الطالب 'الكلمات' قراءة صحيحة"};
    Type(typed);
    ClickHotSpot(window, 0);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(LastRow(), QList<QStringList>({typed + QStringList({"<null>"})}));
    EXPECT_EQ(Texts(), QStringList({"", "", "", ""}));

    // The same text under another grade level, or a text filed so far only
    // in another grade level: refused, and the boxes emptied all the same.
    const int rows = db.Count("Standards");
    for (const QStringList& again : {QStringList({"G5", "x", "y", typed[3]}), QStringList({"G2", "Math", "Numbers", "S1"})}) {
        prompter.messages.clear();
        Type(again);
        ClickHotSpot(window, 0);
        EXPECT_EQ(prompter.messages, QStringList({kStandardExists}));
        EXPECT_EQ(Texts(), QStringList({"", "", "", ""}));
        EXPECT_EQ(db.Count("Standards"), rows);
    }

    // Nothing is trimmed: blanks are a grade level, a subject and a domain.
    prompter.messages.clear();
    Type({" ", " ", " ", QStringLiteral(" t ")});
    ClickHotSpot(window, 0);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(LastRow(), QList<QStringList>({{" ", " ", " ", " t ", "<null>"}}));
    EXPECT_EQ(Texts(), QStringList({"", "", "", ""}));
}

// An empty standard text, or one of blanks only, is refused by the store
// like a failed check, before the duplicate check: nothing is written and
// the boxes keep what was typed. The three classification checks come first.
TEST_F(StandardAddTest, BlankStandardTextsAreRefused)
{
    db.Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G', 'S', 'D', '');");
    const int rows = db.Count("Standards");
    const struct {
        QStringList typed;
        QString message;
    } cases[] = {
        {{"g", "s", "d", ""}, kNoStandardText},
        {{"g", "s", "d", "   "}, kNoStandardText},
        {{"", "s", "d", ""}, kNoGradeLevel},
        {{"g", "s", "", " "}, kNoDomain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.join('|').toStdString());
        Type(c.typed);
        prompter.messages.clear();
        ClickHotSpot(window, 0);
        EXPECT_EQ(prompter.messages, QStringList({c.message}));
        EXPECT_EQ(Texts(), c.typed);
        EXPECT_EQ(db.Count("Standards"), rows);
    }
    // Odd spaces, a line separator and bidi marks, pasted: blanks too.
    const QString pasted = QString::fromUtf8("\u00a0 \u2028\u200f\u3000");
    Type({"g", "s", "d", ""});
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(standard, Qt::Key_V, Qt::ControlModifier);
    prompter.messages.clear();
    ClickHotSpot(window, 0);
    EXPECT_EQ(prompter.messages, QStringList({kNoStandardText}));
    EXPECT_EQ(standard->document()->toRawText(), pasted);
    EXPECT_EQ(grade->text(), "g");
    EXPECT_EQ(db.Count("Standards"), rows);
}

TEST_F(StandardAddTest, NearDuplicateStandardsGetTheDuplicateMessage)
{
    db.Exec(QStringLiteral("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES "
                           "('G1', 'S', 'D', 'يقرأ الطالب الأعداد حتى ١٠٠٠٠ قراءة صحيحة');"));
    struct Case {
        const char* what;
        QString text;
        bool refused;
    };
    const Case cases[] = {
        {"vowels", QStringLiteral("يَقْرَأُ الطالبُ الأعدادَ حتى ١٠٠٠٠ قراءةً صحيحةً"), true},
        {"Western digits, bare alif, ي for ى, ه for ة", QStringLiteral("يقرا الطالب الاعداد حتي 10000 قراءه صحيحه"), true},
        {"Persian digits and tatweel", QStringLiteral("يقـــرأ الطالب الأعداد حتى ۱۰۰۰۰ قراءة صحيحة"), true},
        {"blanks of several kinds", QStringLiteral(" يقرأ الطالب\u00A0الأعداد \u2009حتى ١٠٠٠٠ قراءة صحيحة "), true},
        {"a benchmark row's standard text, another case", QStringLiteral("s1"), true},
        {"another number", QStringLiteral("يقرأ الطالب الأعداد حتى ١٠٠٠ قراءة صحيحة"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        const int rows = db.Count("Standards");
        Type({"G7", "Art", "Colour", c.text});
        ClickHotSpot(window, 0);
        EXPECT_EQ(prompter.messages, c.refused ? QStringList({kStandardExists}) : QStringList());
        EXPECT_EQ(db.Count("Standards"), rows + (c.refused ? 0 : 1));
        EXPECT_EQ(Texts(), QStringList({"", "", "", ""}));
    }
}

TEST_F(StandardAddTest, KeyboardOrderAndCaptions)
{
    const std::vector<std::pair<QWidget*, QRect>> boxes = {
        {grade, {62, 186, 438, 39}}, {subject, {62, 257, 438, 39}},
        {domain, {62, 327, 438, 39}}, {standard, {62, 395, 438, 84}}};
    const PictureLayout layout = StandardAdd::Layout();
    ASSERT_EQ(layout.captions.size(), 4);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].first->geometry(), boxes[i].second) << i;
        // Each caption to the right of its box, on its first line.
        EXPECT_GT(layout.captions[i].rect.left(), boxes[i].second.right()) << i;
        EXPECT_EQ(layout.captions[i].rect.top(), boxes[i].second.top()) << i;
    }
    grade->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < boxes.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), boxes[i].first) << i;
    }
}

// What the teacher types or pastes is what is stored: no-break spaces,
// line separators, bidi marks and emoji inside the standard's text, and a
// line break typed with Enter as a line feed.
TEST_F(StandardAddTest, StandardTextIsStoredAsTyped)
{
    const struct {
        QString pasted;  // put into the box by the clipboard
        QString stored;
    } cases[] = {
        {QString::fromUtf8("يقرأ\u00a0الطالب\u00a0100\u00a0كلمة"), QString::fromUtf8("يقرأ\u00a0الطالب\u00a0100\u00a0كلمة")},
        {QString::fromUtf8("سطر\u2028تال"), QString::fromUtf8("سطر\u2028تال")},
        {QString::fromUtf8("\u200fالعلوم Science 😀\u202c"), QString::fromUtf8("\u200fالعلوم Science 😀\u202c")},
        {QStringLiteral("first\r\nsecond\nthird"), QStringLiteral("first\nsecond\nthird")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Type({"G", "S", "D", ""});
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(standard, Qt::Key_V, Qt::ControlModifier);
        ClickHotSpot(window, 0);
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_EQ(db.Rows("SELECT Standard FROM Standards WHERE rowid = (SELECT MAX(rowid) FROM Standards)"),
                  QList<QStringList>({{c.stored}}));
    }
    Type({"G", "S", "D", ""});
    TypeText(standard, QStringLiteral("one"));
    QTest::keyClick(standard, Qt::Key_Return);
    TypeText(standard, QString::fromUtf8("اثنان\u00a0"));
    ClickHotSpot(window, 0);
    EXPECT_EQ(db.Rows("SELECT Standard FROM Standards WHERE rowid = (SELECT MAX(rowid) FROM Standards)"),
              QList<QStringList>({{QString::fromUtf8("one\nاثنان\u00a0")}}));
}

// A standard and a benchmark with single quotes, from typing to the unit.
TEST_F(StandardAddTest, QuotesAreKeptFromStandardToUnit)
{
    const QString grade3 = "G'3", text = "it's the 'one'", bench = "don't stop";
    Type({grade3, "Art", "Colour", text});
    ClickHotSpot(window, 0);
    ASSERT_TRUE(prompter.messages.isEmpty());

    auto* catalogue = OpenWindows::Show<TotalStandards>();
    ShowActive(catalogue);
    auto* grades = catalogue->findChild<QComboBox*>("GradeLevel");
    auto* subjects = catalogue->findChild<QComboBox*>("Subject");
    auto* domains = catalogue->findChild<QComboBox*>("Domain");
    auto* standards = catalogue->findChild<QListWidget*>("Standards");
    auto* benchMarks = catalogue->findChild<QListWidget*>("BenchMarks");
    auto* box = catalogue->findChild<QLineEdit*>("BenchMark");
    Choose(grades, grade3);
    subjects->setFocus(Qt::MouseFocusReason);
    Choose(subjects, "Art");
    domains->setFocus(Qt::MouseFocusReason);
    Choose(domains, "Colour");
    EXPECT_EQ(Entries(standards), QStringList({text}));
    Choose(standards, text);
    EXPECT_TRUE(Entries(benchMarks).isEmpty());

    TypeText(box, bench);
    ClickHotSpot(catalogue, 2);
    TypeText(box, bench);
    ClickHotSpot(catalogue, 2);
    EXPECT_EQ(prompter.messages, QStringList({kBenchMarkExists}));
    standards->clearSelection();
    Choose(standards, text);
    EXPECT_EQ(Entries(benchMarks), QStringList({bench}));

    prompter.answers = {"Unit 'A'"};
    ClickHotSpot(catalogue, 3);
    EXPECT_EQ(db.Rows("SELECT UnitName, Standard, BenchMark FROM UnitStandards"),
              QList<QStringList>({{"Unit 'A'", QString::number(MyDefs::StandardIdOf(text)), bench}}));
    EXPECT_EQ(MyDefs::StandardNameOf(MyDefs::StandardIdOf(text)), text);
}
