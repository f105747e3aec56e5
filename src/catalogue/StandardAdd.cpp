/*
 * Gives the standard-entry window its title and two captioned buttons, and closes the window when
 * a click comes with index 1.
 */
#include "catalogue/StandardAdd.h"

PictureLayout StandardAdd::Layout()
{
    PictureLayout layout;
    layout.title = QStringLiteral("ادخال المعايير");
    layout.buttons = {
        {QRect(4185, 7350, 3210, 1185), QStringLiteral("خزن")},
        {QRect(825, 7350, 3210, 1185), QStringLiteral("خروج")},
    };
    return layout;
}

StandardAdd::StandardAdd(QWidget* parent)
    : PictureWindow("StandardAdd", QStringLiteral("ادخال المعايير"), Layout(), parent)
{
}

// Any index other than 1 is ignored here.
void StandardAdd::image1Click(int i)
{
    if (i == 1)
        close();
}
