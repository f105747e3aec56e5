// Working without a pointer, and with a screen reader: every window's
// keyboard order, the painted buttons pressed by Enter and Space, the main
// menu's arrow keys, Escape, what a screen reader is told about each
// control; right-aligned multi-line texts; and the look and width of the
// real message and input boxes.
#include "kit/HotSpot.h"
#include "kit/OpenWindows.h"
#include "kit/PictureClip.h"
#include "kit/Prompter.h"
#include "program/MainScreen.h"
#include "store/MyDefs.h"
#include "support/Controls.h"
#include "support/Fixtures.h"
#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/report/UnitReport.h"
#include "windows/review/SelectedStandards.h"
#include "windows/scales/StandardScale.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const char* const kFixture = R"(
INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 ('G1', 'علوم', 'الحياة', 'يصف الطالب أجزاء النبات', NULL),
 ('G1', 'علوم', 'الحياة', 'يصف الطالب أجزاء النبات', 'يسمي الجذر');
INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES ('الوحدة', 1, 'يسمي الجذر', NULL);
INSERT INTO Levels (ArabicLevel) VALUES ('التذكر'), ('التحليل');
INSERT INTO Verbs (ArabicName, ArabicLevel, ArabicLevelNotes) VALUES
 ('يذكر', 'التذكر', 'يسترجع المعلومات والحقائق والمفاهيم التي تعلمها الطالب من قبل دون تغيير في صورتها ويعيدها كما هي'),
 ('يحلل', 'التحليل', 'يفكك الكل إلى أجزائه');
)";

class KeyboardTest : public WindowTest {
protected:
    void SetUp() override
    {
        db.Exec(kFixture);
        OpenWindows::SetEndProgramAction([this] { ++ended; });
    }
    void TearDown() override
    {
        menu.reset();
        OpenWindows::SetEndProgramAction({});
        WindowTest::TearDown();
    }
    MainScreen* Menu()
    {
        if (!menu) {
            menu = std::make_unique<MainScreen>([] {});
            ShowActive(menu.get());
        }
        return menu.get();
    }
    // Opens a working window as the main menu or the catalogue does.
    QWidget* Open(const QString& name)
    {
        if (name == "TotalStandards")
            return OpenWindows::Show<TotalStandards>();
        if (name == "StandardAdd")
            return OpenWindows::Show<StandardAdd>();
        if (name == "StandardScale")
            return OpenWindows::Show<StandardScale>();
        if (name == "SelectedStandards")
            return OpenWindows::Show<SelectedStandards>();
        if (name == "Rubricon")
            return OpenWindows::Show<Rubricon>();
        return Menu();
    }
    QWidget* OpenActive(const QString& name)
    {
        QWidget* w = Open(name);
        ShowActive(w);
        return w;
    }

    std::unique_ptr<MainScreen> menu;
    int ended = 0;
};

void DeleteClosed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString FocusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

// Presses Tab until the control of that name has the focus, as a teacher
// without a pointer would.
void TabTo(QWidget* window, const QString& name)
{
    QWidget* target = window->findChild<QWidget*>(name);
    ASSERT_TRUE(target);
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        window->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 40 && !target->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
    ASSERT_TRUE(target->hasFocus()) << Std(name) << " focus is on " << Std(FocusName());
}

}  // namespace

