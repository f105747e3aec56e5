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
#include "store/CatalogueMatching.h"
#include "kit/TextLimit.h"
#include "store/CatalogueExchange.h"
#include "store/MyDefs.h"
#include "store/Store.h"
#include "store/TextRules.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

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

// The search's panel: a rounded sheet of the window's paper, framed in teal,
// painted directly (a style sheet would slow every result list's painting).
class SearchSheet : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath sheet;
        sheet.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        p.fillPath(sheet, Palette::Paper);
        p.setPen(QPen(Palette::TealLight, 2));
        p.drawPath(sheet);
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

    // Named for a screen reader by the captions painted above them.
    GradeLevel->setAccessibleName(QStringLiteral("المرحلة الدراسية"));
    Subject->setAccessibleName(QStringLiteral("المادة الدراسية"));
    Domain->setAccessibleName(QStringLiteral("مجال المعيار"));
    Standards->setAccessibleName(QStringLiteral("المعيار"));
    BenchMarks->setAccessibleName(QStringLiteral("مؤشرات القياس"));
    BenchMark->setAccessibleName(QStringLiteral("مؤشر قياس جديد"));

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

    BuildSearch();

    for (HotSpot* spot : Image1)
        spot->raise();

    auto* importKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
    importKey->setObjectName(QStringLiteral("ImportCatalogue"));
    connect(importKey, &QShortcut::activated, this, &TotalStandards::ImportCatalogue);
    auto* exportKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    exportKey->setObjectName(QStringLiteral("ExportCatalogue"));
    connect(exportKey, &QShortcut::activated, this, &TotalStandards::ExportCatalogue);
    setAccessibleDescription(kCatalogueKeys);
}

