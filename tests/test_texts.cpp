// The longest text a teacher stores. A text longer than the limit, typed or
// pasted into any box that stores, is refused at the save with a message
// that names the box; nothing is stored and nothing is cut, the box keeps
// what it holds. A text of the limit is stored whole. Texts stored before
// the limit existed, longer than a box holds, still work: the builder
// chooses such a standard and unit, edits such an indicator's scale, and the
// review shows such a unit.
#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "windows/scales/StandardScale.h"
#include "kit/HotSpot.h"
#include "kit/OpenWindows.h"
#include "kit/TextLimit.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "support/Fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// What a teacher pastes: the text through the clipboard and Ctrl+V.
void Paste(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    box->setFocus(Qt::OtherFocusReason);
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        target = combo->lineEdit();
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// A text of that many characters, Arabic with a blank now and then.
QString Long(int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += i % 7 == 6 ? QChar(' ') : QChar(0x0628 + i % 20);
    return text;
}

int Rows()
{
    return Sql::Scalar("SELECT (SELECT COUNT(*) FROM Standards) + (SELECT COUNT(*) FROM UnitStandards) + "
                       "(SELECT COUNT(*) FROM ScaleGrades)")
        .toInt();
}

class TextLimitTest : public WindowTest {
protected:
    // The catalogue narrowed down to its one standard.
    TotalStandards* NarrowedCatalogue()
    {
        auto* w = OpenWindows::Show<TotalStandards>();
        ShowActive(w);
        w->GradeLevel->setCurrentIndex(0);
        w->BenchMark->setFocus(Qt::MouseFocusReason);
        w->Subject->setFocus(Qt::MouseFocusReason);
        w->Subject->setCurrentIndex(0);
        w->BenchMark->setFocus(Qt::MouseFocusReason);
        w->Domain->setFocus(Qt::MouseFocusReason);
        w->Domain->setCurrentIndex(0);
        w->Standards->setCurrentRow(0);
        EXPECT_EQ(w->Standards->count(), 1);
        return w;
    }
};

}  // namespace

