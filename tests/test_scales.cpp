// The scale window: grades saved one at a time, the checks before a save,
// and closing without saving.
#include "windows/scales/StandardScale.h"
#include "kit/Appearance.h"
#include "kit/HotSpot.h"
#include "kit/OpenWindows.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// Fixture for the scale window: each test opens it, types into its three boxes, clicks its hot
// spots and then compares the boxes, the prompter's messages and the ScaleGrades rows.
class ScaleTest : public WindowTest {
protected:
    // Shows the window through OpenWindows and makes it active, so that focus checks and hot-spot
    // clicks land on it.
    StandardScale* Open()
    {
        auto* window = OpenWindows::Show<StandardScale>();
        ShowActive(window);
        return window;
    }
    // Fills the name, grade and value boxes with Retype, one box after another.
    static void Fill(StandardScale* w, const QString& name, const QString& grade, const QString& value)
    {
        Retype(w->ScaleName, name);
        Retype(w->ScaleGrade, grade);
        Retype(w->ScaleValue, value);
    }
    static QStringList Texts(StandardScale* w)
    {
        return {w->ScaleName->text(), w->ScaleGrade->text(), w->ScaleValue->text()};
    }
    // Ordered by rowid, so the rows come back in the order the saves made them.
    QList<QStringList> Stored() const
    {
        return db.Rows("SELECT ScaleName, ScaleGrade, ScaleValue FROM ScaleGrades ORDER BY rowid");
    }
};

// After a save only grade and value are emptied, so further grades of the same scale reuse the
// name left in its box; three saves give three rows but one ScaleGrouped entry.
TEST_F(ScaleTest, GradesOfOneScaleNeedTheNameTypedOnce)
{
    StandardScale* w = Open();
    Fill(w, QStringLiteral("ثلاثي"), "1", QStringLiteral("ضعيف"));
    ClickHotSpot(w, 0);
    EXPECT_EQ(Texts(w), QStringList({QStringLiteral("ثلاثي"), "", ""}));
    // The pairs hold UTF-8 literals, so the value goes through QString::fromUtf8 before it is
    // typed.
    for (const auto& [grade, value] : {std::pair{"2", "متوسط"}, std::pair{"3", "ممتاز"}}) {
        Retype(w->ScaleGrade, grade);
        Retype(w->ScaleValue, QString::fromUtf8(value));
        ClickHotSpot(w, 0);
    }
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(Stored(), QList<QStringList>({{"ثلاثي", "1", "ضعيف"}, {"ثلاثي", "2", "متوسط"}, {"ثلاثي", "3", "ممتاز"}}));
    // The builder is offered the scale once.
    EXPECT_EQ(db.Rows("SELECT ScaleName FROM ScaleGrouped"), QList<QStringList>({{"ثلاثي"}}));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ScaleTest, TextsAreStoredExactlyAsTyped)
{
    StandardScale* w = Open();
    // Blanks only are a name; quotes and outer blanks are kept.
    Fill(w, "   ", " 1 ", QStringLiteral("'جيد' جداً "));
    ClickHotSpot(w, 0);
    // This differs from the first row only by the blanks around the grade, and it is stored as a
    // second row.
    Fill(w, "   ", "1", QStringLiteral("'جيد' جداً "));
    ClickHotSpot(w, 0);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(Stored(), QList<QStringList>({{"   ", " 1 ", "'جيد' جداً "}, {"   ", "1", "'جيد' جداً "}}));
}

TEST_F(ScaleTest, OnlyTheFirstMissingTextIsReportedAndNothingIsStored)
{
    struct Case {
        QString name, grade, value, message;
    };
    // The boxes are checked in the order name, grade, value; only the first empty one is reported,
    // and every box keeps what was typed.
    const Case cases[] = {
        {"", "", "", kNoScaleName},
        {"", "1", QStringLiteral("ضعيف"), kNoScaleName},
        {QStringLiteral("ثلاثي"), "", "", kNoScaleGrade},
        {QStringLiteral("ثلاثي"), "", QStringLiteral("ضعيف"), kNoScaleGrade},
        {QStringLiteral("ثلاثي"), "1", "", kNoScaleValue},
    };
    StandardScale* w = Open();
    for (const Case& c : cases) {
        // Cleared on each pass, so the list holds just this case's message.
        prompter.messages.clear();
        Fill(w, c.name, c.grade, c.value);
        ClickHotSpot(w, 0);
        EXPECT_EQ(prompter.messages, QStringList({c.message})) << c.name.toStdString() << "|" << c.grade.toStdString();
        EXPECT_EQ(Texts(w), QStringList({c.name, c.grade, c.value}));
    }
    EXPECT_EQ(db.Count("ScaleGrades"), 0);
}