// Tab goes through each window's controls, then its painted buttons in the
// order they are read (rows from the top, each from right to left), and
// round again; Shift+Tab goes back. Only real Tab presses move the focus.
TEST_F(KeyboardTest, TabReachesEveryControlAndThenEveryButtonInReadingOrder)
{
    const struct {
        const char* window;
        QStringList order;
    } cases[] = {
        {"MainScreen", {"Image1_0", "Image1_1", "Image1_2", "Image1_3", "Image1_4"}},
        {"TotalStandards",
         {"GradeLevel", "Subject", "Domain", "Standards", "BenchMarks", "BenchMark", "SearchButton", "Image1_3",
          "Image1_2", "Image1_0", "Image1_1"}},
        {"StandardAdd", {"GradeLevel", "Subject", "Domain", "Standard", "Image1_0", "Image1_1"}},
        {"StandardScale", {"ScaleName", "ScaleGrade", "ScaleValue", "Image1_0", "Image1_1"}},
        {"SelectedStandards", {"UnitName", "Standards", "BloomCoverage", "Image1_0", "Image1_1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* w = OpenActive(c.window);
        // A window opens with the focus on its first control, not on a button.
        EXPECT_EQ(FocusName(), c.order.first());
        w->findChild<QWidget*>(c.order.first())->setFocus(Qt::OtherFocusReason);
        QStringList forward = {FocusName()};
        for (int i = 0; i < c.order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << FocusName();
        }
        EXPECT_EQ(forward, c.order + QStringList({c.order.first()}));
        QStringList backward = {FocusName()};
        for (int i = 0; i < c.order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << FocusName();
        }
        QStringList reversed = c.order + QStringList({c.order.first()});
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(backward, reversed);
    }
}

// Enter, the keypad's Enter and Space press a painted button: its pressed
// look while the key is down, its action when the key comes up, and then
// its normal look again. Other keys press nothing.
TEST_F(KeyboardTest, EnterAndSpacePressEveryPaintedButton)
{
    auto open = [](const char* name) { return [name] { return OpenWindows::Find(name) != nullptr; }; };
    auto closed = [](const char* name) {
        return [name] {
            DeleteClosed();
            return OpenWindows::Find(name) == nullptr;
        };
    };
    const struct {
        const char* window;
        int spot;
        Qt::Key key;
        std::function<bool()> done;
        QStringList messages;
        QStringList prompts;
    } cases[] = {
        {"MainScreen", 0, Qt::Key_Return, open("TotalStandards"), {}, {}},
        {"MainScreen", 1, Qt::Key_Space, open("Rubricon"), {}, {}},
        {"MainScreen", 2, Qt::Key_Enter, open("SelectedStandards"), {}, {}},
        {"MainScreen", 3, Qt::Key_Return, [] { return true; }, {kNoUnit}, {}},
        {"MainScreen", 4, Qt::Key_Space, [this] { return ended == 1; }, {}, {}},
        {"TotalStandards", 2, Qt::Key_Return, [] { return true; }, {kNoGradeLevel}, {}},
        {"TotalStandards", 3, Qt::Key_Space, [] { return true; }, {}, {kAskUnitName}},
        {"TotalStandards", 0, Qt::Key_Return, open("StandardAdd"), {}, {}},
        {"TotalStandards", 1, Qt::Key_Space, closed("TotalStandards"), {}, {}},
        {"StandardAdd", 0, Qt::Key_Return, [] { return true; }, {kNoGradeLevel}, {}},
        {"StandardAdd", 1, Qt::Key_Return, closed("StandardAdd"), {}, {}},
        {"StandardScale", 0, Qt::Key_Space, [] { return true; }, {kNoScaleName}, {}},
        {"StandardScale", 1, Qt::Key_Space, closed("StandardScale"), {}, {}},
        {"SelectedStandards", 0, Qt::Key_Return,
         [] { return QGuiApplication::clipboard()->text().isEmpty(); }, {}, {}},
        {"SelectedStandards", 1, Qt::Key_Enter, closed("SelectedStandards"), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.spot));
        QGuiApplication::clipboard()->setText("something");
        prompter.messages.clear();
        prompter.prompts.clear();
        auto* w = static_cast<PictureWindow*>(OpenActive(c.window));
        HotSpot* spot = w->Image1[c.spot];
        // Reached by the keyboard, as a teacher would.
        TabTo(w, spot->objectName());

        // Keys that are not for pressing do nothing.
        for (Qt::Key other : {Qt::Key_A, Qt::Key_Delete, Qt::Key_F1})
            QTest::keyClick(spot, other);
        QTest::keyClick(spot, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(prompter.messages.isEmpty() && prompter.prompts.isEmpty());
        EXPECT_EQ(LookOf(w, c.spot), 'N');

        const Qt::KeyboardModifiers modifiers = c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyPress(spot, c.key, modifiers);
        EXPECT_EQ(LookOf(w, c.spot), 'P');
        EXPECT_TRUE(prompter.messages.isEmpty() && prompter.prompts.isEmpty());
        QPointer<PictureWindow> alive(w);
        QTest::keyRelease(spot, c.key, modifiers);
        EXPECT_EQ(prompter.messages, c.messages);
        EXPECT_EQ(prompter.prompts, c.prompts);
        EXPECT_TRUE(c.done());
        if (alive) {
            for (int i = 0; i < alive->Image1.size(); ++i)
                EXPECT_EQ(LookOf(alive, i), 'N') << i;
        }
    }
}

// A key held down presses once; a key let go after the focus has moved on
// presses nothing, and the button returns to its normal look.
TEST_F(KeyboardTest, AHeldOrAbandonedKeyPressesAtMostOnce)
{
    auto* w = static_cast<PictureWindow*>(OpenActive("StandardScale"));
    TabTo(w, "Image1_0");
    HotSpot* save = w->Image1[0];
    QTest::keyPress(save, Qt::Key_Space);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(save, &repeat);
    }
    QTest::keyRelease(save, Qt::Key_Space);
    EXPECT_EQ(prompter.messages.size(), 1);

    prompter.messages.clear();
    QTest::keyPress(save, Qt::Key_Return);
    EXPECT_EQ(LookOf(w, 0), 'P');
    QTest::keyClick(save, Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "Image1_1");
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyRelease(save, Qt::Key_Return);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(OpenWindows::Find("StandardScale"), w);
    EXPECT_EQ(LookOf(w, 0), 'N');
}

// The main menu's arrow keys move among its buttons in reading order, round
// at both ends; the help text follows the focus as it follows the pointer.
// Opening the menu shows no help text.
TEST_F(KeyboardTest, MainMenuArrowsMoveAmongTheButtonsWithTheirHelpTexts)
{
    MainScreen* m = Menu();
    EXPECT_TRUE(m->Label1->text().isEmpty());
    EXPECT_EQ(m->CurrentHotSpot, -1);

    const struct {
        Qt::Key key;
        int to;
    } steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Left, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 4},
                 {Qt::Key_Down, 0}, {Qt::Key_Up, 4},   {Qt::Key_Right, 3}, {Qt::Key_Up, 2}, {Qt::Key_Tab, 3}};
    // The first arrow with no button focused takes the first button.
    m->setFocus(Qt::OtherFocusReason);
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, step.key);
        ASSERT_EQ(FocusName(), QString("Image1_%1").arg(step.to)) << step.key;
        EXPECT_EQ(m->Label1->text(), MainScreen::HelpText(step.to)) << step.key;
    }
    // The pointer's record of the lit button is not the focus's.
    EXPECT_EQ(m->CurrentHotSpot, -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LookOf(m, i), 'N') << i;

    // Coming back to the menu from another window leaves the text alone.
    QTest::keyClick(m->Image1[3], Qt::Key_Up);
    ASSERT_EQ(FocusName(), "Image1_2");
    QWidget* catalogue = OpenActive("TotalStandards");
    m->Label1->setText("kept");
    ActivateAway(catalogue, m);
    EXPECT_EQ(m->Label1->text(), "kept");
    EXPECT_EQ(FocusName(), "Image1_2");
}

