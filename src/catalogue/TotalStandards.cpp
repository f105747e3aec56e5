/*
 * Describes the catalogue window with a title and four captioned rectangles, the last one flagged
 * true, and closes the window when a click comes with index 1.
 */
#include "catalogue/TotalStandards.h"

PictureLayout TotalStandards::Layout()
{
    PictureLayout layout;
    layout.title = QStringLiteral("معايير الأداء والمحتوى");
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
}

// Every other index, the flagged fourth rectangle's included, passes through with no effect.
void TotalStandards::image1Click(int i)
{
    if (i == 1)
        close();
}
