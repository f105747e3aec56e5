#include "windows/builder/Rubricon.h"

#include "windows/builder/ChoiceBox.h"
#include "windows/scales/StandardScale.h"
#include "kit/Appearance.h"
#include "kit/Checks.h"
#include "kit/EntryLists.h"
#include "kit/Guarded.h"
#include "kit/Prompter.h"
#include "kit/TextLimit.h"
#include "kit/OpenWindows.h"
#include "store/Bloom.h"
#include "store/MyDefs.h"
#include "store/Store.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QAbstractItemView>

namespace {

// The font of every control of the window.
QFont ControlFont()
{
    return ArabicFont(11, true);
}

// Buttons in the colours of the painted buttons of the other windows.
QString ButtonStyle()
{
    const QString normal = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                               .arg(Palette::TealLight.name(), Palette::Teal.name());
    const QString hover = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                              .arg(Palette::TealLight.lighter(125).name(), Palette::TealLight.name());
    const QString pressed = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
                                .arg(Palette::TealDark.name(), Palette::Teal.name());
    // Only the window's own buttons: the message boxes it opens are its
    // children too, and keep the one look of every box of the program.
    return QStringLiteral("#Rubricon > QPushButton { color: white; background: %1; border: 1px solid %4; "
                          "border-radius: 7px; }"
                          "#Rubricon > QPushButton:focus { border: 2px solid %5; }"
                          "#Rubricon > QPushButton:hover { background: %2; border: 2px solid %5; }"
                          "#Rubricon > QPushButton:pressed { background: %3; }"
                          "QLabel#Label3, QLabel#Label4, QLabel#Label5 { color: %6; }"
                          "QLabel#Valuation { color: %7; }")
        .arg(normal, hover, pressed, Palette::TealDark.name(), Palette::Gold.name(), Palette::Teal.name(),
             Palette::Ink.name());
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& rect)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setFont(ControlFont());
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& rect)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->setFont(ControlFont());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QRect& rect)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    box->setFont(ControlFont());
    return box;
}

QListWidget* MakeList(QWidget* parent, const char* name, const QRect& rect)
{
    auto* list = new LineList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(rect);
    list->setFont(ControlFont());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // One line per entry, so that the entries of two parallel lists stand
    // side by side; a long entry shows whole in its tooltip.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

// An entry; the list shows its text whole as its tooltip.
QListWidgetItem* Entry(const QString& text)
{
    return new QListWidgetItem(text);
}

// Each listed indicator carries the identity of its own stored row and the
// text it was stored with, so that an update or a delete acts on exactly that
// row, whatever its twins or the Standard box say.
const int kStoredRow = Qt::UserRole;
const int kStoredText = Qt::UserRole + 1;
// The Bloom level of the indicator's verb, or nothing.
const int kBloomLevel = Qt::UserRole + 2;

QListWidgetItem* IndicatorEntry(const QString& text, qint64 row)
{
    QListWidgetItem* item = Entry(text);
    item->setData(kStoredRow, row);
    item->setData(kStoredText, text);
    return item;
}

// What an indicator's tooltip says: the whole text, and the level of Bloom's
// taxonomy its verb belongs to (the verb check's rule), or that it has no
// verb of the table. The level is also kept with the entry.
void ShowLevel(QListWidgetItem* item, const QVector<Bloom::Verb>& verbs)
{
    const std::optional<QString> level = Bloom::LevelOf(item->text(), verbs);
    const QString line = level ? QStringLiteral("مستوى بلوم: ") + *level
                               : QStringLiteral("لا يحوي فعلا من افعال مستويات بلوم");
    item->setToolTip(item->text() + QLatin1Char('\n') + line);
    item->setData(kBloomLevel, level ? QVariant(*level) : QVariant());
    item->setData(Qt::AccessibleDescriptionRole, line);
}

ChoiceBox* MakeChoice(QWidget* parent, const char* name, const QRect& rect)
{
    auto* box = new ChoiceBox(name, parent);
    box->setGeometry(rect);
    box->setFont(ControlFont());
    return box;
}

// The row of the selected entry of a list, or -1.
int SelectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

}  // namespace