// The first save empties the grade box, so the second click finds no grade, reports kNoScaleGrade
// and stores no second row.
TEST_F(ScaleTest, SavingAgainWithoutTypingAsksForTheGrade)
{
    StandardScale* w = Open();
    Fill(w, QStringLiteral("خماسي"), "5", QStringLiteral("ممتاز"));
    ClickHotSpot(w, 0);
    ClickHotSpot(w, 0);
    EXPECT_EQ(prompter.messages, QStringList({kNoScaleGrade}));
    EXPECT_EQ(db.Count("ScaleGrades"), 1);
}

TEST_F(ScaleTest, AFailedSaveKeepsTheTexts)
{
    // The trigger aborts every insert; the one message shown has to carry the database's error
    // text.
    db.Exec("CREATE TRIGGER Refuse BEFORE INSERT ON ScaleGrades BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    StandardScale* w = Open();
    Fill(w, QStringLiteral("ثلاثي"), "1", QStringLiteral("ضعيف"));
    ClickHotSpot(w, 0);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains("disk is full"));
    EXPECT_EQ(Texts(w), QStringList({QStringLiteral("ثلاثي"), "1", QStringLiteral("ضعيف")}));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ScaleTest, ClosingDiscardsWhatWasTyped)
{
    // A QPointer turns null once the window is deleted, which shows whether closing destroyed it.
    QPointer<StandardScale> w = Open();
    Fill(w, QStringLiteral("ثلاثي"), "1", QStringLiteral("ضعيف"));
    ClickHotSpot(w, 1);
    // The deletion happens only once the posted DeferredDelete events are delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(db.Count("ScaleGrades"), 0);
    // A newly opened window starts with empty boxes, so nothing typed before the close remains.
    EXPECT_EQ(Texts(Open()), QStringList({"", "", ""}));
}

TEST_F(ScaleTest, BoxesAndHotSpots)
{
    StandardScale* w = Open();
    const std::pair<QLineEdit*, QRect> boxes[] = {
        {w->ScaleName, QRect(70, 182, 438, 39)},
        {w->ScaleGrade, QRect(70, 273, 438, 39)},
        {w->ScaleValue, QRect(70, 373, 438, 39)},
    };
    for (const auto& [box, rect] : boxes) {
        EXPECT_EQ(box->geometry(), rect) << box->objectName().toStdString();
        EXPECT_TRUE(box->font().bold());
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 15.75);
    }
    // Tab runs from name to grade to value, and the name box has the focus when the window opens.
    EXPECT_EQ(w->ScaleName->nextInFocusChain(), w->ScaleGrade);
    EXPECT_EQ(w->ScaleGrade->nextInFocusChain(), w->ScaleValue);
    EXPECT_EQ(QApplication::focusWidget(), w->ScaleName);
    ASSERT_EQ(w->Image1.size(), 2);
    EXPECT_EQ(w->Image1[0]->geometry(), QRect(279, 490, 214, 79));
    EXPECT_EQ(w->Image1[1]->geometry(), QRect(55, 490, 214, 79));

    // The painted save button lights up under the pointer and goes dark
    // over the bare window.
    SendMove(w->Image1[0], QPoint(10, 10), Qt::NoButton);
    // The pointer over hot spot 0 shows its picture while hot spot 1 stays bare; moving elsewhere
    // over the window clears it again.
    EXPECT_TRUE(w->Image1[0]->HasPicture());
    EXPECT_FALSE(w->Image1[1]->HasPicture());
    SendMove(w, QPoint(400, 20), Qt::NoButton);
    EXPECT_FALSE(w->Image1[0]->HasPicture());
}

}  // namespace
