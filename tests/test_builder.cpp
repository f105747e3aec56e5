// The measurement-tool builder: units, standards and indicators with their
// scales, adding, updating and deleting indicators, Bloom's levels and the
// verb check.
#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/scales/StandardScale.h"
#include "kit/Appearance.h"
#include "kit/HotSpot.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "support/Fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A unit whose name holds quotes, with two standards of the catalogue, an
// indicator stored twice, and a row whose standard the catalogue lacks.
const QString kUnit = QStringLiteral("وحدة 'الكسور'");
// The other unit's only row uses standard 3 with the same indicator text as the first unit's row
// 3, so the tests can show that acting on one unit leaves the other alone.
const QString kOtherUnit = QStringLiteral("وحدة أخرى");
// The quotes appear doubled inside the SQL literals below, so the window must match the stored
// text with its single quotes.
const QString kS1 = QStringLiteral("يحلل الطالب 'المسائل' ويحلها");
const QString kS2 = QStringLiteral("يتعرف الأشكال الهندسية");
// In insert order, Standards rowids 1 and 3 are the two standards without a benchmark.
// UnitStandards rowids 1 to 6 follow the VALUES order, and the tests name rows by these numbers.
// The all-NULL verb, the vowelled verb and the Latin 'Define' exist for the verb check.
const char* const kFixture = R"(
INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 ('G5', 'رياضيات', 'الأعداد', 'يحلل الطالب ''المسائل'' ويحلها', NULL),
 ('G5', 'رياضيات', 'الأعداد', 'يحلل الطالب ''المسائل'' ويحلها', 'يحل مسألة'),
 ('G5', 'رياضيات', 'الهندسة', 'يتعرف الأشكال الهندسية', NULL),
 ('G5', 'رياضيات', 'الهندسة', 'يتعرف الأشكال الهندسية', 'يرسم مثلثا');
INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
 ('وحدة ''الكسور''', 1, 'يحل مسألة', NULL),
 ('وحدة ''الكسور''', 1, 'يشرح الحل', ' ثلاثي '),
 ('وحدة ''الكسور''', 3, 'يرسم مثلثا', 'خماسي'),
 ('وحدة ''الكسور''', 1, 'يحل مسألة', 'ثلاثي'),
 ('وحدة أخرى', 3, 'يرسم مثلثا', NULL),
 ('وحدة ''الكسور''', 99, 'يتيم', NULL);
INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES
 ('ثلاثي', '1', 'ضعيف'), ('ثلاثي', '2', 'جيد'), ('خماسي', '1', 'ضعيف');
INSERT INTO Levels (ArabicLevel) VALUES ('التذكر'), ('التحليل'), ('التطبيق'), ('الإبداع');
INSERT INTO Verbs (ArabicName, ArabicLevel, ArabicLevelNotes) VALUES
 (NULL, NULL, NULL),
 ('يذكر', 'التذكر', 'يسترجع المعلومات'),
 ('يعدد', 'التذكر', 'يسترجع المعلومات'),
 ('يحلل', 'التحليل', 'يفكك الكل إلى أجزائه'),
 ('يُطَبِّق', 'التطبيق', 'يستخدم ما تعلمه'),
 ('Define', 'التذكر', 'يسترجع المعلومات');
)";

// The fixture class uses db, prompter and the widget helpers (ChooseFromPopup, Retype, Entries,
// SelectedRow) that come from WindowTest.
class BuilderTest : public WindowTest {
protected:
    // The rows go in before any window opens, so the window's first fill already reads them.
    void SetUp() override { db.Exec(kFixture); }