// Every box whose text is stored: a text one character over the limit,
// typed, and a far longer one, pasted (a one-line box cuts a paste at
// 32,767 characters, still over the limit), are refused with the message
// that names the box, and the box keeps its text; a text of the limit is
// stored whole.
TEST_F(TextLimitTest, EveryBoxRefusesATextOverTheLimitAndStoresOneOfTheLimitWhole)
{
    db.Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G', 'S', 'D', 'يحلل المسائل');"
            "INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES ('U', 1, 'b', '3');");
    struct Case {
        const char* box;
        const char* caption;
        std::function<QWidget*()> open;     // fills the other boxes, gives the box
        std::function<void(QWidget*)> save;
        QString stored;                     // the statement that reads the text back
    };
    auto standardAdd = [](const char* name) {
        return [name]() -> QWidget* {
            auto* w = OpenWindows::Show<StandardAdd>();
            for (const char* other : {"GradeLevel", "Subject", "Domain"})
                if (qstrcmp(other, name) != 0)
                    w->findChild<QLineEdit*>(other)->setText("x");
            // The store refuses a row whose standard text is blank.
            if (qstrcmp(name, "Standard") != 0)
                w->findChild<QPlainTextEdit*>("Standard")->setPlainText("x");
            return w->findChild<QWidget*>(name);
        };
    };
    auto storeStandard = [](QWidget*) { QTest::mouseClick(OpenWindows::Show<StandardAdd>()->Image1[0], Qt::LeftButton); };
    auto scale = [](const char* name) {
        return [name]() -> QWidget* {
            auto* w = OpenWindows::Show<StandardScale>();
            for (const char* other : {"ScaleName", "ScaleGrade", "ScaleValue"})
                if (qstrcmp(other, name) != 0)
                    w->findChild<QLineEdit*>(other)->setText("x");
            return w->findChild<QWidget*>(name);
        };
    };
    auto storeGrade = [](QWidget*) { QTest::mouseClick(OpenWindows::Show<StandardScale>()->Image1[0], Qt::LeftButton); };
    auto builder = [](const char* name) {
        return [name]() -> QWidget* {
            auto* w = OpenWindows::Show<Rubricon>();
            ShowActive(w);
            ChooseFromPopup(w->UnitName, "U");
            ChooseFromPopup(w->Standard, "يحلل المسائل");
            w->Bench->setText("x");
            w->Meas->setEditText("3");
            return w->findChild<QWidget*>(name);
        };
    };
    auto add = [](QWidget*) { OpenWindows::Show<Rubricon>()->Command1->click(); };
    const Case cases[] = {
        {"GradeLevel", "المرحلة الدراسية", standardAdd("GradeLevel"), storeStandard, "SELECT GradeLevel FROM Standards ORDER BY ID DESC LIMIT 1"},
        {"Subject", "المادة الدراسية", standardAdd("Subject"), storeStandard, "SELECT Subject FROM Standards ORDER BY ID DESC LIMIT 1"},
        {"Domain", "مجال المعيار", standardAdd("Domain"), storeStandard, "SELECT Domain FROM Standards ORDER BY ID DESC LIMIT 1"},
        {"Standard", "المعيار", standardAdd("Standard"), storeStandard, "SELECT Standard FROM Standards ORDER BY ID DESC LIMIT 1"},
        {"ScaleName", "اسم التدريج", scale("ScaleName"), storeGrade, "SELECT ScaleName FROM ScaleGrades"},
        {"ScaleGrade", "قيمة المؤشر", scale("ScaleGrade"), storeGrade, "SELECT ScaleGrade FROM ScaleGrades"},
        {"ScaleValue", "المعني", scale("ScaleValue"), storeGrade, "SELECT ScaleValue FROM ScaleGrades"},
        {"Bench", "مؤشر القياس", builder("Bench"), add, "SELECT BenchMark FROM UnitStandards ORDER BY rowid DESC LIMIT 1"},
        {"Meas", "مستويات القياس", builder("Meas"), add, "SELECT Scale FROM UnitStandards ORDER BY rowid DESC LIMIT 1"},
        {"UnitName", "الوحدة", builder("UnitName"), add, "SELECT UnitName FROM UnitStandards ORDER BY rowid DESC LIMIT 1"},
        {"BenchMark", "المؤشر الجديد",
         [this]() -> QWidget* { return NarrowedCatalogue()->BenchMark; },
         [](QWidget*) { QTest::mouseClick(OpenWindows::Show<TotalStandards>()->Image1[2], Qt::LeftButton); },
         "SELECT BenchMarks FROM Standards ORDER BY ID DESC LIMIT 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        for (const int length : {kLongestText + 1, 40000}) {
            SCOPED_TRACE(length);
            QWidget* box = c.open();
            ASSERT_TRUE(box);
            const int before = Rows();
            prompter.messages.clear();
            if (auto* line = qobject_cast<QLineEdit*>(box); line && length <= kLongestText + 1) {
                line->setText(Long(length));  // typed up to here
            } else if (auto* combo = qobject_cast<QComboBox*>(box); combo && length <= kLongestText + 1) {
                combo->setEditText(Long(length));
            } else {
                if (auto* line = qobject_cast<QLineEdit*>(box))
                    line->clear();
                if (auto* combo = qobject_cast<QComboBox*>(box))
                    combo->clearEditText();
                if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
                    plain->clear();
                Paste(box, Long(length));
            }
            const QString held = TextOf(box);
            ASSERT_GT(held.size(), kLongestText);
            c.save(box);
            EXPECT_EQ(prompter.messages, QStringList({TooLongMessage(QString::fromUtf8(c.caption), held.size())}));
            EXPECT_EQ(Rows(), before);
            EXPECT_EQ(TextOf(box), held) << "the refused text was cut or lost";
            OpenWindows::DestroyAll();
        }
        // A text of the limit itself is stored whole.
        QWidget* box = c.open();
        const QString limit = Long(kLongestText);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(limit);
        else if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText(limit);
        else
            qobject_cast<QPlainTextEdit*>(box)->setPlainText(limit);
        prompter.messages.clear();
        c.save(box);
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.value(0).toStdString();
        EXPECT_EQ(Sql::Scalar(c.stored).toString(), limit);
        OpenWindows::DestroyAll();
        db.Exec("DELETE FROM Standards WHERE ID > 1; DELETE FROM UnitStandards WHERE rowid > 1; DELETE FROM ScaleGrades;");
    }
}