// Escape closes a working window as its exit button does, wherever the
// focus is in it; a drop-down's open list takes its own Escape; the main
// menu is not closed by it.
TEST_F(KeyboardTest, EscapeClosesTheWorkingWindows)
{
    const struct {
        const char* window;
        const char* focused;
    } cases[] = {
        {"TotalStandards", "GradeLevel"},   {"TotalStandards", "Standards"},  {"TotalStandards", "BenchMark"},
        {"TotalStandards", "Image1_2"},     {"StandardAdd", "Standard"},       {"StandardAdd", "Image1_0"},
        {"StandardScale", "ScaleGrade"},    {"SelectedStandards", "UnitName"}, {"SelectedStandards", "Standards"},
        {"Rubricon", "Level"},              {"Rubricon", "Bench"},             {"Rubricon", "BenchMark"},
        {"Rubricon", "Command1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.focused);
        QWidget* w = OpenActive(c.window);
        TabTo(w, c.focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        DeleteClosed();
        EXPECT_EQ(OpenWindows::Find(c.window), nullptr);
    }

    // An open list closes first; the window stays.
    QWidget* catalogue = OpenActive("TotalStandards");
    auto* grade = catalogue->findChild<QComboBox*>("GradeLevel");
    grade->setFocus(Qt::TabFocusReason);
    grade->showPopup();
    ASSERT_TRUE(grade->view()->isVisible());
    QTest::keyClick(grade->view(), Qt::Key_Escape);
    EXPECT_FALSE(grade->view()->isVisible());
    DeleteClosed();
    EXPECT_EQ(OpenWindows::Find("TotalStandards"), catalogue);

    MainScreen* m = Menu();
    m->Image1[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m->Image1[0], Qt::Key_Escape);
    QTest::keyClick(m, Qt::Key_Escape);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(m->isVisible());
}

// The focused button shows a gold frame over whatever look it has; the
// frame goes with the focus.
TEST_F(KeyboardTest, TheFocusedButtonShowsAFrame)
{
    MainScreen* m = Menu();
    HotSpot* spot = m->Image1[1];
    const QImage plain = m->grab(spot->geometry()).toImage();
    spot->setFocus(Qt::TabFocusReason);
    const QImage framed = m->grab(spot->geometry()).toImage();
    ASSERT_EQ(plain.size(), framed.size());
    EXPECT_NE(plain, framed);
    // The frame runs along the edge, in gold, on every side.
    const QPoint edges[] = {{spot->width() / 2, 1}, {spot->width() / 2, spot->height() - 2},
                            {1, spot->height() / 2}, {spot->width() - 2, spot->height() / 2}};
    for (const QPoint& p : edges) {
        const QColor c = framed.pixelColor(p * framed.devicePixelRatio());
        EXPECT_GT(c.red(), 150) << p.x() << "," << p.y();
        EXPECT_GT(c.red(), c.blue() + 60) << p.x() << "," << p.y();
    }
    // The hover look under the frame is still the hover look.
    SendMove(spot, spot->rect().center(), Qt::NoButton);
    EXPECT_EQ(LookOf(m, 1), 'H');
    QTest::keyClick(spot, Qt::Key_Down);
    EXPECT_EQ(m->grab(spot->geometry()).toImage(), m->grab(spot->geometry()).toImage());
    m->Image1[2]->setFocus(Qt::TabFocusReason);
    SendMove(m, QPoint(400, 30), Qt::NoButton);
    EXPECT_EQ(m->grab(spot->geometry()).toImage(), plain);
}

// A screen reader is told the role and the name of every control: each
// painted button is a button with its painted caption, each box and list
// carries the caption painted or written beside it.
TEST_F(KeyboardTest, AScreenReaderHearsEveryControlByRoleAndName)
{
    using A = QAccessible;
    const struct {
        const char* window;
        const char* control;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {"MainScreen", "Image1_0", A::Button, "أ- تحديد المعايير"},
        {"MainScreen", "Image1_1", A::Button, "تقييم المؤشرات"},
        {"MainScreen", "Image1_2", A::Button, "نسخ المعايير"},
        {"MainScreen", "Image1_3", A::Button, "انشاء الاداة"},
        {"MainScreen", "Image1_4", A::Button, "خروج"},
        {"TotalStandards", "GradeLevel", A::ComboBox, "المرحلة الدراسية"},
        {"TotalStandards", "Subject", A::ComboBox, "المادة الدراسية"},
        {"TotalStandards", "Domain", A::ComboBox, "مجال المعيار"},
        {"TotalStandards", "Standards", A::List, "المعيار"},
        {"TotalStandards", "BenchMarks", A::List, "مؤشرات القياس"},
        {"TotalStandards", "BenchMark", A::EditableText, "مؤشر قياس جديد"},
        {"TotalStandards", "SearchButton", A::Button, "بحث في المعايير ومؤشرات القياس"},
        {"TotalStandards", "Image1_0", A::Button, "اضافة معيار جديد"},
        {"TotalStandards", "Image1_1", A::Button, "خروج"},
        {"TotalStandards", "Image1_2", A::Button, "اضافة مؤشر جديد"},
        {"TotalStandards", "Image1_3", A::Button, "ضف المعيار للوحدة"},
        {"StandardAdd", "GradeLevel", A::EditableText, "المرحلة الدراسية"},
        {"StandardAdd", "Subject", A::EditableText, "المادة الدراسية"},
        {"StandardAdd", "Domain", A::EditableText, "مجال المعيار"},
        {"StandardAdd", "Standard", A::EditableText, "المعيار"},
        {"StandardAdd", "Image1_0", A::Button, "خزن"},
        {"StandardAdd", "Image1_1", A::Button, "خروج"},
        {"StandardScale", "ScaleName", A::EditableText, "اسم التدريج"},
        {"StandardScale", "ScaleGrade", A::EditableText, "قيمة المؤشر"},
        {"StandardScale", "ScaleValue", A::EditableText, "المعني"},
        {"StandardScale", "Image1_0", A::Button, "خزن"},
        {"StandardScale", "Image1_1", A::Button, "خروج"},
        {"SelectedStandards", "UnitName", A::ComboBox, "اختر الوحدة"},
        {"SelectedStandards", "Standards", A::EditableText, "معايير ومؤشرات قياس الوحدة المحددة"},
        {"SelectedStandards", "BloomCoverage", A::Client, "تغطية مستويات بلوم"},
        {"SelectedStandards", "Image1_0", A::Button, "نسخ للحافظة"},
        {"SelectedStandards", "Image1_1", A::Button, "خروج"},
        {"Rubricon", "UnitName", A::ComboBox, "اختر الوحدة"},
        {"Rubricon", "Standard", A::ComboBox, "اختر المعيار"},
        {"Rubricon", "Command4", A::Button, "قيم"},
        {"Rubricon", "Valuation", A::StaticText, "نتيجة القياس"},
        {"Rubricon", "Level", A::ComboBox, "مستوي التفكير"},
        {"Rubricon", "ArabicLevelNotes", A::EditableText, "يقوم بقياس"},
        {"Rubricon", "ArabicName", A::List, "الافعال الخاصة به"},
        {"Rubricon", "Label3", A::StaticText, "مؤشرات القياس"},
        {"Rubricon", "Label4", A::StaticText, "مؤشر القياس"},
        {"Rubricon", "Label5", A::StaticText, "مستويات القياس"},
        {"Rubricon", "Bench", A::EditableText, "مؤشر القياس"},
        {"Rubricon", "Meas", A::ComboBox, "مستويات القياس"},
        {"Rubricon", "Command3", A::Button, "ادخال قيم المؤشرات"},
        {"Rubricon", "Command1", A::Button, "اضف"},
        {"Rubricon", "BenchMark", A::List, "مؤشرات القياس"},
        {"Rubricon", "Measures", A::List, "مستويات القياس"},
        {"Rubricon", "Command5", A::Button, "حذف"},
        {"Rubricon", "Command2", A::Button, "خروج"},
    };
    QHash<QString, int> named;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.control);
        QWidget* w = Open(c.window);
        QWidget* control = w->findChild<QWidget*>(c.control);
        ASSERT_TRUE(control);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), c.role);
        EXPECT_EQ(Std(face->text(QAccessible::Name)), c.name);
        ++named[c.window];
    }
    // No control that takes the focus is left out of the table.
    for (const char* window : {"MainScreen", "TotalStandards", "StandardAdd", "StandardScale", "SelectedStandards",
                               "Rubricon"}) {
        QWidget* w = Open(window);
        int focusable = 0;
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (child->isVisible() && (child->focusPolicy() & Qt::TabFocus) && !child->focusProxy() &&
                child->parentWidget() == w)
                ++focusable;
        }
        EXPECT_LE(focusable, named[window]) << window;
    }
}