    Rubricon* Open()
    {
        auto* window = OpenWindows::Show<Rubricon>();
        // The window is made active because several tests drive it with keys and focus.
        ShowActive(window);
        return window;
    }
    // The window with the unit and the first standard chosen.
    Rubricon* OpenAtFirstStandard()
    {
        Rubricon* w = Open();
        // The unit must be chosen first: the Standard box is filled only when a unit is chosen.
        ChooseFromPopup(w->UnitName, kUnit);
        ChooseFromPopup(w->Standard, kS1);
        return w;
    }
    // Command1 both adds and updates. With an indicator selected it rewrites that indicator's row;
    // with none selected it inserts a new row.
    static void Add(Rubricon* w) { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    static void Delete(Rubricon* w) { QTest::mouseClick(w->Command5, Qt::LeftButton); }
    QList<QStringList> Stored() const
    {
        // Ordering by rowid lets a test compare rows in insert order. A NULL scale comes back as
        // "<null>", as later checks show.
        return db.Rows("SELECT UnitName, Standard, BenchMark, Scale FROM UnitStandards ORDER BY rowid");
    }
};

TEST_F(BuilderTest, OpeningListsLevelsUnitsAndScales)
{
    Rubricon* w = Open();
    EXPECT_EQ(Entries(w->Level), QStringList({"التذكر", "التحليل", "التطبيق", "الإبداع"}));
    EXPECT_EQ(Entries(w->UnitName), QStringList({kUnit, kOtherUnit}));
    EXPECT_EQ(Entries(w->Meas), QStringList({"ثلاثي", "خماسي"}));
    // The object name is streamed into the failure message so the failing box can be identified.
    for (QComboBox* box : {w->Level, w->UnitName, w->Standard, w->Meas})
        EXPECT_EQ(box->currentText(), "") << box->objectName().toStdString();
    // Standards and indicators stay empty until a unit, and then a standard, is chosen.
    EXPECT_EQ(w->Standard->count(), 0);
    EXPECT_EQ(w->BenchMark->count(), 0);
    EXPECT_FALSE(w->EditingIndicator);
}

TEST_F(BuilderTest, ChoosingAUnitListsItsStandards)
{
    Rubricon* w = Open();
    ChooseFromPopup(w->UnitName, kUnit);
    // By name; a standard the catalogue lacks is an empty entry.
    EXPECT_EQ(Entries(w->Standard), QStringList({kS1, kS2, ""}));
    EXPECT_EQ(w->Standard->currentText(), "");
    EXPECT_EQ(MyDefs::BuilderUnitName, kUnit);
    ChooseFromPopup(w->Standard, kS1);
    w->BenchMark->setCurrentRow(1);

    // Typing a unit's name is not choosing it, nor is leaving the box.
    Retype(w->UnitName, kOtherUnit);
    // Enter and the focus change on the next line are both checked as not counting as a choice.
    QTest::keyClick(w->UnitName, Qt::Key_Return);
    w->Bench->setFocus();
    EXPECT_EQ(MyDefs::BuilderUnitName, kUnit);
    EXPECT_EQ(w->Standard->count(), 3);
    EXPECT_TRUE(w->EditingIndicator);

    // The arrow keys choose.
    QTest::keyClick(w->UnitName, Qt::Key_Down);
    EXPECT_EQ(w->UnitName->currentText(), kOtherUnit);
    EXPECT_EQ(MyDefs::BuilderUnitName, kOtherUnit);
    EXPECT_EQ(Entries(w->Standard), QStringList({kS2}));
    // The indicators of the standard chosen before stay, none selected.
    EXPECT_EQ(w->BenchMark->count(), 3);
    EXPECT_EQ(SelectedRow(w->BenchMark), -1);
    EXPECT_EQ(SelectedRow(w->Measures), -1);
    EXPECT_FALSE(w->EditingIndicator);

    // Choosing the unit shown again lists its standards again.
    Retype(w->Standard, QStringLiteral("نص مكتوب"));
    // Choosing the entry already shown still refills the standards and drops the text typed into
    // the Standard box.
    ChooseFromPopup(w->UnitName, kOtherUnit);
    EXPECT_EQ(Entries(w->Standard), QStringList({kS2}));
    EXPECT_EQ(w->Standard->currentText(), "");
}

TEST_F(BuilderTest, ChoosingAStandardListsItsIndicatorsWithTheirScales)
{
    // Standard 1 of the unit has rows 1, 2 and 4. Row 1's NULL scale shows as empty, and row 2's '
    // ثلاثي ' shows trimmed.
    Rubricon* w = OpenAtFirstStandard();
    // In stored order, the same text twice, each scale trimmed, none empty.
    EXPECT_EQ(Entries(w->BenchMark), QStringList({"يحل مسألة", "يشرح الحل", "يحل مسألة"}));
    EXPECT_EQ(Entries(w->Measures), QStringList({"", "ثلاثي", "ثلاثي"}));
    EXPECT_EQ(SelectedRow(w->BenchMark), -1);
    EXPECT_EQ(SelectedRow(w->Measures), -1);

    // The selection is made on purpose, so the test can show that changing the standard ends
    // editing.
    w->Measures->setCurrentRow(0);
    ChooseFromPopup(w->Standard, kS2);
    EXPECT_EQ(Entries(w->BenchMark), QStringList({"يرسم مثلثا"}));
    EXPECT_EQ(Entries(w->Measures), QStringList({"خماسي"}));
    EXPECT_FALSE(w->EditingIndicator);

    // A standard that is not in the catalogue lists nothing.
    Retype(w->Standard, QStringLiteral("ليس في الفهرس"));
    // The empty entry is standard 99, which the catalogue lacks, so both lists end up empty.
    ChooseFromPopup(w->Standard, "");
    EXPECT_EQ(w->BenchMark->count(), 0);
    EXPECT_EQ(w->Measures->count(), 0);
}

TEST_F(BuilderTest, SelectingAnIndicatorInEitherListSelectsBoth)
{
    Rubricon* w = OpenAtFirstStandard();
    struct Case {
        QListWidget* list;
        int row;
        QString bench, meas;
    };
    // Each case selects one row in one list and checks that the other list mirrors it, and that
    // Bench and Meas take that row's text and scale.
    const Case cases[] = {
        {w->BenchMark, 1, "يشرح الحل", "ثلاثي"},
        {w->Measures, 2, "يحل مسألة", "ثلاثي"},
        {w->Measures, 0, "يحل مسألة", ""},
        {w->BenchMark, 2, "يحل مسألة", "ثلاثي"},
    };
    for (const Case& c : cases) {
        c.list->setCurrentRow(c.row);
        EXPECT_EQ(SelectedRow(w->BenchMark), c.row);
        EXPECT_EQ(SelectedRow(w->Measures), c.row);
        EXPECT_EQ(w->Bench->text(), c.bench);
        EXPECT_EQ(w->Meas->currentText(), c.meas);
        EXPECT_TRUE(w->EditingIndicator);
    }

    // A click with the mouse.
    ChooseFromPopup(w->Standard, kS1);
    QListWidget* list = w->Measures;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(SelectedRow(w->BenchMark), 1);
    EXPECT_EQ(w->Bench->text(), "يشرح الحل");
    EXPECT_TRUE(w->EditingIndicator);

    // Taking the selection away leaves nothing selected and nothing edited.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(SelectedRow(w->Measures), -1);
    EXPECT_EQ(SelectedRow(w->BenchMark), -1);
    EXPECT_FALSE(w->EditingIndicator);
}

TEST_F(BuilderTest, AddingStoresAndListsANewIndicator)
{
    Rubricon* w = OpenAtFirstStandard();
    const auto before = Stored();
    // The scale is typed with blanks around it to show that it is stored untrimmed but listed
    // trimmed.
    Retype(w->Bench, QStringLiteral("يقارن بين الكسور"));
    Retype(w->Meas, QStringLiteral(" ثلاثي "));
    Add(w);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // Stored with the scale as typed, listed with it trimmed.
    auto expected = before;
    // The Standard column holds the catalogue rowid of the chosen standard, 1 here, not its text.
    expected << QStringList({kUnit, "1", "يقارن بين الكسور", " ثلاثي "});
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Entries(w->BenchMark).last(), "يقارن بين الكسور");
    EXPECT_EQ(Entries(w->Measures).last(), "ثلاثي");
    // A successful add empties both input fields for the next indicator.
    EXPECT_EQ(w->Bench->text(), "");
    EXPECT_EQ(w->Meas->currentText(), "");