// The search: a small button in the free corner left of the benchmarks'
// caption, and a panel laid over the lists while it is open, so that no
// control of the window moves.
void TotalStandards::BuildSearch()
{
    const QString buttonStyle =
        QStringLiteral("QPushButton { color: white; border: 1px solid %1; border-radius: 7px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3); }"
                       "QPushButton:hover, QPushButton:focus { border: 2px solid %4; }"
                       "QPushButton:pressed { background: %1; }")
            .arg(Palette::TealDark.name(), Palette::TealLight.name(), Palette::Teal.name(), Palette::Gold.name());

    SearchButton = new QPushButton(QStringLiteral("بحث"), this);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    SearchButton->setGeometry(22, 124, 60, 32);
    SearchButton->setFont(ArabicFont(11, true));
    SearchButton->setStyleSheet(buttonStyle);
    SearchButton->setToolTip(QStringLiteral("البحث في المعايير ومؤشرات القياس (Ctrl+F)"));
    SearchButton->setAccessibleName(QStringLiteral("بحث في المعايير ومؤشرات القياس"));
    connect(SearchButton, &QPushButton::clicked, this, &TotalStandards::OpenSearch);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &TotalStandards::OpenSearch);

    SearchPanel = new SearchSheet(this);
    SearchPanel->setObjectName(QStringLiteral("SearchPanel"));
    SearchPanel->setGeometry(14, 110, 771, 387);
    auto* lines = new QVBoxLayout(SearchPanel);
    lines->setContentsMargins(10, 10, 10, 8);
    lines->setSpacing(6);

    Search = new QLineEdit(SearchPanel);
    Search->setObjectName(QStringLiteral("Search"));
    Search->setFont(ArabicFont(13));
    Search->setPlaceholderText(QStringLiteral("اكتب كلمات من المعيار أو المؤشر، بأي ترتيب"));
    Search->setAccessibleName(QStringLiteral("البحث في المعايير ومؤشرات القياس"));
    Search->setClearButtonEnabled(true);
    Search->installEventFilter(this);
    lines->addWidget(Search);

    SearchResults = new QListWidget(SearchPanel);
    SearchResults->setObjectName(QStringLiteral("SearchResults"));
    SearchResults->setAccessibleName(QStringLiteral("نتائج البحث"));
    SearchResults->setFont(ArabicFont(11));
    SearchResults->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every result is two lines, its text cut to the width (whole in its
    // tooltip), so the list lays out without measuring each entry.
    SearchResults->setWordWrap(false);
    SearchResults->setUniformItemSizes(true);
    SearchResults->setSpacing(2);
    SearchResults->setAlternatingRowColors(true);
    SearchResults->setTextElideMode(Qt::ElideRight);
    SearchResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SearchResults->installEventFilter(this);
    lines->addWidget(SearchResults, 1);

    auto* foot = new QHBoxLayout;
    SearchCount = new QLabel(SearchPanel);
    SearchCount->setObjectName(QStringLiteral("SearchCount"));
    SearchCount->setFont(ArabicFont(11, true));
    SearchCount->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    QPalette ink = SearchCount->palette();
    ink.setColor(QPalette::WindowText, Palette::Teal);
    SearchCount->setPalette(ink);
    SearchCount->setAccessibleName(QStringLiteral("عدد النتائج"));
    foot->addWidget(SearchCount, 1);
    SearchClose = new QPushButton(QStringLiteral("إغلاق البحث"), SearchPanel);
    SearchClose->setObjectName(QStringLiteral("SearchClose"));
    SearchClose->setFont(ArabicFont(11, true));
    SearchClose->setStyleSheet(buttonStyle);
    SearchClose->setFixedSize(110, 28);
    SearchClose->setToolTip(QStringLiteral("إغلاق البحث (Esc)"));
    SearchClose->setAccessibleName(QStringLiteral("إغلاق البحث"));
    foot->addWidget(SearchClose);
    lines->addLayout(foot);
    connect(SearchClose, &QPushButton::clicked, this, &TotalStandards::CloseSearch);

    setTabOrder(BenchMark, SearchButton);
    setTabOrder(SearchButton, Search);
    setTabOrder(Search, SearchResults);
    setTabOrder(SearchResults, SearchClose);

    // Results as the teacher types; a click or Enter chooses one.
    connect(Search, &QLineEdit::textChanged, this, [this] { RunSearch(); });
    connect(SearchResults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseResult(SearchResults->row(item)); });
    SearchPanel->hide();
}

void TotalStandards::OpenSearch()
{
    if (!SearchPanel->isVisible()) {
        focusBeforeSearch_ = focusWidget();
        SearchPanel->show();
        SearchPanel->raise();
    }
    Search->setFocus(Qt::ShortcutFocusReason);
    Search->selectAll();
}

void TotalStandards::CloseSearch()
{
    if (!SearchPanel->isVisible())
        return;
    SearchPanel->hide();
    QWidget* back = focusBeforeSearch_ && focusBeforeSearch_->isVisible() && !SearchPanel->isAncestorOf(focusBeforeSearch_)
                        ? focusBeforeSearch_.data()
                        : static_cast<QWidget*>(SearchButton);
    // Giving back the focus is no visit of the selector: its list stays.
    back->setFocus(Qt::PopupFocusReason);
}

