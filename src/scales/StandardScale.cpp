/*
 * Lays out the scale entry window with its store and exit buttons; a click closes the window only
 * when it is the exit button.
 */
#include "scales/StandardScale.h"

PictureLayout StandardScale::Layout()
{
    PictureLayout layout;
    layout.title = QStringLiteral("ادخال قيم المؤشرات");
    layout.buttons = {
        {QRect(4185, 7350, 3210, 1185), QStringLiteral("خزن")},
        {QRect(825, 7350, 3210, 1185), QStringLiteral("خروج")},
    };
    return layout;
}

StandardScale::StandardScale(QWidget* parent)
    : PictureWindow("StandardScale", QStringLiteral("ادخال قيم المؤشرات"), Layout(), parent)
{
}

void StandardScale::image1Click(int i)
{
    // Index 1 is the second entry of Layout's buttons, the exit.
    if (i == 1)
        close();
}
