#include "windows/catalogue/StandardAdd.h"

#include "windows/catalogue/CatalogueTexts.h"
#include "kit/Appearance.h"
#include "kit/Checks.h"
#include "kit/Guarded.h"
#include "kit/HotSpot.h"
#include "kit/Prompter.h"
#include "kit/TextLimit.h"
#include "store/Store.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

using namespace CatalogueTexts;

namespace {

QLineEdit* TextBox(QWidget* parent, const char* name, const QRect& rect)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    box->setFont(ArabicFont(12));
    return box;
}

}  // namespace

PictureLayout StandardAdd::Layout()
{
    PictureLayout layout;
    layout.title = QStringLiteral("ادخال المعايير");
    layout.wells = {QRect(44, 174, 712, 311)};
    layout.captions = {
        {QRect(512, 186, 220, 39), QStringLiteral("المرحلة الدراسية")},
        {QRect(512, 257, 220, 39), QStringLiteral("المادة الدراسية")},
        {QRect(512, 327, 220, 39), QStringLiteral("مجال المعيار")},
        {QRect(512, 395, 220, 39), QStringLiteral("المعيار")},
    };
    layout.buttons = {
        {QRect(4185, 7350, 3210, 1185), QStringLiteral("خزن")},
        {QRect(825, 7350, 3210, 1185), QStringLiteral("خروج")},
    };
    return layout;
}

StandardAdd::StandardAdd(QWidget* parent)
    : PictureWindow("StandardAdd", QStringLiteral("ادخال المعايير"), Layout(), parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Palette::TealLight);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colours);

    GradeLevel = TextBox(this, "GradeLevel", QRect(62, 186, 438, 39));
    Subject = TextBox(this, "Subject", QRect(62, 257, 438, 39));
    Domain = TextBox(this, "Domain", QRect(62, 327, 438, 39));
    Standard = new QPlainTextEdit(this);
    Standard->setObjectName(QStringLiteral("Standard"));
    Standard->setGeometry(62, 395, 438, 84);
    Standard->setFont(ArabicFont(12));
    Standard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Standard->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lines start at the right, as in the one-line boxes.
    QTextOption lines = Standard->document()->defaultTextOption();
    lines.setTextDirection(Qt::RightToLeft);
    lines.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    Standard->document()->setDefaultTextOption(lines);
    // Tab moves on to the next box, as in the one-line boxes.
    Standard->setTabChangesFocus(true);

    // Named for a screen reader by the captions painted beside them.
    GradeLevel->setAccessibleName(QStringLiteral("المرحلة الدراسية"));
    Subject->setAccessibleName(QStringLiteral("المادة الدراسية"));
    Domain->setAccessibleName(QStringLiteral("مجال المعيار"));
    Standard->setAccessibleName(QStringLiteral("المعيار"));

    setTabOrder(GradeLevel, Subject);
    setTabOrder(Subject, Domain);
    setTabOrder(Domain, Standard);

    for (HotSpot* spot : Image1)
        spot->raise();
}

void StandardAdd::image1Click(int i)
{
    if (i == 1)
        close();
    else
        Store();
}

void StandardAdd::Store()
{
    // Taken exactly as typed: a text of blanks is not empty. The standard
    // keeps every character the box holds (toPlainText would turn a no-break
    // space into a space and a line separator into a line feed); only the
    // breaks between its lines are written as line feeds.
    const QString grade = GradeLevel->text();
    const QString subject = Subject->text();
    const QString domain = Domain->text();
    QString text = Standard->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));

    if (!AllPresent(this, {{grade, kNoGradeLevel}, {subject, kNoSubject}, {domain, kNoDomain}}))
        return;
    if (!AllFit(this, {{grade, QStringLiteral("المرحلة الدراسية")},
                       {subject, QStringLiteral("المادة الدراسية")},
                       {domain, QStringLiteral("مجال المعيار")},
                       {text, QStringLiteral("المعيار")}}))
        return;

    Guarded(this, [&] {
        // A standard text is filed once in the whole catalogue, whatever
        // grade level, subject and domain it was filed under before, and
        // however it was typed (vowelled, another form of alif, ...). A blank
        // text is refused by the store like a failed check, before anything
        // else, and the boxes keep what was typed.
        if (!Store::FileStandard(grade, subject, domain, text))
            ShowMessage(this, kStandardExists);
        // Filed or refused as a duplicate, the boxes are ready for the next
        // standard.
        GradeLevel->clear();
        Standard->clear();
        Subject->clear();
        Domain->clear();
    });
}