PictureLayout Rubricon::Layout()
{
    PictureLayout layout;
    // The left panel, Bloom's pyramid, and the frame of the check's result.
    layout.wells = {QRect(15, 14, 286, 572), QRect(321, 95, 320, 98)};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    layout.captions = {
        {QRect(23, 24, 267, 52), QStringLiteral("هرم بلوم"), 20, Qt::AlignCenter},
        {QRect(23, 100, 267, 32), QStringLiteral("مستوي التفكير"), 12, right},
        {QRect(25, 168, 264, 32), QStringLiteral("يقوم بقياس"), 12, right},
        {QRect(25, 249, 262, 32), QStringLiteral("الافعال الخاصة به"), 12, right},
        {QRect(644, 16, 138, 30), QStringLiteral("اختر الوحدة"), 12, right},
        {QRect(644, 62, 138, 30), QStringLiteral("اختر المعيار"), 12, right},
        {QRect(648, 98, 134, 30), QStringLiteral("نتيجة القياس"), 12, right},
    };
    return layout;
}

Rubricon::Rubricon(QWidget* parent) : ProgramWindow("Rubricon", QStringLiteral("تقييم المؤشرات"), parent)
{
    backdrop_ = QImage(800, 600, QImage::Format_RGB32);
    PaintBackdrop(backdrop_, Layout());
    {
        // A gold rule under the panel's heading, as under the windows' titles.
        QPainter p(&backdrop_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Palette::Gold, 2));
        p.drawLine(QPointF(70, 76), QPointF(246, 76));
    }
    setStyleSheet(ButtonStyle());

    UnitName = MakeChoice(this, "UnitName", QRect(322, 16, 314, 30));
    Standard = MakeChoice(this, "Standard", QRect(362, 62, 274, 30));
    Command4 = MakeButton(this, "Command4", QStringLiteral("قيم"), QRect(324, 63, 35, 29));
    Valuation = MakeLabel(this, "Valuation", QString(), QRect(325, 98, 312, 92));
    Valuation->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Valuation->setWordWrap(true);
    Valuation->setMargin(6);
    Level = MakeChoice(this, "Level", QRect(23, 134, 267, 30));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("مؤشرات القياس"), QRect(328, 194, 453, 21));
    ArabicLevelNotes = MakeTextBox(this, "ArabicLevelNotes", QRect(25, 204, 264, 30));
    Label5 = MakeLabel(this, "Label5", QStringLiteral("مستويات القياس"), QRect(328, 216, 186, 21));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("مؤشر القياس"), QRect(519, 216, 262, 21));
    Meas = MakeChoice(this, "Meas", QRect(360, 238, 154, 30));
    Command3 = MakeButton(this, "Command3", QStringLiteral("..."), QRect(329, 239, 30, 30));
    Bench = MakeTextBox(this, "Bench", QRect(517, 238, 264, 30));
    Command1 = MakeButton(this, "Command1", QStringLiteral("اضف"), QRect(329, 270, 453, 30));
    ArabicName = MakeList(this, "ArabicName", QRect(25, 285, 262, 224));
    Measures = MakeList(this, "Measures", QRect(329, 301, 185, 246));
    BenchMark = MakeList(this, "BenchMark", QRect(517, 301, 264, 246));
    Command2 = MakeButton(this, "Command2", QStringLiteral("خروج"), QRect(28, 532, 260, 37));
    Command5 = MakeButton(this, "Command5", QStringLiteral("حذف"), QRect(329, 549, 453, 29));

    // For a screen reader, each control is named by the caption painted or
    // written beside it; "..." is named by the window it opens.
    UnitName->setAccessibleName(QStringLiteral("اختر الوحدة"));
    Standard->setAccessibleName(QStringLiteral("اختر المعيار"));
    Valuation->setAccessibleName(QStringLiteral("نتيجة القياس"));
    Level->setAccessibleName(QStringLiteral("مستوي التفكير"));
    ArabicLevelNotes->setAccessibleName(QStringLiteral("يقوم بقياس"));
    ArabicName->setAccessibleName(QStringLiteral("الافعال الخاصة به"));
    Meas->setAccessibleName(QStringLiteral("مستويات القياس"));
    Measures->setAccessibleName(QStringLiteral("مستويات القياس"));
    Bench->setAccessibleName(QStringLiteral("مؤشر القياس"));
    BenchMark->setAccessibleName(QStringLiteral("مؤشرات القياس"));
    Command3->setAccessibleName(QStringLiteral("ادخال قيم المؤشرات"));
    for (QPushButton* button : {Command1, Command2, Command4, Command5})
        button->setAccessibleName(button->text());
    // A level's notes are longer than their one-line box: the whole text
    // shows as the box's tooltip, and a screen reader reads it too.
    connect(ArabicLevelNotes, &QLineEdit::textChanged, this, [this](const QString& text) {
        ArabicLevelNotes->setToolTip(text);
        ArabicLevelNotes->setAccessibleDescription(text);
    });

    // The two parallel lists scroll together, entry beside entry.
    connect(BenchMark->verticalScrollBar(), &QScrollBar::valueChanged, Measures->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(Measures->verticalScrollBar(), &QScrollBar::valueChanged, BenchMark->verticalScrollBar(),
            &QScrollBar::setValue);
    // Standards are long sentences: the list opens wide enough to read them.
    Standard->view()->setMinimumWidth(614);

    // Keyboard order; the labels take no focus.
    const QList<QWidget*> order = {Level,    ArabicName, BenchMark, Measures, Bench,            Command1, Command2,
                                   Command4, Command5,   UnitName,  Standard, ArabicLevelNotes, Meas,     Command3};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    Level->setFocus();

    connect(UnitName, &ChoiceBox::chosen, this, &Rubricon::unitNameClick);
    connect(Standard, &ChoiceBox::chosen, this, &Rubricon::standardClick);
    connect(Level, &ChoiceBox::chosen, this, &Rubricon::levelClick);
    connect(BenchMark, &QListWidget::itemSelectionChanged, this, [this] { indicatorSelectionChanged(BenchMark); });
    connect(Measures, &QListWidget::itemSelectionChanged, this, [this] { indicatorSelectionChanged(Measures); });
    connect(ArabicName, &QListWidget::itemSelectionChanged, this, &Rubricon::arabicNameClick);
    connect(Command1, &QPushButton::clicked, this, &Rubricon::command1Click);
    connect(Command5, &QPushButton::clicked, this, &Rubricon::command5Click);
    connect(Command4, &QPushButton::clicked, this, &Rubricon::command4Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, [] { OpenWindows::Show<StandardScale>(); });

    formLoad();
}

