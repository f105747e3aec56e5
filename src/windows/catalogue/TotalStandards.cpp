#include "windows/catalogue/TotalStandards.h"

#include "windows/catalogue/CatalogueTexts.h"
#include "windows/catalogue/StandardAdd.h"
#include "kit/Appearance.h"
#include "kit/Checks.h"
#include "kit/EntryLists.h"
#include "kit/Guarded.h"
#include "kit/HotSpot.h"
#include "kit/Prompter.h"
#include "kit/OpenWindows.h"
#include "kit/TextLimit.h"
#include "store/MyDefs.h"
#include "store/Store.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

using namespace CatalogueTexts;

namespace {

// The values of one field over the rows of a query, in the order the query
// gives them. A missing value becomes an empty entry, so that every row keeps
// its place in the list.
QStringList Column(Sql::Rows query, const char* field)
{
    QStringList values;
    while (query.next())
        values << Sql::Text(query, field);
    return values;
}

// Empties a drop-down list and fills it anew, leaving no entry chosen. A
// refill is not a choice of the teacher's: it runs no handler.
void Refill(QComboBox* list, const QStringList& entries)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

void Refill(QListWidget* list, const QStringList& entries)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
}

QComboBox* PickOnlyList(QWidget* parent, const char* name, const QRect& rect)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false);
    list->setGeometry(rect);
    list->setFont(ArabicFont(12));
    list->setMaxVisibleItems(15);
    return list;
}

// A list in which the keyboard chooses as the mouse does. Reaching it by the
// keyboard with nothing selected leaves no entry current, so the first arrow
// key selects the first entry (not the second, as it would from the entry the
// view makes current on its own).
class ChoiceList : public WrappedList {
public:
    using WrappedList::WrappedList;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        WrappedList::focusInEvent(event);
        if (selectedItems().isEmpty())
            selectionModel()->clearCurrentIndex();
    }
};

QListWidget* SingleSelectionList(QWidget* parent, const char* name, const QRect& rect)
{
    auto* list = new ChoiceList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(rect);
    list->setFont(ArabicFont(12));
    // Standards and benchmarks are sentences: wrap them, a little apart.
    list->setWordWrap(true);
    list->setSpacing(1);
    list->setAlternatingRowColors(true);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

}  // namespace

PictureLayout TotalStandards::Layout()
{
    PictureLayout layout;
    layout.wells = {QRect(22, 30, 763, 76)};
    layout.captions = {
        {QRect(534, 36, 241, 28), QStringLiteral("المرحلة الدراسية")},
        {QRect(283, 36, 241, 28), QStringLiteral("المادة الدراسية")},
        {QRect(32, 36, 241, 28), QStringLiteral("مجال المعيار")},
        {QRect(407, 128, 372, 30), QStringLiteral("المعيار")},
        {QRect(87, 129, 317, 30), QStringLiteral("مؤشرات القياس")},
    };
    layout.buttons = {
        {QRect(3180, 7500, 4230, 1170), QStringLiteral("اضافة معيار جديد")},
        {QRect(420, 7485, 2715, 1170), QStringLiteral("خروج")},
        {QRect(7425, 7485, 4230, 1170), QStringLiteral("اضافة مؤشر جديد")},
        {QRect(285, 2520, 945, 3795), QStringLiteral("ضف المعيار للوحدة"), true},
    };
    return layout;
}

TotalStandards::TotalStandards(QWidget* parent)
    : PictureWindow("TotalStandards", QStringLiteral("المعايير"), Layout(), parent)
{
    // Chosen entries in the program's teal, and every other entry of a list
    // on a faint paper tone so that long entries stand apart.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Palette::TealLight);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(0xf8, 0xf4, 0xe8));
    setPalette(colours);

    GradeLevel = PickOnlyList(this, "GradeLevel", QRect(534, 67, 241, 30));
    Subject = PickOnlyList(this, "Subject", QRect(283, 67, 241, 30));
    Domain = PickOnlyList(this, "Domain", QRect(32, 67, 241, 30));
    Standards = SingleSelectionList(this, "Standards", QRect(407, 161, 372, 334));
    BenchMarks = SingleSelectionList(this, "BenchMarks", QRect(87, 162, 317, 290));
    BenchMark = new QLineEdit(this);
    BenchMark->setObjectName(QStringLiteral("BenchMark"));
    BenchMark->setGeometry(28, 461, 378, 34);
    BenchMark->setFont(ArabicFont(12));

    setTabOrder(GradeLevel, Subject);
    setTabOrder(Subject, Domain);
    setTabOrder(Domain, Standards);
    setTabOrder(Standards, BenchMarks);
    setTabOrder(BenchMarks, BenchMark);

    // A choice is a change of the chosen entry, by the mouse or the arrow
    // keys; each change runs its action once. Refills never count (they
    // block the signals), so the index is always that of a real entry here.
    connect(GradeLevel, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ResetBelowGradeLevel();
    });
    connect(Domain, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Guarded(this, [&] { FillStandards(); });
    });
    connect(Standards, &QListWidget::itemSelectionChanged, this, [this] {
        if (!Standards->selectedItems().isEmpty())
            Guarded(this, [&] { FillBenchMarks(); });
    });
    Subject->installEventFilter(this);
    Domain->installEventFilter(this);

    for (HotSpot* spot : Image1)
        spot->raise();
}

