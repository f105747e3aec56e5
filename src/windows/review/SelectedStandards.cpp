#include "windows/review/SelectedStandards.h"

#include "kit/Appearance.h"
#include "kit/Guarded.h"
#include "kit/HotSpot.h"
#include "kit/TextLimit.h"
#include "windows/report/UnitReport.h"
#include "windows/review/BloomCoverageChart.h"
#include "store/Bloom.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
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
    Standards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Standards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Standards->setLayoutDirection(Qt::RightToLeft);
    Standards->setFont(ArabicFont(12));
    QTextOption option = Standards->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    Standards->document()->setDefaultTextOption(option);

    Coverage = new BloomCoverageChart(this);
    Coverage->setGeometry(566, 160, 218, 345);

    setTabOrder(UnitName, Standards);
    setTabOrder(Standards, Coverage);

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
        const QVector<UnitStandRow> rows = UnitStandRows(WholeText(UnitName));
        const QString text = UnitReportText(rows, ReportForm::Review);
        Standards->setPlainText(text);
        // Every indicator line of the outline counts once.
        QStringList indicators;
        for (const UnitStandRow& row : rows)
            indicators << row.BenchMark.value_or(QString());
        Coverage->SetCoverage(Bloom::CoverageOf(indicators, Bloom::Levels(), Bloom::Verbs()));
        Standards->document()->setModified(false);
        shownIndex_ = UnitName->currentIndex();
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
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
        // The system may refuse: another program can hold the clipboard
        // open. Some systems give the text back with bare line feeds.
        QString back = clipboard->text();
        if (back.remove(QLatin1Char('\r')) != QString(text).remove(QLatin1Char('\r')))
            throw StoreError(QStringLiteral("تعذر وضع النص على الحافظة: الحافظة مشغولة ببرنامج آخر"));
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
