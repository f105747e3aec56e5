#include "windows/review/SelectedStandards.h"

#include "kit/Appearance.h"
#include "kit/Guarded.h"
#include "kit/HotSpot.h"
#include "kit/PrintPreview.h"
#include "kit/Prompter.h"
#include "kit/TextLimit.h"
#include "windows/report/MeasurementTool.h"
#include "windows/report/PrintedTool.h"
#include "windows/report/UnitReport.h"
#include "windows/review/BloomCoverageChart.h"
#include "store/Bloom.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>
#include <QPrinter>
#include <QShortcut>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>

PictureLayout SelectedStandards::Layout()
{
    PictureLayout layout;
    // A light panel behind the outline, as behind the main menu's help text.
    layout.wells = {QRect(25, 85, 536, 422)};
    layout.captions = {
        {QRect(568, 12, 212, 46), QStringLiteral("اختر الوحدة"), 14, Qt::AlignRight | Qt::AlignVCenter},
        {QRect(572, 93, 208, 120), QStringLiteral("معايير ومؤشرات قياس الوحدة المحددة"), 14,
         Qt::AlignRight | Qt::AlignTop},
    };
    layout.buttons = {
        {QRect(4080, 7695, 4500, 1110), QStringLiteral("نسخ للحافظة")},
        {QRect(1125, 7695, 2925, 1110), QStringLiteral("خروج")},
    };
    return layout;
}

SelectedStandards::SelectedStandards(QWidget* parent)
    : PictureWindow("SelectedStandards", QStringLiteral("نسخ المعايير"), Layout(), parent)
{
    UnitName = new QComboBox(this);
    UnitName->setObjectName(QStringLiteral("UnitName"));
    UnitName->setEditable(true);
    // A name typed into the field is not added to the list.
    UnitName->setInsertPolicy(QComboBox::NoInsert);
    UnitName->setLayoutDirection(Qt::RightToLeft);
    UnitName->setFont(ArabicFont(12));
    UnitName->setGeometry(24, 19, 533, UnitName->sizeHint().height());

    Standards = new QPlainTextEdit(this);
    Standards->setObjectName(QStringLiteral("Standards"));
    Standards->setGeometry(33, 93, 520, 406);
    // A long unit scrolls; the lines wrap, so there is nothing to scroll
    // sideways.
    Standards->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Standards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Standards->setLayoutDirection(Qt::RightToLeft);
    Standards->setFont(ArabicFont(12));
    QTextOption option = Standards->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    Standards->document()->setDefaultTextOption(option);

    // Named for a screen reader by the captions painted beside them.
    UnitName->setAccessibleName(QStringLiteral("اختر الوحدة"));
    Standards->setAccessibleName(QStringLiteral("معايير ومؤشرات قياس الوحدة المحددة"));

    // Tab moves on to the buttons: the outline holds no tabs of its own.
    Standards->setTabChangesFocus(true);

    Coverage = new BloomCoverageChart(this);
    Coverage->setGeometry(566, 160, 218, 345);

    setTabOrder(UnitName, Standards);
    setTabOrder(Standards, Coverage);

    // Ctrl+P: the print preview of the chosen unit's rating table, the same
    // document the export writes as Standards.pdf.
    auto* print = new QShortcut(QKeySequence::Print, this);
    print->setObjectName(QStringLiteral("PrintPreview"));
    print->setContext(Qt::WindowShortcut);
    connect(print, &QShortcut::activated, this, &SelectedStandards::printPreview);
    setAccessibleDescription(QStringLiteral("Ctrl+P: معاينة طباعة أداة قياس الوحدة المختارة"));

    // A new entry chosen (by the pointer, the keyboard, or the list's own
    // selection) shows its unit. Choosing the entry already shown again
    // shows it afresh only when the teacher has edited the text since.
    connect(UnitName, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            unitNameClick();
    });
    connect(UnitName, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && (index != shownIndex_ || Standards->document()->isModified()))
            unitNameClick();
    });

    for (HotSpot* spot : Image1)
        spot->raise();
}

void SelectedStandards::formActivate()
{
    // Every activation lists the units afresh, so a unit stored in another
    // window meanwhile shows up, and starts with an empty text. The
    // clipboard is left alone: it may hold what the teacher copied elsewhere.
    Guarded(this, [&] {
        {
            const QSignalBlocker blocker(UnitName);
            UnitName->clear();
            UnitName->clearEditText();
            Sql::Rows query = Store::UnitGrouped();
            while (query.next())
                UnitName->addItem(Sql::Text(query, "UnitName"));
            // Adding to an empty list chooses its first entry; no unit is
            // chosen until the teacher chooses one.
            UnitName->setCurrentIndex(-1);
            UnitName->clearEditText();
        }
        Standards->clear();
        Coverage->Clear();
        shownIndex_ = -1;
    });
}

void SelectedStandards::unitNameClick()
{
    Guarded(this, [&] {
        Standards->clear();
        Coverage->Clear();
        shownIndex_ = -1;
        shownUnit_.clear();
        shownRows_.clear();
        const QString unit = WholeText(UnitName);
        QVector<UnitStandRow> rows = UnitStandRows(unit);
        const QString text = UnitReportText(rows, ReportForm::Review);
        Standards->setPlainText(text);
        // Every indicator line of the outline counts once.
        QStringList indicators;
        for (const UnitStandRow& row : rows)
            indicators << row.BenchMark.value_or(QString());
        Coverage->SetCoverage(Bloom::CoverageOf(indicators, Bloom::Levels(), Bloom::Verbs()));
        Standards->document()->setModified(false);
        shownIndex_ = UnitName->currentIndex();
        shownUnit_ = unit;
        shownRows_ = std::move(rows);
    });
}

void SelectedStandards::copyToClipboard()
{
    Guarded(this, [&] {
        Standards->setFocus(Qt::OtherFocusReason);
        Standards->selectAll();

        // The whole text as it stands now, edits included, with the CR LF
        // line ends of the unit report.
        const QString text = TextWithCrLf(Standards);
        // Beside the plain text, the outline as HTML written right to left,
        // so a word processor keeps the direction and the headings: built
        // from the unit's rows while the text is as shown, from the edited
        // text otherwise.
        const QString html = shownIndex_ >= 0 && !Standards->document()->isModified()
                                 ? OutlineHtml(BuildMeasurementTool(shownUnit_, shownRows_, {}))
                                 : OutlineHtmlFromText(text);
        auto* data = new QMimeData;
        data->setText(text);
        data->setHtml(html);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setMimeData(data);
        // The system may refuse: another program can hold the clipboard
        // open. Some systems give the text back with bare line feeds.
        QString back = clipboard->text();
        if (back.remove(QLatin1Char('\r')) != QString(text).remove(QLatin1Char('\r')))
            throw StoreError(QStringLiteral("تعذر وضع النص على الحافظة: الحافظة مشغولة ببرنامج آخر"));
    });
}

void SelectedStandards::printPreview()
{
    if (shownIndex_ < 0) {
        ShowMessage(this, QStringLiteral("اختر الوحدة أولا لمعاينة طباعة أداة قياسها"));
        return;
    }
    Guarded(this, [&] {
        const MeasurementTool tool = ReadMeasurementTool(shownUnit_);
        ShowPrintPreview(this, shownUnit_, [this, tool](QPrinter* printer) {
            Guarded(this, [&] { PaintMeasurementTool(printer, tool); });
        });
    });
}

void SelectedStandards::image1Click(int i)
{
    switch (i) {
    case 0:
        copyToClipboard();
        break;
    case 1:
        close();
        break;
    default:
        break;
    }
}
