// The painted buttons: hover and pressed looks under the pointer, on the main
// menu and on the other picture windows, and pictures that agree with them.
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "windows/scales/StandardScale.h"
#include "kit/HotSpot.h"
#include "program/MainScreen.h"
#include "kit/PictureClip.h"
#include "kit/PicturePainter.h"
#include "kit/PictureWindow.h"
#include "kit/OpenWindows.h"
#include "support/Controls.h"
#include "support/Fixtures.h"

#include <QTest>

namespace {

// A picture window with the catalogue's four buttons and no actions: the
// shared rules of every picture window but the main menu.
class Probe : public PictureWindow {
public:
    Probe() : PictureWindow("Probe", "Probe", TotalStandards::Layout()) {}
    int clicks = 0;

protected:
    void image1Click(int) override { ++clicks; }
};

QString Looks(PictureWindow* w)
{
    QString s;
    for (int i = 0; i < w->Image1.size(); ++i)
        s += QLatin1Char(LookOf(w, i));
    return s;
}

// One step of a pointer sequence: "m<i><buttons>" move over hot-spot i with
// that button state (0..7), "p<i>L|R" press, "r<i>L|R" release, "b" move over
// the bare window.
void Play(PictureWindow* w, const QString& steps)
{
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        if (step == "b") {
            SendMove(w, QPoint(400, 30), Qt::NoButton);
            continue;
        }
        HotSpot* spot = w->Image1[step.at(1).digitValue()];
        const QPoint at = spot->rect().center();
        if (step.at(0) == 'm') {
            SendMove(spot, at, Qt::MouseButtons(step.at(2).digitValue()));
        } else {
            const Qt::MouseButton button = step.at(2) == 'L' ? Qt::LeftButton : Qt::RightButton;
            if (step.at(0) == 'p')
                QTest::mousePress(spot, button, {}, at);
            else
                QTest::mouseRelease(spot, button, {}, at);
        }
    }
}

struct Case {
    const char* steps;
    const char* looks;
    int current;  // the main menu's CurrentHotSpot afterwards
};

}  // namespace

TEST(HotSpots, TwipsToPixelsRoundsToNearest)
{
    const std::pair<int, int> cases[] = {{7350, 490}, {2505, 167}, {1050, 70}, {7, 0}, {8, 1},
                                         {22, 1},     {23, 2},     {-8, -1},   {0, 0}};
    for (const auto& [twips, pixels] : cases)
        EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
}

TEST(HotSpots, RulesOfTheWorkingWindows)
{
    const Case cases[] = {
        {"m00", "HNNN", 0},
        {"m00 m00", "HNNN", 0},
        {"p0L", "PNNN", 0},
        {"p0L m01", "PNNN", 0},
        {"p0R", "PNNN", 0},
        {"p0R m02", "HNNN", 0},
        {"m04", "HNNN", 0},
        {"m03", "HNNN", 0},
        {"p0L r0L m00", "HNNN", 0},
        {"m00 m10 m30", "HHNH", 0},  // no other hot-spot is touched
        {"m00 m11", "HPNN", 0},
        {"m00 m20 b", "NNNN", 0},
        {"b", "NNNN", 0},
    };
    for (const Case& c : cases) {
        Probe w;
        ShowActive(&w);
        Play(&w, c.steps);
        EXPECT_EQ(Looks(&w), QString(c.looks)) << c.steps;
    }
}

TEST(HotSpots, RulesOfTheMainMenu)
{
    TestDatabase db;
    ScriptedPrompter prompter;
    OpenWindows::SetEndProgramAction([] {});
    const Case cases[] = {
        {"m00", "HNNNN", 0},
        {"m00 m00", "HNNNN", 0},
        {"p0L", "PNNNN", -1},
        {"m00 p0L r0L", "NNNNN", -1},             // the click's window opened: normal again
        {"m00 p0L r0L m00", "HNNNN", 0},          // and the next move lights it
        {"m00 p0L m01 r0L m00", "HNNNN", 0},      // the held move forgot the hot-spot
        {"m00 p0L r0L b m00", "HNNNN", 0},
        {"m00 m10", "NHNNN", 1},
        {"m00 m11", "HPNNN", -1},
        {"p2R m22", "NNHNN", 2},
        {"m03", "HNNNN", 0},
        {"m10 m30 b", "NNNNN", -1},
        {"p4L m41 r4L", "NNNNN", -1},
        {"p3L r3L", "NNNNN", -1},                 // the export's message was shown
    };
    for (const Case& c : cases) {
        MainScreen w([] {});
        ShowActive(&w);
        Play(&w, c.steps);
        EXPECT_EQ(Looks(&w), QString(c.looks)) << c.steps;
        EXPECT_EQ(w.CurrentHotSpot, c.current) << c.steps;
    }
    OpenWindows::SetEndProgramAction({});
    OpenWindows::DestroyAll();
}