// A screen reader presses a painted button through its action, as Enter does.
TEST_F(KeyboardTest, AScreenReaderPressesAPaintedButton)
{
    MainScreen* m = Menu();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(m->Image1[2]);
    ASSERT_TRUE(face && face->actionInterface());
    EXPECT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(OpenWindows::Find("SelectedStandards"));
    EXPECT_EQ(LookOf(m, 2), 'N');
}

// The builder's result and the level's notes: what the teacher reads in
// them is there whole for a screen reader, and a level's notes longer than
// their box show whole in its tooltip.
TEST_F(KeyboardTest, TheBuilderShowsTheLevelNotesWholeAndNamesItsResult)
{
    auto* builder = static_cast<Rubricon*>(OpenActive("Rubricon"));
    builder->Level->setFocus(Qt::TabFocusReason);
    QTest::keyClick(builder->Level, Qt::Key_Down);
    ASSERT_EQ(Std(builder->Level->currentText()), "التذكر");
    const QString notes = builder->ArabicLevelNotes->text();
    ASSERT_TRUE(notes.startsWith(QStringLiteral("يسترجع")));
    // Longer than the box can show on its line: the tooltip has it all.
    EXPECT_GT(builder->ArabicLevelNotes->fontMetrics().horizontalAdvance(notes), builder->ArabicLevelNotes->width());
    EXPECT_EQ(builder->ArabicLevelNotes->toolTip(), notes);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(builder->ArabicLevelNotes)->text(QAccessible::Description), notes);
    QTest::keyClick(builder->Level, Qt::Key_Down);
    EXPECT_EQ(Std(builder->ArabicLevelNotes->toolTip()), "يفكك الكل إلى أجزائه");

    // "قيم" pressed by the keyboard; the result is read out with its caption.
    builder->Command4->setFocus(Qt::TabFocusReason);
    QTest::keyClick(builder->Command4, Qt::Key_Space);
    ASSERT_FALSE(builder->Valuation->text().isEmpty());
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(builder->Valuation);
    EXPECT_EQ(Std(result->text(QAccessible::Name)), "نتيجة القياس");
    EXPECT_EQ(result->text(QAccessible::Description), builder->Valuation->text());
}