void Rubricon::escapePressed()
{
    Command2->click();
}

void Rubricon::showValuation(const QString& text)
{
    Valuation->setText(text);
    Valuation->setAccessibleDescription(text);
}

void Rubricon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, backdrop_);
}

// Loading the window offers the levels of Bloom's taxonomy, in the order of
// the table.
void Rubricon::formLoad()
{
    Guarded(this, [&] {
        WorkingRecordset = Store::Levels();
        QStringList levels;
        while (WorkingRecordset.next())
            levels << Sql::Text(WorkingRecordset, "ArabicLevel");
        Level->Refill(levels);
    });
}

// Coming to the window lists the units once each, keeping the unit in the
// edit field, and offers the scales anew, so that a scale just entered in the
// scale window can be chosen at once.
void Rubricon::formActivate()
{
    Guarded(this, [&] {
        WorkingRecordset = Store::UnitGrouped();
        QStringList units;
        while (WorkingRecordset.next())
            units << Sql::Text(WorkingRecordset, "UnitName");
        UnitName->Refill(units, UnitName->currentText());

        WorkingRecordset = Store::ScaleGrouped();
        QStringList scales;
        while (WorkingRecordset.next())
            scales << Sql::Text(WorkingRecordset, "ScaleName");
        Meas->Refill(scales);
    });
}

// Choosing a unit lists its standards by name. The indicators of the
// standard chosen before stay listed, but none of them is selected any more.
void Rubricon::unitNameClick()
{
    Guarded(this, [&] {
        const QString unit = WholeText(UnitName);
        WorkingRecordset = Store::UnitStandardGrouped(unit);
        MyDefs::BuilderUnitName = unit;
        QStringList standards;
        while (WorkingRecordset.next())
            standards << MyDefs::StandardNameOf(WorkingRecordset.value(0).toLongLong());
        Standard->Refill(standards);
        leaveIndicator();
    });
}