    // Committed at once: another connection sees the row.
    {
        // A second connection to the same file would not see an uncommitted insert, so a count of
        // 7 (six fixture rows plus the new one) proves the write was committed.
        Sql::Connection peer(db.Path(), Sql::Connection::Mode::Existing);
        Sql::Rows count = peer.Run("SELECT COUNT(*) FROM UnitStandards");
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toInt(), expected.size());
    }

    // The same text again is a second row, listed twice; a scale chosen
    // from the list serves as well as a typed one.
    Retype(w->Bench, QStringLiteral("يقارن بين الكسور"));
    ChooseFromPopup(w->Meas, QStringLiteral("خماسي"));
    Add(w);
    // The text is bound as a parameter, so the Arabic text needs no quoting in SQL.
    EXPECT_EQ(db.Rows("SELECT Scale FROM UnitStandards WHERE BenchMark = ? ORDER BY rowid", {"يقارن بين الكسور"}),
              QList<QStringList>({{" ثلاثي "}, {"خماسي"}}));
    ChooseFromPopup(w->Standard, kS1);
    // Entries 0 to 2 are stored rows 1, 2 and 4. The two new rows follow them in rowid order.
    EXPECT_EQ(Entries(w->BenchMark).mid(3), QStringList({"يقارن بين الكسور", "يقارن بين الكسور"}));
    EXPECT_EQ(Entries(w->Measures).mid(3), QStringList({"ثلاثي", "خماسي"}));

    // A unit name typed, not chosen, is the unit the row goes to; the next
    // activation offers it.
    Retype(w->UnitName, QStringLiteral("وحدة جديدة"));
    Retype(w->Bench, QStringLiteral("يقيس"));
    Retype(w->Meas, QStringLiteral("ثلاثي"));
    Add(w);
    EXPECT_EQ(Stored().last(), QStringList({"وحدة جديدة", "1", "يقيس", "ثلاثي"}));
    // Activating another window and coming back refills the unit list, which now includes the new
    // unit. The typed text is kept.
    ActivateAway(OpenWindows::Show<StandardScale>(), w);
    EXPECT_EQ(Entries(w->UnitName), QStringList({kUnit, kOtherUnit, "وحدة جديدة"}));
    EXPECT_EQ(w->UnitName->currentText(), QStringLiteral("وحدة جديدة"));
}

TEST_F(BuilderTest, UpdatingStoresTheEditedTextAndScale)
{
    Rubricon* w = OpenAtFirstStandard();
    const int rows = db.Count("UnitStandards");
    // Entry 2 is stored row 4, which has the same text as row 1.
    w->BenchMark->setCurrentRow(2);  // the second copy of a duplicate
    Retype(w->Bench, QStringLiteral("يحل مسألتين"));
    ChooseFromPopup(w->Meas, QStringLiteral("خماسي"));
    Add(w);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // An update rewrites a row in place; the row count must not grow.
    EXPECT_EQ(db.Count("UnitStandards"), rows);
    // The selected copy's own row takes both; its twin stays as it was.
    EXPECT_EQ(Stored().at(0), QStringList({kUnit, "1", "يحل مسألة", "<null>"}));
    EXPECT_EQ(Stored().at(3), QStringList({kUnit, "1", "يحل مسألتين", "خماسي"}));
    EXPECT_EQ(Entries(w->BenchMark), QStringList({"يحل مسألة", "يشرح الحل", "يحل مسألتين"}));
    EXPECT_EQ(Entries(w->Measures), QStringList({"", "ثلاثي", "خماسي"}));
    // After an update, nothing stays selected, so the next press of Command1 adds instead of
    // updating.
    EXPECT_EQ(SelectedRow(w->BenchMark), -1);
    EXPECT_EQ(SelectedRow(w->Measures), -1);
    EXPECT_FALSE(w->EditingIndicator);
    EXPECT_EQ(w->Bench->text(), "");

    // Nothing selected any more: the next press adds.
    Retype(w->Bench, QStringLiteral("جديد"));
    Retype(w->Meas, QStringLiteral("ثلاثي"));
    Add(w);
    EXPECT_EQ(db.Count("UnitStandards"), rows + 1);
    EXPECT_EQ(w->BenchMark->count(), 4);

    // What the lists show is what is stored.
    ChooseFromPopup(w->Standard, kS1);
    EXPECT_EQ(Entries(w->BenchMark), QStringList({"يحل مسألة", "يشرح الحل", "يحل مسألتين", "جديد"}));
    EXPECT_EQ(Entries(w->Measures), QStringList({"", "ثلاثي", "خماسي", "ثلاثي"}));

    // An entry with no stored row behind it is stored anew.
    db.Exec("DELETE FROM UnitStandards WHERE BenchMark = 'يشرح الحل';");
    w->Measures->setCurrentRow(1);
    Retype(w->Meas, QStringLiteral("خماسي"));
    Add(w);
    EXPECT_EQ(Stored().last(), QStringList({kUnit, "1", "يشرح الحل", "خماسي"}));
    // The new scale replaces the old one at the same position in the list; no new entry is
    // appended.
    EXPECT_EQ(Entries(w->Measures).at(1), "خماسي");
}