namespace {

// The right ends of the lines of text drawn in a widget: for each band of
// rows holding ink, the rightmost and leftmost inked column.
struct Line {
    int left, right, rows;
};
std::vector<Line> InkedLines(const QImage& image, const QColor& paper)
{
    std::vector<Line> lines;
    bool inLine = false;
    // Dots below or above the letters can make a band of their own; bands
    // of a few rows are not lines.
    auto dropDots = [&lines, &image] {
        if (!lines.empty() && lines.back().rows < 6 * image.devicePixelRatio())
            lines.pop_back();
    };
    for (int y = 0; y < image.height(); ++y) {
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - paper.red()) + qAbs(c.green() - paper.green()) + qAbs(c.blue() - paper.blue()) > 200) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
        if (right < 0) {
            if (inLine)
                dropDots();
            inLine = false;
            continue;
        }
        if (!inLine)
            lines.push_back({left, right, 1});
        else
            lines.back() = {qMin(lines.back().left, left), qMax(lines.back().right, right), lines.back().rows + 1};
        inLine = true;
    }
    if (inLine)
        dropDots();
    return lines;
}

}  // namespace

// Multi-line Arabic texts start at the right: every line of the main
// menu's help text and of the builder's result ends near the right edge,
// while their left ends are ragged.
TEST_F(KeyboardTest, MultiLineTextsAreAlignedToTheRight)
{
    MainScreen* m = Menu();
    m->Image1[1]->setFocus(Qt::TabFocusReason);
    const QImage help = m->Label1->grab().toImage();
    // Grabs are in device pixels: at a scale of 2 every distance doubles.
    const qreal dpr = help.devicePixelRatio();
    std::vector<Line> lines = InkedLines(help, QColor(255, 255, 192));
    ASSERT_GE(lines.size(), 4u);
    int leftmost = help.width(), rightmost = 0;
    for (const Line& line : lines) {
        EXPECT_GE(line.right, help.width() - (m->Label1->margin() + 12) * dpr) << line.left << ".." << line.right;
        leftmost = qMin(leftmost, line.left);
        rightmost = qMax(rightmost, line.left);
    }
    EXPECT_GT(rightmost - leftmost, 20 * dpr);  // ragged on the left

    auto* builder = static_cast<Rubricon*>(OpenActive("Rubricon"));
    builder->Valuation->setText(QStringLiteral("قم بمراجعة افعال مستويات بلوم من القائمة الجانبية ثم اختر فعلا من "
                                               "افعال المستوي المطلوب"));
    const QImage result = builder->Valuation->grab().toImage();
    lines = InkedLines(result, result.pixelColor(2, 2));
    ASSERT_GE(lines.size(), 2u);
    for (const Line& line : lines)
        EXPECT_GE(line.right, result.width() - (builder->Valuation->margin() + 12) * dpr);

    // The multi-line text boxes: the new standard's text and the review's
    // outline, each with a long line that wraps and a short one.
    const QString text = QStringLiteral("يقرأ الطالب الأعداد المكونة من أربعة أرقام ويكتبها بالأرقام والحروف مستعينا "
                                        "بالقيمة المنزلية لكل رقم\nيقرأ");
    for (const char* name : {"StandardAdd", "SelectedStandards"}) {
        SCOPED_TRACE(name);
        QWidget* w = OpenActive(name);
        auto* box = w->findChild<QPlainTextEdit*>(name == std::string("StandardAdd") ? "Standard" : "Standards");
        box->setPlainText(text);
        // No text cursor in the picture: the focus is elsewhere.
        w->findChild<QWidget*>("Image1_0")->setFocus(Qt::TabFocusReason);
        QTest::qWait(0);
        const QImage shown = box->viewport()->grab().toImage();
        lines = InkedLines(shown, shown.pixelColor(shown.width() / 2, shown.height() - 2));
        ASSERT_GE(lines.size(), 3u);
        int left = shown.width();
        for (const Line& line : lines) {
            EXPECT_GE(line.right, shown.width() - 14 * dpr) << line.left << ".." << line.right;
            left = qMin(left, line.left);
        }
        EXPECT_GT(lines.back().left, left + 100 * dpr);  // the short line starts at the right
    }
}

