/*
 * Builds the two Arabic fonts by family name and point size, and gives the application its name,
 * right-to-left direction and an 11-point default font.
 */
#include "kit/Appearance.h"

#include "kit/Prompter.h"

#include <QApplication>

QFont ArabicFont(qreal pointSize, bool bold)
{
    QFont font(QStringLiteral("Noto Sans Arabic UI"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont TitleFont(qreal pointSize)
{
    // Always bold, whereas ArabicFont leaves boldness to its caller.
    QFont font(QStringLiteral("Noto Naskh Arabic UI"));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

void SetUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("mizan"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    app.setFont(ArabicFont(11));
}