TEST_F(BuilderTest, DeletingRemovesOneOfTwoDuplicates)
{
    Rubricon* w = OpenAtFirstStandard();
    // Entry 2 is stored row 4. Its twin, row 1, must survive the delete.
    w->BenchMark->setCurrentRow(2);
    w->Bench->setText(QStringLiteral("نص يكتبه المعلم"));
    Delete(w);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // The selected copy's own row goes; its twin stays.
    EXPECT_EQ(db.Rows("SELECT rowid, Scale FROM UnitStandards WHERE BenchMark = ?", {"يحل مسألة"}),
              QList<QStringList>({{"1", "<null>"}}));
    EXPECT_EQ(Entries(w->BenchMark), QStringList({"يحل مسألة", "يشرح الحل"}));
    EXPECT_EQ(Entries(w->Measures), QStringList({"", "ثلاثي"}));
    EXPECT_EQ(SelectedRow(w->BenchMark), -1);
    EXPECT_EQ(SelectedRow(w->Measures), -1);
    EXPECT_FALSE(w->EditingIndicator);
    EXPECT_EQ(w->Bench->text(), QStringLiteral("نص يكتبه المعلم"));

    ChooseFromPopup(w->Standard, kS1);
    EXPECT_EQ(Entries(w->BenchMark), QStringList({"يحل مسألة", "يشرح الحل"}));
    EXPECT_EQ(Entries(w->Measures), QStringList({"", "ثلاثي"}));

    // Another unit's row of the same standard and text is not touched.
    ChooseFromPopup(w->UnitName, kOtherUnit);
    ChooseFromPopup(w->Standard, kS2);
    w->BenchMark->setCurrentRow(0);
    Delete(w);
    EXPECT_EQ(db.Rows("SELECT UnitName FROM UnitStandards WHERE BenchMark = ?", {"يرسم مثلثا"}),
              QList<QStringList>({{kUnit}}));
}

// Each listed indicator stands for its own stored row: an update or a delete
// acts on exactly that row, whatever twin it has and whatever the Standard
// box was retyped to after the list was filled.
TEST_F(BuilderTest, UpdateAndDeleteActOnTheListedRow)
{
    // A row of the first standard with the same text as one of the second.
    db.Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) "
            "SELECT UnitName, 1, BenchMark, 'ثلاثي' FROM UnitStandards WHERE rowid = 3;");
    struct Case {
        const char* what;
        QString retyped;  // typed into the Standard box after the list was filled
        int select;       // the entry acted on
        bool update;      // update with a new text and scale, else delete
        int changed;      // the stored row (rowid) that changes or goes
    };
    // After the row-7 insert above, the first standard lists rows 1, 2, 4 and 7. For example,
    // select 3 is row 7, whose text is also that of row 3 under the second standard. Acting on it
    // must change row 7, even after the box is retyped to the second standard.
    const Case cases[] = {
        {"update the first of two twins", "", 0, true, 1},
        {"update the second of two twins", "", 2, true, 4},
        {"delete the first of two twins", "", 0, false, 1},
        {"delete the second of two twins", "", 2, false, 4},
        {"delete after the Standard box is retyped outside the catalogue", "معيار غير موجود", 1, false, 2},
        {"delete after retyping a standard with the same indicator", kS2, 3, false, 7},
        {"update after retyping a standard with the same indicator", kS2, 3, true, 7},
    };
    const QString kNew = QStringLiteral("نص جديد"), kNewScale = QStringLiteral("خماسي");
    const QString all = QStringLiteral("SELECT rowid, UnitName, Standard, BenchMark, Scale FROM UnitStandards");
    // The snapshot keeps the rowids, so each case can restore exactly the same numbering.
    const QList<QStringList> before = db.Rows(all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the previous case's window makes Open build a fresh one.
        OpenWindows::DestroyAll();
        prompter.messages.clear();
        // Each case starts from the same rows.
        db.Exec("DELETE FROM UnitStandards;");
        // Rows are put back with their old rowids, and "<null>" is turned back into a real NULL,
        // so every case sees rows 1, 2, 4 and 7 again.
        for (const QStringList& row : before)
            Sql::Exec("INSERT INTO UnitStandards (rowid, UnitName, Standard, BenchMark, Scale) VALUES (?, ?, ?, ?, ?)",
                      {row[0].toLongLong(), row[1], row[2].toLongLong(), row[3],
                       row[4] == "<null>" ? QVariant() : QVariant(row[4])});
        // The expected table is the snapshot with just the named rowid changed or removed.
        QList<QStringList> want = before;
        for (int i = 0; i < want.size(); ++i)
            if (want[i][0] == QString::number(c.changed)) {
                if (c.update) {
                    want[i][3] = kNew;
                    want[i][4] = kNewScale;
                } else {
                    want.removeAt(i);
                }
                break;
            }

        Rubricon* w = OpenAtFirstStandard();
        QStringList texts = Entries(w->BenchMark);
        // This assertion guards the mapping from entry to rowid that the cases depend on.
        ASSERT_EQ(texts, QStringList({"يحل مسألة", "يشرح الحل", "يحل مسألة", "يرسم مثلثا"}));
        if (!c.retyped.isEmpty())
            Retype(w->Standard, c.retyped);
        w->BenchMark->setCurrentRow(c.select);
        if (c.update) {
            Retype(w->Bench, kNew);
            Retype(w->Meas, kNewScale);
            Add(w);
            // The list should change only at the acted-on entry: its text is replaced or the entry
            // is removed.
            texts[c.select] = kNew;
        } else {
            Delete(w);
            texts.removeAt(c.select);
        }
        EXPECT_EQ(prompter.messages, QStringList());
        EXPECT_EQ(db.Rows(all), want);
        EXPECT_EQ(Entries(w->BenchMark), texts);
    }
}