bool TotalStandards::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == Subject || watched == Domain)) {
        // The teacher gives the selector the focus by a click, the keyboard
        // or a shortcut. Focus that merely comes back (the window is active
        // again, a message box or the selector's own popup has closed) is not
        // a new visit and leaves the list and its choice alone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason) {
            if (watched == Subject)
                Guarded(this, [&] { FillSubjects(); });
            else
                Guarded(this, [&] { FillDomains(); });
        }
    }
    return PictureWindow::eventFilter(watched, event);
}

// A drop-down list with no entry chosen gives the empty text.
QString TotalStandards::SelectedGrade() const
{
    return GradeLevel->currentText();
}

QString TotalStandards::SelectedSubject() const
{
    return Subject->currentText();
}

QString TotalStandards::SelectedDomain() const
{
    return Domain->currentText();
}

QString TotalStandards::SelectedStandard() const
{
    const QList<QListWidgetItem*> selected = Standards->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TotalStandards::formActivate()
{
    Guarded(this, [&] { FillGradeLevels(); });
}

void TotalStandards::FillGradeLevels()
{
    Refill(GradeLevel, Column(Store::GradeLevelGrouped(), "GradeLevel"));
}

void TotalStandards::FillSubjects()
{
    Refill(Subject, Column(Store::SubjectGrouped(SelectedGrade()), "Subject"));
}

void TotalStandards::FillDomains()
{
    Refill(Domain, Column(Store::DomainGrouped(SelectedGrade(), SelectedSubject()), "Domain"));
}

void TotalStandards::FillStandards()
{
    Refill(Standards, Column(Store::StandardGrouped(SelectedGrade(), SelectedSubject(), SelectedDomain()), "Standard"));
}

void TotalStandards::FillBenchMarks()
{
    // The standard's own row carries no benchmark and is skipped; the
    // benchmarks come in the order they were filed.
    Refill(BenchMarks,
           Column(Store::BenchMarksOf(SelectedGrade(), SelectedSubject(), SelectedDomain(), SelectedStandard()),
                  "BenchMarks"));
}

void TotalStandards::ResetBelowGradeLevel()
{
    // The subject and domain lists keep their entries for now; each is
    // refilled for the new grade level when it next gets the focus.
    {
        const QSignalBlocker quiet(Subject);
        Subject->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker quiet(Domain);
        Domain->setCurrentIndex(-1);
    }
    Refill(Standards, {});
    Refill(BenchMarks, {});
    BenchMark->clear();
}

void TotalStandards::image1Click(int i)
{
    switch (i) {
    case 0:
        OpenWindows::Show<StandardAdd>();
        break;
    case 1:
        close();
        break;
    case 2:
        AddBenchMark();
        break;
    case 3:
        PlaceStandardIntoUnit();
        break;
    default:
        break;
    }
}

void TotalStandards::AddBenchMark()
{
    const QString grade = SelectedGrade();
    const QString subject = SelectedSubject();
    const QString domain = SelectedDomain();
    const QString standard = SelectedStandard();
    const QString benchMark = BenchMark->text();

    if (!AllPresent(this, {{grade, kNoGradeLevel},
                           {subject, kNoSubject},
                           {domain, kNoDomain},
                           {standard, kNoStandardForBenchMark}}))
        return;
    if (!AllFit(this, {{benchMark, QStringLiteral("المؤشر الجديد")}}))
        return;

    Guarded(this, [&] {
        // A benchmark text is filed once per standard text, whatever grade
        // level, subject and domain the earlier row stands under.
        if (!Store::FileBenchMark(grade, subject, domain, standard, benchMark))
            ShowMessage(this, kBenchMarkExists);
        // Filed or already there, the text joins the list the placement
        // writes from, and the box is ready for the next one.
        BenchMarks->addItem(benchMark);
        BenchMark->clear();
    });
}

void TotalStandards::PlaceStandardIntoUnit()
{
    if (MyDefs::ActiveUnitName.isEmpty()) {
        const QString answer = AskText(this, kAskUnitName);
        // No name, no placement: rows under an empty name belong to no unit.
        // The question comes again at the next placement.
        if (answer.isEmpty() || !AllFit(this, {{answer, QStringLiteral("اسم الوحدة")}}))
            return;
        MyDefs::ActiveUnitName = answer;
    }

    const QString standard = SelectedStandard();
    if (standard.isEmpty()) {
        ShowMessage(this, kNoStandardToPlace);
        return;
    }

    QStringList benchMarks;
    for (int row = 0; row < BenchMarks->count(); ++row)
        benchMarks << BenchMarks->item(row)->text();
    if (benchMarks.isEmpty())
        return;

    Guarded(this, [&] {
        // The standard goes into the unit whole or not at all.
        Store::PlaceStandard(MyDefs::ActiveUnitName, standard, benchMarks);
    });
}
