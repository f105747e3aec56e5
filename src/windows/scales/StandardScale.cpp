/*
 * Builds the grading-scale entry window from a static picture layout plus three line edits placed
 * beside its painted captions, and stores one grade row per save. The layout supplies the title, a
 * panel, the captions and two buttons; the constructor then adds the edit boxes and sets their
 * screen-reader names and tab order. A click on hot-spot 1 closes the window, and any other index
 * saves. Saving checks that every box is filled, then that every text fits, and only then writes
 * the row.
 */
#include "windows/scales/StandardScale.h"

#include "kit/Appearance.h"
#include "kit/Checks.h"
#include "kit/Guarded.h"
#include "kit/HotSpot.h"
#include "kit/Prompter.h"
#include "kit/TextLimit.h"
#include "store/Store.h"

#include <QLineEdit>

namespace {

// The box is parented to the window, so the window owns it and deletes it. All three boxes get the
// same bold 15.75 font and a name for lookup by object name.
QLineEdit* MakeBox(QWidget* parent, const char* name, const QRect& rect)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    box->setFont(ArabicFont(15.75, true));
    return box;
}

}  // namespace

PictureLayout StandardScale::Layout()
{
    PictureLayout layout;
    layout.title = QStringLiteral("ادخال قيم المؤشرات");
    // One panel behind the three boxes and their captions.
    layout.wells = {QRect(50, 150, 720, 290)};
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    layout.captions = {
        {QRect(520, 182, 230, 39), QStringLiteral("اسم التدريج"), 15, right},
        {QRect(520, 273, 230, 39), QStringLiteral("قيمة المؤشر"), 15, right},
        {QRect(520, 373, 230, 39), QStringLiteral("المعني"), 15, right},
    };
    layout.buttons = {
        {QRect(4185, 7350, 3210, 1185), QStringLiteral("خزن")},
        {QRect(825, 7350, 3210, 1185), QStringLiteral("خروج")},
    };
    return layout;
}

StandardScale::StandardScale(QWidget* parent)
    : PictureWindow("StandardScale", QStringLiteral("ادخال قيم المؤشرات"), Layout(), parent)
{
    ScaleName = MakeBox(this, "ScaleName", QRect(70, 182, 438, 39));
    ScaleGrade = MakeBox(this, "ScaleGrade", QRect(70, 273, 438, 39));
    ScaleValue = MakeBox(this, "ScaleValue", QRect(70, 373, 438, 39));
    // Named for a screen reader by the captions painted beside them.
    ScaleName->setAccessibleName(QStringLiteral("اسم التدريج"));
    ScaleGrade->setAccessibleName(QStringLiteral("قيمة المؤشر"));
    ScaleValue->setAccessibleName(QStringLiteral("المعني"));
    // The tab order runs down the window in the same order as the captions: name, grade, value.
    setTabOrder(ScaleName, ScaleGrade);
    setTabOrder(ScaleGrade, ScaleValue);
    ScaleName->setFocus();
    // The boxes are created after the hot-spots, so they sit above them in the sibling stack;
    // raising each hot-spot puts it back on top so it still receives clicks.
    for (HotSpot* spot : Image1)
        spot->raise();
}

// Only index 1 closes the window; every other index, 0 included, saves.
void StandardScale::image1Click(int i)
{
    if (i == 1)
        close();
    else
        saveGrade();
}

// Stores one grade of a scale, all three texts exactly as typed. The grade
// and its value are emptied only once the row is stored.
void StandardScale::saveGrade()
{
    // The presence check runs first, so an empty box reports its own missing-text message rather
    // than a length message. Either failed check returns with every box left as typed.
    if (!AllPresent(this, {{ScaleName->text(), QStringLiteral("لابد من ادخال اسم التدريج")},
                           {ScaleGrade->text(), QStringLiteral("لابد من ادخال اسم المؤشر")},
                           {ScaleValue->text(), QStringLiteral("لابد من ادخال قيمة المؤشر")}}))
        return;
    if (!AllFit(this, {{ScaleName->text(), QStringLiteral("اسم التدريج")},
                       {ScaleGrade->text(), QStringLiteral("قيمة المؤشر")},
                       {ScaleValue->text(), QStringLiteral("المعني")}}))
        return;
    // ScaleName is not cleared, so the next grade of the same scale needs only a new grade and
    // value.
    Guarded(this, [&] {
        Store::SaveScaleGrade(ScaleName->text(), ScaleGrade->text(), ScaleValue->text());
        ScaleGrade->clear();
        ScaleValue->clear();
    });
}
