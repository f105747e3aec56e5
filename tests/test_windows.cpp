// Activation: a window refreshes when it is shown and when the teacher comes
// to it from another window of the program, and only then.
#include "kit/ProgramWindow.h"
#include "support/Fixtures.h"

#include <QTest>

namespace {

class Counting : public ProgramWindow {
public:
    explicit Counting(const char* name) : ProgramWindow(name, name) {}
    int refreshes = 0;

protected:
    void formActivate() override { ++refreshes; }
};

}  // namespace

TEST(Activation, RefreshesOnlyWhenComingFromAnotherWindowOfTheProgram)
{
    Counting a("A"), b("B");
    ShowActive(&a);
    EXPECT_EQ(a.refreshes, 1);

    ActivateAway(&b, &a);
    EXPECT_EQ(a.refreshes, 2);
    EXPECT_EQ(b.refreshes, 1);

    // A message box, or another application: not a window of the program.
    QWidget box;
    box.resize(200, 100);
    ActivateAway(&box, &a);
    EXPECT_EQ(a.refreshes, 2);

    // A window of the program that was closed and destroyed in between.
    {
        Counting c("C");
        ShowActive(&c);
    }
    ShowActive(&a);
    EXPECT_EQ(a.refreshes, 3);
}

TEST(Activation, WindowsAreFixedSizeAndRightToLeft)
{
    Counting a("A");
    EXPECT_EQ(a.size(), QSize(799, 600));
    EXPECT_EQ(a.minimumSize(), a.maximumSize());
    EXPECT_EQ(a.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(a.objectName(), "A");
}