// Choosing a standard lists its indicators in this unit, each beside the
// scale stored with it.
void Rubricon::standardClick()
{
    Guarded(this, [&] {
        const qint64 standard = MyDefs::StandardIdOf(WholeText(Standard));
        WorkingRecordset = Store::Indicators(WholeText(UnitName), standard);
        QStringList texts, scales;
        QList<qint64> rows;
        while (WorkingRecordset.next()) {
            rows << WorkingRecordset.value("RowId").toLongLong();
            texts << Sql::Text(WorkingRecordset, "BenchMark");
            scales << Sql::Text(WorkingRecordset, "Scale").trimmed();
        }
        const QVector<Bloom::Verb> verbs = Bloom::Verbs();
        syncing_ = true;
        BenchMark->clear();
        Measures->clear();
        for (int i = 0; i < texts.size(); ++i) {
            QListWidgetItem* indicator = IndicatorEntry(texts.at(i), rows.at(i));
            ShowLevel(indicator, verbs);
            BenchMark->addItem(indicator);
            Measures->addItem(Entry(scales.at(i)));
        }
        syncing_ = false;
        leaveIndicator();
    });
}

void Rubricon::indicatorSelectionChanged(QListWidget* list)
{
    if (syncing_)
        return;
    QListWidget* other = list == BenchMark ? Measures : BenchMark;
    const int row = SelectedRow(list);
    if (row < 0) {
        // The teacher took the selection away: nothing is being edited.
        leaveIndicator();
        return;
    }
    selectIndicator(row, other);
}

// Selecting an indicator in either list selects the same position in the
// other and puts the indicator and its scale into the boxes for editing.
void Rubricon::selectIndicator(int row, QListWidget* other)
{
    syncing_ = true;
    if (row < other->count())
        other->setCurrentRow(row);
    syncing_ = false;
    EditingIndicator = true;
    const QListWidgetItem* text = BenchMark->item(row);
    const QListWidgetItem* scale = Measures->item(row);
    Bench->setText(text ? text->text() : QString());
    Bench->setCursorPosition(0);
    Meas->setEditText(scale ? scale->text() : QString());
}

void Rubricon::leaveIndicator()
{
    syncing_ = true;
    BenchMark->setCurrentRow(-1);
    Measures->setCurrentRow(-1);
    syncing_ = false;
    EditingIndicator = false;
}

int Rubricon::selectedIndicator() const
{
    return SelectedRow(BenchMark);
}

qint64 Rubricon::addIndicator(const QString& unit, qint64 standard, const QString& text, const QString& scale)
{
    return Store::AddIndicator(unit, standard, text, scale);
}

// The selected indicator's own stored row takes the edited text and scale;
// when that row is stored no more, a new row is stored.
void Rubricon::updateIndicator(const QString& unit, qint64 standard, const QString& text, const QString& scale)
{
    const int row = selectedIndicator();
    QListWidgetItem* item = BenchMark->item(row);
    const qint64 stored = item->data(kStoredRow).toLongLong();
    qint64 written = stored;
    if (stored == 0 || !Store::UpdateIndicator(stored, item->data(kStoredText).toString(), text, scale))
        written = addIndicator(unit, standard, text, scale);
    item->setText(text);
    item->setData(kStoredRow, written);
    item->setData(kStoredText, text);
    ShowLevel(item, Bloom::Verbs());
    Measures->item(row)->setText(scale.trimmed());
}

