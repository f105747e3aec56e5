// The main menu: its help texts, its exit, and the windows it opens.
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "kit/HotSpot.h"
#include "program/MainScreen.h"
#include "kit/OpenWindows.h"
#include "store/StoreError.h"
#include "support/Fixtures.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

// The pieces of each help text, joined with nothing in between.
const std::vector<std::vector<std::u16string>> kHelpPieces = {
    {u"في هذه الشاشة يمكنك اختيار معايير الاداء والمحتوي لوحدتك حيث سيقوم البرنامج بسؤالك عن اسم الوحدة ويطلب منك بعد ذلك تحديد ", u" المعايير المطلوبة وكذلك مؤشرات القياس ومن خلال هذه الشاشة يمكنك اضافة المعايير التي تتطلبها وحدتك ", u" ويمكنك اضافة معايير او مؤشرات اخري كما ترغب"},
    {u"في هذه الشاشة يمكنك قياس المعايير المطلوب قياسها وكذلك اضافة او حذف اي مؤشرات قياس كما يمكنك تعديل مستويات القياس الخاصة ", u" بكل مؤشر بالاضافة الي انه يمكنك ايضا قياس مستويات الافعال التي تقوم بادراجها ومن كونها تتبع لتصنيف بلوم", u" ام لا ويمكن اختيار افعال اخري حيث يعطيك البرنامج العديد من الافعال الاخري التي يمكنك اضافتها"},
    {u"بعد تحديد معايير وحدتك ومؤشرات القياس الخاصة بها يمكنك بعد ذلك نسخ كل ماقمت بعمله لادراجه بعد ذلك ", u" في خطة الوحدة الخاصة بك"},
    {u"يمكن هنا تصدير كل ماقمت بعمله الي ملف اكسل ليصبح اداة قياس لك يمكن استخدامها للتحقق من مؤشرات القياس"},
    {u"للخروج من البرنامج"},
};

// Gives the centre in the widget's own coordinates, since rect() starts at the origin; QTest mouse
// calls and SendMove take positions local to the widget they target.
QPoint CenterOf(QWidget* w)
{
    return w->rect().center();
}

// Each test starts from a new main menu that is already shown and active. The constructor runs the
// callable it is given as the opening step: in the last test a throw from it escapes the
// constructor.
class MainScreenTest : public WindowTest {
protected:
    void SetUp() override
    {
        menu = std::make_unique<MainScreen>([] {});
        ShowActive(menu.get());
    }
    void TearDown() override
    {
        // The menu is destroyed before the end-program action is cleared and before the base
        // teardown. Clearing the action matters because ExitEndsTheProgramAtOnce installs a lambda
        // holding a reference to a local counter of that test.
        menu.reset();
        OpenWindows::SetEndProgramAction({});
        WindowTest::TearDown();
    }
    std::unique_ptr<MainScreen> menu;
};

}  // namespace

TEST_F(MainScreenTest, ControlsAndStartingState)
{
    EXPECT_EQ(menu->objectName(), "MainScreen");
    EXPECT_EQ(menu->size(), QSize(799, 600));
    // Image1 holds the five hot spots in kHelpPieces order, and the fifth is the exit.
    EXPECT_EQ(menu->Image1.size(), 5);
    EXPECT_EQ(menu->Label1, menu->findChild<QLabel*>("Label1"));
    EXPECT_EQ(menu->Label1->geometry(), QRect(37, 134, 437, 339));
    EXPECT_EQ(menu->Label1->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_TRUE(menu->Label1->alignment() & Qt::AlignRight);
    EXPECT_TRUE(menu->Label1->wordWrap());
    EXPECT_TRUE(menu->Label1->text().isEmpty());
    EXPECT_FALSE(menu->Standards->isVisible());
    EXPECT_TRUE(menu->Standards->toPlainText().isEmpty());
    // Starts at -1, before any hot spot has been entered, while Label1 is still empty.
    EXPECT_EQ(menu->CurrentHotSpot, -1);
    const QRect expected[] = {{490, 167, 280, 68}, {490, 235, 280, 68}, {490, 304, 280, 68},
                              {490, 371, 280, 68}, {45, 495, 280, 70}};
    // Four 68-pixel spots are stacked on the right, and the fifth, at the lower left, is the exit.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->Image1[i]->geometry(), expected[i]) << i;
        EXPECT_EQ(menu->Image1[i]->objectName(), QString("Image1_%1").arg(i));
    }
}

