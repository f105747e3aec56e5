/*
 * Lays out the copy window's two picture buttons and handles clicks; only the second button, exit,
 * does anything here, closing the window.
 */
#include "review/SelectedStandards.h"

PictureLayout SelectedStandards::Layout()
{
    PictureLayout layout;
    layout.buttons = {
        {QRect(4080, 7695, 4500, 1110), QStringLiteral("نسخ للحافظة")},
        {QRect(1125, 7695, 2925, 1110), QStringLiteral("خروج")},
    };
    return layout;
}

SelectedStandards::SelectedStandards(QWidget* parent)
    : PictureWindow("SelectedStandards", QStringLiteral("نسخ المعايير"), Layout(), parent)
{
}

void SelectedStandards::image1Click(int i)
{
    // Index 1 is the second entry of Layout's buttons.
    if (i == 1)
        close();
}