namespace {

// Runs an action that shows a real (modal) box, inspects the box while it
// is up and closes it with the keyboard.
void WithRealBox(const std::function<void()>& action, const std::function<void(QDialog*)>& inspect)
{
    Prompter::Install(nullptr);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        box->adjustSize();
        QTest::qWait(0);
        inspect(box);
        QTest::keyClick(box, Qt::Key_Escape);
        if (box->isVisible())
            box->reject();
    });
    action();
    Prompter::Install(nullptr);
    EXPECT_TRUE(seen);
}

struct BoxLook {
    int width = 0;
    QImage button;
};

void CheckBox(QDialog* box, BoxLook* look)
{
    EXPECT_EQ(box->windowTitle(), ProgramTitle());
    // Wide enough for a window manager to show the whole title beside its
    // frame buttons.
    QFont bold = box->font();
    bold.setBold(true);
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(ProgramTitle()) + 150);
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(Std(button->text()));
        EXPECT_TRUE(button->icon().isNull());
        // The caption and room on both sides of it.
        const QRect ink = button->fontMetrics().boundingRect(button->text());
        EXPECT_GE(button->width(), ink.width() + 24);
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
    look->width = box->width();
    look->button = buttons.first()->grab().toImage();
}

}  // namespace

// The message boxes of every window look the same (the builder's own button
// style does not reach them), show their whole captions, and are wide
// enough for the program's title; the unit-name question fits a long name.
TEST_F(KeyboardTest, RealBoxesShowTheirTitleAndCaptionsWholeInOneLook)
{
    BoxLook fromMenu, fromBuilder, fromCatalogue;
    MainScreen* m = Menu();
    WithRealBox([&] { QTest::keyClick(m->Image1[3], Qt::Key_Return); },
                [&](QDialog* box) { CheckBox(box, &fromMenu); });

    auto* builder = static_cast<Rubricon*>(OpenActive("Rubricon"));
    WithRealBox([&] { builder->Command1->click(); }, [&](QDialog* box) {
        EXPECT_EQ(box->parentWidget(), builder);
        CheckBox(box, &fromBuilder);
    });
    EXPECT_FALSE(fromMenu.button.isNull());
    EXPECT_EQ(fromBuilder.button, fromMenu.button);
    EXPECT_EQ(fromBuilder.width, fromMenu.width);

    // The catalogue paints its lists in its own colours; its boxes keep the
    // one look, and a short message gets the same width as a long one.
    BoxLook fromCatalogueMessage;
    auto* catalogue = static_cast<TotalStandards*>(OpenActive("TotalStandards"));
    WithRealBox([&] { catalogue->Image1[2]->PressByKeyboard(); },
                [&](QDialog* box) { CheckBox(box, &fromCatalogueMessage); });
    EXPECT_EQ(fromCatalogueMessage.button, fromMenu.button);
    EXPECT_EQ(fromCatalogueMessage.width, fromMenu.width);

    // The unit-name question, with its two buttons.
    const QString longName = QStringLiteral("الوحدة الثالثة: الكائنات الحية وبيئاتها والتكيف مع الظروف المختلفة");
    WithRealBox([&] { catalogue->Image1[3]->PressByKeyboard(); }, [&](QDialog* box) {
        CheckBox(box, &fromCatalogue);
        auto* field = box->findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(longName) + 10);
        EXPECT_GE(box->width(), 420);
        QStringList captions;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            captions << b->text();
        captions.sort();
        EXPECT_EQ(captions, QStringList({"إلغاء", "موافق"}));
    });
    EXPECT_TRUE(MyDefs::ActiveUnitName.isEmpty());
}

// A message whose second line is a path keeps the path's own order: the
// line is shown left to right inside the right-aligned box, and the text
// the teacher is given is the message itself.
TEST_F(KeyboardTest, TheExportMessageShowsThePathOnALineOfItsOwn)
{
    MyDefs::ActiveUnitName = QStringLiteral("الوحدة");
    QTemporaryDir folder;
    const QString path = folder.filePath("Standards.xls");
    SetExportFilePath(path);
    MainScreen* m = Menu();
    WithRealBox([&] { QTest::keyClick(m->Image1[3], Qt::Key_Space); }, [&](QDialog* box) {
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_TRUE(label);
        const QStringList lines = label->text().split('\n');
        // The old file first, then the workbook and the PDF beside it.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(Std(lines[0]), "تصدير الي ملف اكسل");
        EXPECT_EQ(lines[1], QChar(0x200E) + QDir::toNativeSeparators(path));
        EXPECT_TRUE(label->alignment() & Qt::AlignAbsolute);
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        EXPECT_GE(box->width(), label->fontMetrics().horizontalAdvance(path));
    });
    SetExportFilePath(QString());
}