TEST(HotSpots, TheMainMenuCutsTheHoverLookOncePerEntry)
{
    TestDatabase db;
    MainScreen menu([] {});
    ShowActive(&menu);
    Play(&menu, "m00");
    const qint64 first = menu.Image1[0]->Picture().cacheKey();
    Play(&menu, "m00 m00");
    EXPECT_EQ(menu.Image1[0]->Picture().cacheKey(), first);

    // Elsewhere the same piece is put in again on every move.
    Probe probe;
    ShowActive(&probe);
    Play(&probe, "m00");
    const qint64 again = probe.Image1[0]->Picture().cacheKey();
    Play(&probe, "m00");
    EXPECT_NE(probe.Image1[0]->Picture().cacheKey(), again);
    EXPECT_EQ(LookOf(&probe, 0), 'H');
}

TEST(HotSpots, AClickIsALeftPressAndReleaseOnTheHotSpot)
{
    Probe w;
    ShowActive(&w);
    QTest::mouseClick(w.Image1[1], Qt::LeftButton, {}, w.Image1[1]->rect().center());
    EXPECT_EQ(w.clicks, 1);
    QTest::mouseClick(w.Image1[1], Qt::RightButton, {}, w.Image1[1]->rect().center());
    EXPECT_EQ(w.clicks, 1);
    // Pressed here, released elsewhere: no click; the look stays pressed.
    QTest::mousePress(w.Image1[1], Qt::LeftButton, {}, w.Image1[1]->rect().center());
    QTest::mouseRelease(w.Image1[1], Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(LookOf(&w, 1), 'P');
}

TEST(HotSpots, PicturesAgreeWithTheHotSpots)
{
    const std::pair<const char*, PictureLayout> layouts[] = {
        {"MainScreen", MainScreen::Layout()},         {"TotalStandards", TotalStandards::Layout()},
        {"StandardAdd", StandardAdd::Layout()},       {"StandardScale", StandardScale::Layout()},
        {"SelectedStandards", SelectedStandards::Layout()},
    };
    for (const auto& [name, layout] : layouts) {
        const QImage normal = PaintPicture(layout, Look::Normal);
        const QImage hover = PaintPicture(layout, Look::Hover);
        const QImage pressed = PaintPicture(layout, Look::Pressed);
        ASSERT_EQ(normal.size(), QSize(800, 600)) << name;
        // The windows keep each button's other looks as pictures of the
        // button: the same pixels as in the whole pictures.
        QImage backdrop(normal.size(), normal.format());
        PaintBackdrop(backdrop, layout);
        const QVector<QImage> hoverButtons = PaintButtonLooks(layout, backdrop, Look::Hover);
        const QVector<QImage> pressedButtons = PaintButtonLooks(layout, backdrop, Look::Pressed);
        ASSERT_EQ(hoverButtons.size(), layout.buttons.size());
        for (int i = 0; i < layout.buttons.size(); ++i) {
            const QRect r = TwipsToPixels(layout.buttons.at(i).twips);
            EXPECT_EQ(hoverButtons.at(i), hover.copy(r)) << name << " " << i;
            EXPECT_EQ(pressedButtons.at(i), pressed.copy(r)) << name << " " << i;
        }
        QRegion buttons;
        for (const PaintedButton& button : layout.buttons) {
            const QRect r = TwipsToPixels(button.twips);
            EXPECT_TRUE(QRect(0, 0, 800, 600).contains(r)) << name;
            buttons += r;
            // Every button shows three different looks.
            EXPECT_NE(normal.copy(r), hover.copy(r)) << name;
            EXPECT_NE(hover.copy(r), pressed.copy(r)) << name;
            EXPECT_NE(normal.copy(r), pressed.copy(r)) << name;
        }
        // Outside the buttons the three pictures are the same.
        int differing = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (!buttons.contains(QPoint(x, y)) &&
                    (normal.pixel(x, y) != hover.pixel(x, y) || normal.pixel(x, y) != pressed.pixel(x, y)))
                    ++differing;
        EXPECT_EQ(differing, 0) << name;
    }
}