TEST_F(MainScreenTest, HelpTextsAreExactAndStay)
{
    // Where one piece ends with a blank and the next starts with one, the join leaves two blanks.
    // Text 0 has two such joins and texts 1 and 2 have one each, so the counts show the pieces are
    // joined as they stand, neither trimmed nor spaced.
    const int doubleSpaces[] = {2, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
        QString expected;
        for (const std::u16string& piece : kHelpPieces[i])
            expected += QString::fromStdU16String(piece);
        // A move with no button down over a hot spot is enough to show its text.
        SendMove(menu->Image1[i], CenterOf(menu->Image1[i]), Qt::NoButton);
        EXPECT_EQ(menu->Label1->text(), expected) << i;
        EXPECT_EQ(menu->Label1->text().count("  "), doubleSpaces[i]) << i;
    }
    // Any button state writes the text; leaving for the bare window keeps it.
    SendMove(menu->Image1[0], QPoint(3, 3), Qt::LeftButton | Qt::RightButton);
    const QString zero = menu->Label1->text();
    // HelpText(0) is the same text the first loop built from the pieces of text 0.
    EXPECT_EQ(zero, MainScreen::HelpText(0));
    // The point (400, 80) lies above every hot spot, on the menu itself.
    SendMove(menu.get(), QPoint(400, 80), Qt::NoButton);
    EXPECT_EQ(menu->Label1->text(), zero);
    // A press on hot spot 2 does not bring up that spot's text, so text 0 stays.
    QTest::mousePress(menu->Image1[2], Qt::LeftButton, {}, CenterOf(menu->Image1[2]));
    EXPECT_EQ(menu->Label1->text(), zero);
    QTest::mouseRelease(menu->Image1[2], Qt::RightButton, {}, CenterOf(menu->Image1[2]));
}

TEST_F(MainScreenTest, ExitEndsTheProgramAtOnce)
{
    int ended = 0;
    // The counter replaces the real end action so ending can be counted. TotalStandards is opened
    // first, so the exit is shown to end the program even with another window open.
    OpenWindows::SetEndProgramAction([&] { ++ended; });
    OpenWindows::Show<TotalStandards>();
    QTest::mouseClick(menu->Image1[4], Qt::LeftButton, {}, CenterOf(menu->Image1[4]));
    // This is checked right after the click with no event processing in between, so the action ran
    // within the click itself.
    EXPECT_EQ(ended, 1);
    // A right click is not a click.
    QTest::mouseClick(menu->Image1[4], Qt::RightButton, {}, CenterOf(menu->Image1[4]));
    EXPECT_EQ(ended, 1);
}

TEST_F(MainScreenTest, EachWorkingWindowExistsOnce)
{
    QTest::mouseClick(menu->Image1[0], Qt::LeftButton, {}, CenterOf(menu->Image1[0]));
    // Find looks the window up by its object name. Holding it in a QPointer lets later steps tell
    // whether it was deleted.
    QPointer<QWidget> first = OpenWindows::Find("TotalStandards");
    ASSERT_TRUE(first);
    // A freshly made window would not carry this mark, so finding it again after the second click
    // shows the same object was reused.
    first->setProperty("marker", 7);
    ShowActive(menu.get());
    QTest::mouseClick(menu->Image1[0], Qt::LeftButton, {}, CenterOf(menu->Image1[0]));
    EXPECT_EQ(OpenWindows::Find("TotalStandards"), first.data());
    EXPECT_EQ(first->property("marker").toInt(), 7);
    EXPECT_TRUE(first->isVisible());

    // A minimised window comes back as it was.
    first->showMinimized();
    ASSERT_TRUE(first->isMinimized());
    ShowActive(menu.get());
    QTest::mouseClick(menu->Image1[0], Qt::LeftButton, {}, CenterOf(menu->Image1[0]));
    EXPECT_EQ(OpenWindows::Find("TotalStandards"), first.data());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(first->isVisible());

    // A window closed with its own exit is loaded afresh next time.
    QTest::mouseClick(menu->Image1[2], Qt::LeftButton, {}, CenterOf(menu->Image1[2]));
    QPointer<QWidget> review = OpenWindows::Find("SelectedStandards");
    ASSERT_TRUE(review);
    // The review window's own exit is its hot spot named Image1_1.
    auto* exit = review->findChild<HotSpot*>("Image1_1");
    QTest::mouseClick(exit, Qt::LeftButton, {}, CenterOf(exit));
    // qWait(0) lets the exit's queued work run. Sending DeferredDelete events then carries out any
    // deleteLater, so a null QPointer proves the window was destroyed rather than hidden.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(review);
    QTest::mouseClick(menu->Image1[2], Qt::LeftButton, {}, CenterOf(menu->Image1[2]));
    EXPECT_TRUE(OpenWindows::Find("SelectedStandards"));
    EXPECT_TRUE(OpenWindows::Find("SelectedStandards")->isVisible());
}

TEST(MainScreenStart, AFailedOpeningStopsTheLoad)
{
    // A StoreError thrown by the opening callable escapes the constructor, so no menu is built
    // when the load fails.
    EXPECT_THROW(MainScreen([] { throw StoreError("no database"); }), StoreError);
}