TEST_F(BuilderTest, EachRefusalShowsOneMessageAndChangesNothing)
{
    struct Case {
        const char* what;
        bool unit;         // the unit chosen
        QString standard;  // chosen from the list when it is one, else typed
        int select;        // indicator selected first, or -1
        QString bench, meas, message;
    };
    // The expected messages show the order of the checks. A blank indicator is reported even when
    // the scale, unit and standard are also missing. A missing unit is reported even when the
    // standard is also missing. Blank-only text counts as empty.
    const Case cases[] = {
        {"blank indicator", true, kS1, -1, "   ", "ثلاثي", kNoIndicator},
        {"blank scale", true, kS1, -1, "يقيس", "  ", kNoScale},
        {"indicator before scale", false, "", -1, "", "", kNoIndicator},
        {"no unit", false, kS1, -1, "يقيس", "ثلاثي", kNoUnit},
        {"unit before standard", false, "", -1, "يقيس", "ثلاثي", kNoUnit},
        {"standard not in the catalogue", true, "معيار غير موجود", -1, "يقيس", "ثلاثي", kNoStandardForBenchMark},
        {"no standard", true, "", -1, "يقيس", "ثلاثي", kNoStandardForBenchMark},
        {"editing with a blank scale", true, kS1, 1, "يشرح الحل", " ", kNoScale},
        {"a selected indicator without a stored scale", true, kS1, 0, "يحل مسألة", "", kNoScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindows::DestroyAll();
        prompter.messages.clear();
        Rubricon* w = Open();
        if (c.unit)
            ChooseFromPopup(w->UnitName, kUnit);
        // With a unit chosen, the list holds an empty entry for standard 99. The isEmpty guard
        // keeps "" typed rather than chosen, so "no standard" is really unchosen.
        if (w->Standard->findText(c.standard) >= 0 && !c.standard.isEmpty())
            ChooseFromPopup(w->Standard, c.standard);
        else
            Retype(w->Standard, c.standard);
        if (c.select >= 0)
            w->BenchMark->setCurrentRow(c.select);
        Retype(w->Bench, c.bench);
        Retype(w->Meas, c.meas);
        // Rows, lists and inputs are recorded before the press so the test can show that a refusal
        // changes none of them.
        const auto stored = Stored();
        const QStringList indicators = Entries(w->BenchMark), scales = Entries(w->Measures);

        Add(w);
        EXPECT_EQ(prompter.messages, QStringList({c.message}));
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(Entries(w->BenchMark), indicators);
        EXPECT_EQ(Entries(w->Measures), scales);
        EXPECT_EQ(w->Bench->text(), c.bench);
        EXPECT_EQ(w->Meas->currentText(), c.meas);
        EXPECT_EQ(SelectedRow(w->BenchMark), c.select);
        // A refusal keeps the selection and the editing state. Only an add, an update or a delete
        // ends them.
        EXPECT_EQ(w->EditingIndicator, c.select >= 0);
    }
}

TEST_F(BuilderTest, DeletingWithNothingSelectedChangesNothing)
{
    Rubricon* w = OpenAtFirstStandard();
    const auto stored = Stored();
    Delete(w);
    // With no indicator selected, a delete gives one message and leaves the rows and both lists
    // unchanged.
    EXPECT_EQ(prompter.messages, QStringList({kNothingToDelete}));
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(w->BenchMark->count(), 3);
    EXPECT_EQ(w->Measures->count(), 3);
}

TEST_F(BuilderTest, AFailedWriteLosesNothing)
{
    // The trigger makes every insert fail with the given text. The window must show that text in
    // its message and keep the lists and inputs as they were.
    db.Exec("CREATE TRIGGER Refuse BEFORE INSERT ON UnitStandards BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    Rubricon* w = OpenAtFirstStandard();
    Retype(w->Bench, QStringLiteral("يقيس"));
    Retype(w->Meas, QStringLiteral("ثلاثي"));
    Add(w);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.first().contains("disk is full"));
    EXPECT_EQ(w->BenchMark->count(), 3);
    EXPECT_EQ(w->Measures->count(), 3);
    EXPECT_EQ(w->Bench->text(), QStringLiteral("يقيس"));
    EXPECT_EQ(w->Meas->currentText(), QStringLiteral("ثلاثي"));
}

TEST_F(BuilderTest, ComingBackFromTheScaleWindowOffersTheNewScale)
{
    Rubricon* w = OpenAtFirstStandard();
    w->BenchMark->setCurrentRow(1);
    // Command3 opens the scale window while an indicator is still selected in the builder.
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    auto* scales = qobject_cast<StandardScale*>(OpenWindows::Find("StandardScale"));
    ASSERT_NE(scales, nullptr);
    ShowActive(scales);
    TypeText(scales->ScaleName, QStringLiteral("سباعي"));
    TypeText(scales->ScaleGrade, "1");
    TypeText(scales->ScaleValue, QStringLiteral("ضعيف"));
    // Clicking this control stores the typed grade; the ScaleGrades count goes from 3 to 4.
    QTest::mouseClick(scales->Image1[0], Qt::LeftButton);
    ASSERT_EQ(db.Count("ScaleGrades"), 4);

    // Activating the builder again refills Meas with the new scale and leaves Meas empty. The
    // chosen unit stays chosen.
    ShowActive(w);
    EXPECT_EQ(Entries(w->Meas), QStringList({"ثلاثي", "خماسي", "سباعي"}));
    EXPECT_EQ(w->Meas->currentText(), "");
    EXPECT_EQ(Entries(w->UnitName), QStringList({kUnit, kOtherUnit}));
    EXPECT_EQ(w->UnitName->currentText(), kUnit);

    // A typed unit name survives too, and is still not chosen.
    Retype(w->UnitName, QStringLiteral("وحدة جديدة"));
    ActivateAway(scales, w);
    EXPECT_EQ(Entries(w->UnitName), QStringList({kUnit, kOtherUnit}));
    EXPECT_EQ(w->UnitName->currentText(), QStringLiteral("وحدة جديدة"));
    // The typed unit text survives the refill, but the unit in use is still the chosen one, and
    // its standards stay listed.
    EXPECT_EQ(MyDefs::BuilderUnitName, kUnit);
    EXPECT_EQ(Entries(w->Standard), QStringList({kS1, kS2, ""}));
}

TEST_F(BuilderTest, ChoosingALevelShowsItsVerbsAndNotes)
{
    Rubricon* w = Open();
    ChooseFromPopup(w->Level, QStringLiteral("التذكر"));
    // The verbs appear in table order. The all-NULL row belongs to no level and is not listed.
    EXPECT_EQ(Entries(w->ArabicName), QStringList({"يذكر", "يعدد", "Define"}));
    EXPECT_EQ(w->ArabicLevelNotes->text(), QStringLiteral("يسترجع المعلومات"));

    // Typing a level's name is not choosing it.
    Retype(w->Level, QStringLiteral("التحليل"));
    EXPECT_EQ(w->ArabicName->count(), 3);

    // A level without verbs empties the verbs and keeps the notes.
    ChooseFromPopup(w->Level, QStringLiteral("الإبداع"));
    EXPECT_EQ(w->ArabicName->count(), 0);
    EXPECT_EQ(w->ArabicLevelNotes->text(), QStringLiteral("يسترجع المعلومات"));
}

TEST_F(BuilderTest, ClickingAVerbStartsTheIndicatorWithIt)
{
    Rubricon* w = Open();
    ChooseFromPopup(w->Level, QStringLiteral("التذكر"));
    w->Bench->setText(QStringLiteral("نص سابق"));
    w->Level->setFocus();
    QListWidget* verbs = w->ArabicName;
    // A click replaces the earlier Bench text with the verb and moves the focus to Bench, so the
    // teacher can go on typing.
    QTest::mouseClick(verbs->viewport(), Qt::LeftButton, {}, verbs->visualItemRect(verbs->item(1)).center());
    EXPECT_EQ(w->Bench->text(), QStringLiteral("يعدد"));
    EXPECT_EQ(QApplication::focusWidget(), w->Bench);
    // Selecting with the keyboard or in code replaces the text as well; a mouse click is not
    // required.
    verbs->setCurrentRow(0);
    EXPECT_EQ(w->Bench->text(), QStringLiteral("يذكر"));
}

TEST_F(BuilderTest, VerbCheck)
{
    struct Case {
        const char* what;
        QString standard;
        QString level;  // empty: no verb found
        bool emptyVerbs = false;
    };
    // The cases show the matching rules. A verb counts only when a blank follows it. Vowel marks
    // and tatweel are ignored on both sides. A verb may be the tail of a longer word. Latin
    // letters match in any case. The first verb in table order wins, even when another verb comes
    // earlier in the text.
    const Case cases[] = {
        {"verb followed by a blank", "يحلل الطالب المسائل", "التحليل"},
        {"verb at the end without a blank", "على الطالب أن يحلل", ""},
        {"first verb of the table decides", "يحلل النص ثم يذكر الفكرة", "التذكر"},
        {"vowelled text", "يُحَلِّلُ الطالبُ المسائلَ", "التحليل"},
        {"tatweel in the text", "يحـــلل المسائل", "التحليل"},
        {"vowelled verb in the table", "يطبق القاعدة", "التطبيق"},
        {"tail of a longer word", "ويحلل الطالب", "التحليل"},
        {"letter case", "DEFINE the terms", "التذكر"},
        {"empty text", "", ""},
        {"blanks but no verb", "نص بلا أفعال معروفة", ""},
        {"empty Verbs", "يحلل الطالب المسائل", "", true},
    };
    const QMap<QString, QStringList> verbs = {{"التذكر", {"يذكر", "يعدد", "Define"}},
                                              {"التحليل", {"يحلل"}},
                                              {"التطبيق", {"يُطَبِّق"}}};
    const QMap<QString, QString> notes = {
        {"التذكر", "يسترجع المعلومات"}, {"التحليل", "يفكك الكل إلى أجزائه"}, {"التطبيق", "يستخدم ما تعلمه"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindows::DestroyAll();
        // Deleting the rows leaves a Verbs table with no rows, so every text must fail the check.
        if (c.emptyVerbs)
            db.Exec("DELETE FROM Verbs;");
        Rubricon* w = Open();
        // What the panel shows before the check.
        ChooseFromPopup(w->Level, QStringLiteral("التطبيق"));
        const QStringList shownVerbs = Entries(w->ArabicName);
        const QString shownNotes = w->ArabicLevelNotes->text();
        Retype(w->Standard, c.standard);

        QTest::mouseClick(w->Command4, Qt::LeftButton);
        if (c.level.isEmpty()) {
            EXPECT_EQ(w->Valuation->text(), kNoVerb);
            EXPECT_EQ(w->Level->currentText(), QStringLiteral("التطبيق"));
            EXPECT_EQ(Entries(w->ArabicName), shownVerbs);
            EXPECT_EQ(w->ArabicLevelNotes->text(), shownNotes);
        } else {
            // The fixture's level names carry the article: it is not doubled.
            EXPECT_EQ(w->Valuation->text(), kVerbFound + c.level.mid(2));
            EXPECT_EQ(w->Level->currentText(), c.level);
            EXPECT_EQ(Entries(w->ArabicName), verbs.value(c.level));
            EXPECT_EQ(w->ArabicLevelNotes->text(), notes.value(c.level));
        }
        EXPECT_EQ(w->Standard->currentText(), c.standard);
        EXPECT_TRUE(prompter.messages.isEmpty());
    }
}

TEST_F(BuilderTest, VerbCheckCaptionCompletesTheLevelName)
{
    // A level named without the article gets the caption's "ال" in front.
    db.Exec("INSERT INTO Levels (ArabicLevel) VALUES ('تركيب');"
            "INSERT INTO Verbs (ArabicName, ArabicLevel, ArabicLevelNotes) VALUES ('يركب', 'تركيب', 'يجمع الأجزاء');");
    Rubricon* w = Open();
    Retype(w->Standard, QStringLiteral("يركب الطالب جملا"));
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_EQ(w->Valuation->text(), QStringLiteral("الفعل من الافعال الخاصة بمستويات بلوم - مستوي التركيب"));
    EXPECT_EQ(w->Level->currentText(), QStringLiteral("تركيب"));
}

TEST_F(BuilderTest, ChoiceBoxReportsEachChoiceOnce)
{
    ChoiceBox box("Box");
    QSignalSpy chosen(&box, &ChoiceBox::chosen);
    // Refill sets the entries and keeps the given edit text, with no entry selected.
    box.Refill({"a", "b", "c"}, "typed");
    EXPECT_EQ(box.currentText(), "typed");
    EXPECT_EQ(box.currentIndex(), -1);

    // The reports in order: 1 from setCurrentIndex, 1 again from choosing the same entry in the
    // popup, and 2 from Down. Typing, Enter and Refill report nothing.
    box.setCurrentIndex(1);
    ChooseFromPopup(&box, "b");
    QTest::keyClick(&box, Qt::Key_Down);
    // Typing, even an entry's text, and Enter choose nothing.
    box.setEditText(QString());
    TypeText(&box, "a");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.currentText(), "a");
    box.Refill({"x"}, "kept");
    EXPECT_EQ(box.currentText(), "kept");

    QList<int> indexes;
    for (const QList<QVariant>& signal : chosen)
        indexes << signal.at(0).toInt();
    EXPECT_EQ(indexes, QList<int>({1, 1, 2}));
    EXPECT_EQ(box.count(), 1);
}

TEST_F(BuilderTest, ControlsKindsPlacesAndKeyboardOrder)
{
    Rubricon* w = Open();
    struct Control {
        const char* name;
        const char* kind;
        QRect rect;
        QString caption;
    };
    // The geometries are window coordinates from the window's own layout. A change in placement
    // breaks this table.
    const Control controls[] = {
        {"UnitName", "ChoiceBox", QRect(322, 16, 314, 30), ""},
        {"Standard", "ChoiceBox", QRect(362, 62, 274, 30), ""},
        {"Command4", "QPushButton", QRect(324, 63, 35, 29), "قيم"},
        {"Valuation", "QLabel", QRect(325, 98, 312, 92), ""},
        {"Level", "ChoiceBox", QRect(23, 134, 267, 30), ""},
        {"Label3", "QLabel", QRect(328, 194, 453, 21), "مؤشرات القياس"},
        {"ArabicLevelNotes", "QLineEdit", QRect(25, 204, 264, 30), ""},
        {"Label5", "QLabel", QRect(328, 216, 186, 21), "مستويات القياس"},
        {"Label4", "QLabel", QRect(519, 216, 262, 21), "مؤشر القياس"},
        {"Meas", "ChoiceBox", QRect(360, 238, 154, 30), ""},
        {"Command3", "QPushButton", QRect(329, 239, 30, 30), "..."},
        {"Bench", "QLineEdit", QRect(517, 238, 264, 30), ""},
        {"Command1", "QPushButton", QRect(329, 270, 453, 30), "اضف"},
        {"ArabicName", "LineList", QRect(25, 285, 262, 224), ""},
        {"Measures", "LineList", QRect(329, 301, 185, 246), ""},
        {"BenchMark", "LineList", QRect(517, 301, 264, 246), ""},
        {"Command2", "QPushButton", QRect(28, 532, 260, 37), "خروج"},
        {"Command5", "QPushButton", QRect(329, 549, 453, 29), "حذف"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = w->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.kind);
        EXPECT_EQ(control->geometry(), c.rect);
        EXPECT_TRUE(control->font().bold());
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), c.caption);
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.caption);
        }
        if (auto* list = qobject_cast<QListWidget*>(control)) {
            EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        }
    }

    // The keyboard visits the controls in the window's order, starting at Level.
    EXPECT_EQ(QApplication::focusWidget(), w->Level);
    // The trailing Level shows that Tab wraps around from the last control to the first.
    const QStringList order = {"Level",    "ArabicName", "BenchMark", "Measures", "Bench",
                               "Command1", "Command2",   "Command4",  "Command5", "UnitName",
                               "Standard", "ArabicLevelNotes", "Meas", "Command3", "Level"};
    QStringList visited = {"Level"};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // An editable combo box's edit field hands the focus to the box.
        while (focus && !focus->parentWidget()->inherits("Rubricon"))
            focus = focus->parentWidget();
        visited << (focus ? focus->objectName() : QString());
    }
    EXPECT_EQ(visited, order);
}