// The unit-name question of the catalogue's placement: a name over the
// limit is refused, nothing is placed, and the question comes again.
TEST_F(TextLimitTest, TheUnitNameQuestionRefusesANameOverTheLimit)
{
    db.Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
            "('G', 'S', 'D', 'يحلل المسائل', NULL), ('G', 'S', 'D', 'يحلل المسائل', 'يحل');");
    TotalStandards* w = NarrowedCatalogue();
    prompter.answers << Long(kLongestText + 1);
    QTest::mouseClick(w->Image1[3], Qt::LeftButton);
    EXPECT_EQ(prompter.messages, QStringList({TooLongMessage("اسم الوحدة", kLongestText + 1)}));
    EXPECT_TRUE(MyDefs::ActiveUnitName.isEmpty());
    EXPECT_EQ(db.Count("UnitStandards"), 0);

    prompter.answers << "وحدة";
    QTest::mouseClick(w->Image1[3], Qt::LeftButton);
    EXPECT_EQ(prompter.prompts.size(), 2);
    EXPECT_EQ(db.Count("UnitStandards"), 1);
}

// A standard, a unit name and an indicator of 40,000 characters each, stored
// before the limit: the builder chooses the unit and the standard, lists the
// indicator, changes its scale keeping its text whole, and adds an indicator
// under them; the review shows the unit.
TEST_F(TextLimitTest, LongerTextsStoredBeforeStillWorkEverywhere)
{
    const QString standard = QStringLiteral("يحلل ") + Long(40000 - 5);
    const QString unit = Long(40000);
    const QString indicator = Long(39999) + QStringLiteral("!");
    Sql::Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G', 'S', 'D', ?)", {standard});
    Sql::Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES (?, 1, ?, '3')",
              {unit, indicator});
    db.Exec("INSERT INTO Levels (ArabicLevel) VALUES ('التحليل');"
            "INSERT INTO Verbs (ArabicName, ArabicLevel, ArabicLevelNotes) VALUES ('يحلل', 'التحليل', 'n');");

    auto* w = OpenWindows::Show<Rubricon>();
    ShowActive(w);
    ChooseFromPopup(w->UnitName, unit);
    EXPECT_EQ(MyDefs::BuilderUnitName, unit);
    ChooseFromPopup(w->Standard, standard);
    ASSERT_EQ(w->BenchMark->count(), 1);
    EXPECT_EQ(w->BenchMark->item(0)->text(), indicator);

    // The scale of the long indicator changes; its text stays whole.
    w->BenchMark->setCurrentRow(0);
    w->Meas->setEditText("5");
    w->Command1->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.value(0).toStdString();
    EXPECT_EQ(db.Rows("SELECT UnitName = ?, Standard, BenchMark = ?, Scale FROM UnitStandards", {unit, indicator}),
              QList<QStringList>({{"1", "1", "1", "5"}}));

    // A new indicator goes under the long unit and standard.
    w->Bench->setText("يحل");
    w->Meas->setEditText("3");
    w->Command1->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.value(0).toStdString();
    EXPECT_EQ(db.Rows("SELECT UnitName = ?, Standard, BenchMark FROM UnitStandards WHERE rowid = 2", {unit}),
              QList<QStringList>({{"1", "1", "يحل"}}));

    // The verb check reads the whole standard.
    w->Command4->click();
    EXPECT_TRUE(w->Valuation->text().endsWith("تحليل")) << w->Valuation->text().toStdString();

    auto* review = OpenWindows::Show<SelectedStandards>();
    ShowActive(review);
    ChooseFromPopup(review->UnitName, unit);
    EXPECT_TRUE(review->Standards->toPlainText().contains(standard + "."));
    EXPECT_TRUE(review->Standards->toPlainText().contains("1-" + indicator + "."));
}