// "اضف": stores a new indicator, or the edited one when an indicator is
// selected. Nothing is stored without an indicator text, a scale, a unit and
// a standard of the catalogue.
void Rubricon::command1Click()
{
    Guarded(this, [&] {
        // The boxes show a text stored before the length limit cut short;
        // the indicator being edited and the unit chosen count whole.
        const int selected = EditingIndicator ? selectedIndicator() : -1;
        const QString storedText = selected >= 0 ? BenchMark->item(selected)->text() : QString();
        const QString storedScale =
            selected >= 0 && selected < Measures->count() ? Measures->item(selected)->text() : QString();
        const QString text = WholeText(Bench, {storedText});
        const QString scale = WholeText(Meas, {storedScale});
        const QString unit = WholeText(UnitName);
        if (!AllPresent(this, {{text.trimmed(), QStringLiteral("لابد من كتابة مؤشر القياس")},
                               {scale.trimmed(), QStringLiteral("لابد من كتابة عدد مستويات القياس المطلوب")},
                               {unit.trimmed(), QStringLiteral("لابد من تحديد الوحدة المطلوب انشاء اداة القياس لها")}}))
            return;
        // A text stored already may be longer than a new one can be.
        const bool listedUnit = UnitName->findText(unit, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
        if (!AllFit(this, {{text == storedText ? QString() : text, QStringLiteral("مؤشر القياس")},
                           {scale == storedScale ? QString() : scale, QStringLiteral("مستويات القياس")},
                           {listedUnit ? QString() : unit, QStringLiteral("الوحدة")}}))
            return;
        const qint64 standard = MyDefs::StandardIdOf(WholeText(Standard));
        if (standard == 0) {
            ShowMessage(this, QStringLiteral("لابد من اختيار المعيار المطلوب اضافة مؤشر له"));
            return;
        }

        if (EditingIndicator && selectedIndicator() >= 0) {
            updateIndicator(unit, standard, text, scale);
        } else {
            const qint64 stored = addIndicator(unit, standard, text, scale);
            QListWidgetItem* indicator = IndicatorEntry(text, stored);
            ShowLevel(indicator, Bloom::Verbs());
            syncing_ = true;
            BenchMark->addItem(indicator);
            Measures->addItem(Entry(scale.trimmed()));
            syncing_ = false;
        }
        leaveIndicator();
        Bench->clear();
        Meas->setEditText(QString());
    });
}

// "حذف": deletes the stored row of the selected indicator and takes the
// indicator off both lists.
void Rubricon::command5Click()
{
    Guarded(this, [&] {
        const int row = selectedIndicator();
        if (row < 0) {
            ShowMessage(this, QStringLiteral("لابد من تحديد مؤشر القياس المطلوب حذفه"));
            return;
        }
        const QListWidgetItem* item = BenchMark->item(row);
        if (const qint64 stored = item->data(kStoredRow).toLongLong())
            Store::DeleteIndicator(stored, item->data(kStoredText).toString());
        syncing_ = true;
        delete BenchMark->takeItem(row);
        if (row < Measures->count())
            delete Measures->takeItem(row);
        syncing_ = false;
        leaveIndicator();
    });
}

// Choosing a level lists its verbs, with the level's notes.
void Rubricon::levelClick()
{
    Guarded(this, [&] { showLevelVerbs(); });
}

void Rubricon::showLevelVerbs()
{
    WorkingRecordset = Store::VerbsOfLevel(Level->currentText());
    ArabicName->clear();
    while (WorkingRecordset.next()) {
        ArabicLevelNotes->setText(Sql::Text(WorkingRecordset, "ArabicLevelNotes"));
        ArabicLevelNotes->setCursorPosition(0);
        ArabicName->addItem(Entry(Sql::Text(WorkingRecordset, "ArabicName")));
    }
}

// Clicking a verb starts the indicator text with it.
void Rubricon::arabicNameClick()
{
    const int row = SelectedRow(ArabicName);
    if (row < 0)
        return;
    Bench->setText(ArabicName->item(row)->text());
    Bench->setFocus();
}

// The caption ends in the article "ال" so that a level's name completes its
// last word ("مستوي ال" + "تحليل"). A name that carries the article itself
// ("التحليل", as the starter levels do) is not given a second one, which
// would read "الالتحليل".
static QString FoundCaption(const QString& level)
{
    const QString caption = QStringLiteral("الفعل من الافعال الخاصة بمستويات بلوم - مستوي ال");
    const QString article = QStringLiteral("ال");
    return caption + (level.startsWith(article) ? level.mid(article.size()) : level);
}

// "قيم": finds which level of Bloom's taxonomy the standard's verb belongs
// to. A verb counts when it is followed by a blank somewhere in the
// standard's text; the first verb of the table that occurs decides. Both
// are compared in their matching forms, so short vowels, the tatweel, the
// forms of alif and the like do not matter.
void Rubricon::command4Click()
{
    Guarded(this, [&] {
        const std::optional<QString> level = Bloom::LevelOf(WholeText(Standard), Bloom::Verbs());
        if (!level) {
            showValuation(QStringLiteral("قم بمراجعة افعال مستويات بلوم من القائمة الجانبية"));
            return;
        }
        showValuation(FoundCaption(*level));
        Level->setEditText(*level);
        showLevelVerbs();
    });
}