TEST_F(BuilderTest, ButtonsOpenTheScaleWindowAndClose)
{
    QPointer<Rubricon> w = OpenAtFirstStandard();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    ASSERT_NE(OpenWindows::Find("StandardScale"), nullptr);
    EXPECT_TRUE(OpenWindows::Find("StandardScale")->isVisible());
    EXPECT_TRUE(w->isVisible());

    // Command2 closes the window with a deferred delete. Sending the posted deletes lets the
    // QPointer become null. The scale window stays open.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_NE(OpenWindows::Find("StandardScale"), nullptr);
    // Opened again: the lists anew, no standard and no indicator.
    Rubricon* again = Open();
    EXPECT_EQ(Entries(again->UnitName), QStringList({kUnit, kOtherUnit}));
    EXPECT_EQ(again->Level->count(), 4);
    EXPECT_EQ(again->Standard->count(), 0);
    EXPECT_EQ(again->BenchMark->count(), 0);
}

}  // namespace

TEST_F(BuilderTest, EachListedIndicatorShowsItsBloomLevel)
{
    // Three rows join row 3 under the second standard: a vowelled verb, a verb with tatweel, and a
    // verb that ends the text.
    db.Exec(QStringLiteral("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES "
                           "('وحدة ''الكسور''', 3, 'يُطبِّق القاعدة على الأشكال', NULL),"
                           "('وحدة ''الكسور''', 3, 'يعـــدد أضلاع المثلث', NULL),"
                           "('وحدة ''الكسور''', 3, 'يحلل', NULL);"));
    Rubricon* w = Open();
    ChooseFromPopup(w->UnitName, kUnit);
    ChooseFromPopup(w->Standard, kS2);
    const QString none = QStringLiteral("لا يحوي فعلا من افعال مستويات بلوم");
    struct Case {
        QString text;
        QString level;  // empty: no verb
    };
    const std::vector<Case> listed = {
        {QStringLiteral("يرسم مثلثا"), {}},
        {QStringLiteral("يُطبِّق القاعدة على الأشكال"), QStringLiteral("التطبيق")},
        {QStringLiteral("يعـــدد أضلاع المثلث"), QStringLiteral("التذكر")},
        {QStringLiteral("يحلل"), {}},  // a verb that ends the text counts for nothing
    };
    // The list holds row 3 first, then the three new rows in insert order.
    ASSERT_EQ(w->BenchMark->count(), int(listed.size()));
    for (int i = 0; i < int(listed.size()); ++i) {
        SCOPED_TRACE(i);
        const QListWidgetItem* item = w->BenchMark->item(i);
        // The tooltip is the indicator text plus a line naming its level. The accessible
        // description holds that line alone.
        const QString line = listed[i].level.isEmpty() ? none : QStringLiteral("مستوى بلوم: ") + listed[i].level;
        EXPECT_EQ(item->text(), listed[i].text);
        EXPECT_EQ(item->toolTip(), listed[i].text + QLatin1Char('\n') + line);
        EXPECT_EQ(item->data(Qt::AccessibleDescriptionRole).toString(), line);
    }
    // A new indicator and an edited one show their level at once.
    Retype(w->Bench, QStringLiteral("يذكر خصائص المربع"));
    Retype(w->Meas, QStringLiteral("خماسي"));
    Add(w);
    // The added indicator is entry 4, and its tooltip names its level as soon as it is added.
    EXPECT_EQ(w->BenchMark->item(4)->toolTip(),
              QStringLiteral("يذكر خصائص المربع\nمستوى بلوم: التذكر"));
    w->BenchMark->setCurrentRow(0);
    Retype(w->Bench, QStringLiteral("يُحلِّل الشكل"));
    // Entry 0 is selected, so this press updates it. The tooltip must follow the new text's verb.
    Add(w);
    EXPECT_EQ(w->BenchMark->item(0)->toolTip(), QStringLiteral("يُحلِّل الشكل\nمستوى بلوم: التحليل"));
    EXPECT_TRUE(prompter.messages.isEmpty());
}