// A search that fails says why below its list rather than in a message box,
// which would come back at every letter typed.
void TotalStandards::RunSearch()
{
    try {
        const QString typed = Search->text();
        const CatalogueMatching::Found found = CatalogueMatching::Search(typed, kShownResults);
        hits_ = found.hits;
        {
            const QSignalBlocker quiet(SearchResults);
            SearchResults->clear();
            for (const CatalogueMatching::Hit& hit : hits_) {
                const QString place = QStringList{hit.gradeLevel, hit.subject, hit.domain}.join(QStringLiteral(" › "));
                const QString text = hit.benchMark ? QStringLiteral("مؤشر: ") + *hit.benchMark
                                                   : QStringLiteral("معيار: ") + hit.standard;
                auto* item = new QListWidgetItem(text + QLatin1Char('\n') + place);
                item->setToolTip(hit.benchMark ? *hit.benchMark + QStringLiteral("\nالمعيار: ") + hit.standard
                                               : hit.standard);
                SearchResults->addItem(item);
            }
        }
        if (!hits_.isEmpty())
            SearchResults->setCurrentRow(0);
        QString count;
        if (!found.more) {
            if (!hits_.isEmpty())
                count = QStringLiteral("عدد النتائج: %1").arg(hits_.size());
            else if (!typed.trimmed().isEmpty())
                count = CatalogueMatching::Searchable(typed) ? QStringLiteral("لا توجد نتائج")
                                                             : QStringLiteral("اكتب ثلاثة أحرف على الأقل من كلمة");
        } else {
            const CatalogueMatching::Count all = CatalogueMatching::CountMatches(typed, kCountedResults);
            const qint64 rest = all.count - hits_.size();
            count = all.capped ? QStringLiteral("تظهر أول %1 نتيجة، وغيرها %2 على الأقل").arg(hits_.size()).arg(rest)
                               : QStringLiteral("تظهر أول %1 نتيجة، وغيرها %2").arg(hits_.size()).arg(rest);
        }
        SearchCount->setText(count);
    } catch (const StoreError& error) {
        hits_.clear();
        SearchResults->clear();
        SearchCount->setText(error.text());
    }
}

// Chooses the result's place, standard and benchmark in the lists through
// the same steps as the teacher's own choices: the grade levels are filled
// and one chosen (which clears what stood below it), the subjects and the
// domains are filled as their selectors would be on getting the focus and
// one chosen (which lists the standards), and the standard is selected
// (which lists its benchmarks).
void TotalStandards::ChooseResult(int row)
{
    if (row < 0 || row >= hits_.size())
        return;
    const CatalogueMatching::Hit hit = hits_.at(row);
    CloseSearch();
    Guarded(this, [&] {
        auto choose = [](QComboBox* list, const QString& text) {
            const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            list->setCurrentIndex(at);
            return at >= 0;
        };
        FillGradeLevels();
        if (!choose(GradeLevel, hit.gradeLevel))
            return;
        FillSubjects();
        if (!choose(Subject, hit.subject))
            return;
        FillDomains();
        if (!choose(Domain, hit.domain))
            return;
        QListWidgetItem* standard = nullptr;
        for (int i = 0; i < Standards->count() && !standard; ++i)
            if (Standards->item(i)->text() == hit.standard)
                standard = Standards->item(i);
        if (!standard)
            return;
        Standards->setCurrentItem(standard);
        Standards->scrollToItem(standard);
        QListWidget* focus = Standards;
        if (hit.benchMark) {
            for (int i = 0; i < BenchMarks->count(); ++i) {
                if (BenchMarks->item(i)->text() == *hit.benchMark) {
                    BenchMarks->setCurrentRow(i);
                    BenchMarks->scrollToItem(BenchMarks->item(i));
                    focus = BenchMarks;
                    break;
                }
            }
        }
        focus->setFocus(Qt::OtherFocusReason);
    });
}

// Keys of the search: the arrows walk the results from the field, Enter
// chooses the current result, Escape closes the search.
bool TotalStandards::SearchKey(QObject* watched, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        CloseSearch();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ChooseResult(SearchResults->currentRow());
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        if (watched == Search && SearchResults->count() > 0) {
            const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1
                             : event->key() == Qt::Key_PageDown ? 5 : -5;
            const int row = qBound(0, SearchResults->currentRow() + step, SearchResults->count() - 1);
            SearchResults->setCurrentRow(row);
            SearchResults->scrollToItem(SearchResults->item(row));
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TotalStandards::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Search || watched == SearchResults) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape and Enter belong to the search, not to a shortcut.
        if (event->type() == QEvent::ShortcutOverride) {
            if (key->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
            return PictureWindow::eventFilter(watched, event);
        }
        if (SearchKey(watched, key))
            return true;
    }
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

namespace {

// Chooses the entry with this text again, if it is listed; no handler runs.
bool ChooseAgain(QComboBox* list, const QString& text)
{
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text, Qt::MatchExactly));
    return list->currentIndex() >= 0;
}

bool ChooseAgain(QListWidget* list, const QString& text)
{
    const QSignalBlocker quiet(list);
    if (text.isEmpty())
        return false;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text) {
            list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

// A part of a file name made of a catalogue text: no folder separators or
// characters that file systems refuse.
QString FileNamePart(const QString& text)
{
    QString part = text.simplified();
    for (QChar& c : part)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    return part.left(80);
}

}  // namespace

void TotalStandards::RefillKeepingChoices()
{
    const QString grade = SelectedGrade();
    const QString subject = SelectedSubject();
    const QString domain = SelectedDomain();
    const QString standard = SelectedStandard();

    FillGradeLevels();
    if (!ChooseAgain(GradeLevel, grade)) {
        ResetBelowGradeLevel();
        return;
    }
    FillSubjects();
    if (!ChooseAgain(Subject, subject)) {
        ChooseAgain(Domain, QString());
        Refill(Standards, {});
        Refill(BenchMarks, {});
        return;
    }
    FillDomains();
    if (!ChooseAgain(Domain, domain)) {
        Refill(Standards, {});
        Refill(BenchMarks, {});
        return;
    }
    FillStandards();
    if (!ChooseAgain(Standards, standard)) {
        Refill(BenchMarks, {});
        return;
    }
    FillBenchMarks();
}

void TotalStandards::ImportCatalogue()
{
    const QString path = AskFileToOpen(this, kImportCaption, kCsvFilter);
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CatalogueExchange::Outcome outcome = CatalogueExchange::ImportCatalogue(path);
    // The new catalogue shows at once, behind the message.
    if (outcome.ok)
        Guarded(this, [&] { RefillKeepingChoices(); });
    QApplication::restoreOverrideCursor();
    ShowMessage(this, outcome.message);
}

void TotalStandards::ExportCatalogue()
{
    const QString grade = SelectedGrade();
    const QString subject = grade.isEmpty() ? QString() : SelectedSubject();
    QString name = kCatalogueFileName;
    if (!grade.isEmpty())
        name = FileNamePart(grade);
    if (!subject.isEmpty())
        name += QStringLiteral(" - ") + FileNamePart(subject);
    const QString path =
        AskFileToSave(this, kExportCaption, QDir::home().filePath(name + QStringLiteral(".csv")), kCsvFilter);
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CatalogueExchange::Outcome outcome = CatalogueExchange::ExportCatalogue(path, grade, subject);
    QApplication::restoreOverrideCursor();
    ShowMessage(this, outcome.message);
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
        // level, subject and domain the earlier row stands under, and
        // however either text was typed. Only a filed benchmark joins the
        // list the placement writes from, so that a placement writes each
        // benchmark once; filed or refused as a duplicate, the box is ready
        // for the next one. A blank benchmark is refused by the store like a
        // failed check, and the box keeps it.
        if (!Store::FileBenchMark(grade, subject, domain, standard, benchMark)) {
            ShowMessage(this, kBenchMarkExists);
            BenchMark->clear();
            return;
        }
        BenchMarks->addItem(benchMark);
        BenchMark->clear();
    });
}

void TotalStandards::PlaceStandardIntoUnit()
{
    if (MyDefs::ActiveUnitName.isEmpty()) {
        // The name is taken without blanks around it. No name, blanks only,
        // or a name too long: no placement (rows under a blank name belong to
        // no unit that the builder could choose). The question comes again
        // next time.
        const QString answer = AskText(this, kAskUnitName).trimmed();
        if (TextRules::IsBlank(answer) || !AllFit(this, {{answer, QStringLiteral("اسم الوحدة")}}))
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
