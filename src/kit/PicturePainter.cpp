/*
 * Paints a window's full-window picture from a layout: a paper backdrop with a border, title,
 * wells and captions, then rounded buttons in one of three looks. Button rectangles come in twips
 * and go through TwipsToPixels at each use, so every step lands on the same pixel rectangle.
 * PaintPicture paints the backdrop and has PaintButtonLooks cut each button's rectangle from it
 * and paint the buttons there. It then pastes those pieces back at their rectangles' top-left
 * corners, so a piece shown alone matches the whole picture pixel for pixel.
 */
#include "kit/PicturePainter.h"

#include "kit/Appearance.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// An int divided by 15 is never exactly a half, so the ties rule never decides: 1500 twips give
// 100 pixels, and 337 twips give 22.47, so 22.
qint16 TwipsToPixels(int twips)
{
    // std::nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<qint16>(std::nearbyint(twips / 15.0));
}

QRect TwipsToPixels(const QRect& twips)
{
    // Each value is rounded alone, so the right edge can miss the rounded sum by a pixel: x 100
    // and width 100 twips give 7 and 7, an edge at 14, while 200 twips round to 13.
    return QRect(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
                 TwipsToPixels(twips.height()));
}

namespace {

const int kWidth = 800;
const int kHeight = 600;

void PaintButton(QPainter& p, const PaintedButton& button, Look look)
{
    const QRect area = TwipsToPixels(button.twips);
    // Everything is drawn inside the hot-spot's rectangle, so the piece cut
    // from a picture covers the painted button exactly.
    const QRectF body = QRectF(area).adjusted(3, 3, -3, -3);
    const qreal radius = 10;

    if (look == Look::Hover) {
        QPainterPath shadow;
        shadow.addRoundedRect(body.translated(1.5, 2.5), radius, radius);
        p.fillPath(shadow, QColor(0, 0, 0, 60));
    }

    QPainterPath path;
    // Hover lifts the face up and to the left while its shadow sits lower right, so the button
    // looks raised; the other looks keep the face on the inset body.
    const QRectF face = look == Look::Hover ? body.translated(-0.5, -1) : body;
    path.addRoundedRect(face, radius, radius);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    switch (look) {
    case Look::Normal:
        fill.setColorAt(0, Palette::TealLight);
        fill.setColorAt(1, Palette::Teal);
        break;
    case Look::Hover:
        fill.setColorAt(0, Palette::TealLight.lighter(125));
        fill.setColorAt(1, Palette::TealLight);
        break;
    case Look::Pressed:
        fill.setColorAt(0, Palette::TealDark);
        fill.setColorAt(1, Palette::Teal);
        break;
    }
    p.fillPath(path, fill);
    p.setPen(QPen(look == Look::Hover ? Palette::Gold : Palette::TealDark, look == Look::Hover ? 2.5 : 1.5));
    p.drawPath(path);
    if (look == Look::Pressed) {
        // A sunken edge along the top and the right.
        p.setPen(QPen(QColor(0, 0, 0, 90), 3));
        p.drawLine(face.topLeft() + QPointF(radius, 2), face.topRight() + QPointF(-radius, 2));
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
        p.drawLine(face.topLeft() + QPointF(radius, 2), face.topRight() + QPointF(-radius, 2));
    }

    p.setPen(look == Look::Hover ? QColor(0xff, 0xf6, 0xd8) : QColor(Qt::white));
    p.setFont(ArabicFont(button.vertical ? 13 : 14, true));
    // The label moves with the lifted face on hover and down and right when pressed, so a press
    // seems to sink the text.
    const QPointF shift = look == Look::Pressed ? QPointF(1, 1.5) : (look == Look::Hover ? QPointF(-0.5, -1) : QPointF());
    if (button.vertical) {
        p.save();
        p.translate(face.center() + shift);
        p.rotate(-90);
        // After the turn the face's height runs along the text, so the box swaps width and height
        // around the origin: a 40 by 120 face gives a 120 by 40 box from (-60, -20).
        const QRectF turned(-face.height() / 2, -face.width() / 2, face.height(), face.width());
        p.drawText(turned, Qt::AlignCenter, button.label);
        p.restore();
    } else {
        p.drawText(face.translated(shift), Qt::AlignCenter | Qt::TextWordWrap, button.label);
    }
}

}  // namespace

void PaintBackdrop(QImage& image, const PictureLayout& layout)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Only the fixed 800 by 600 area from the origin is painted, whatever the image's size.
    QLinearGradient paper(0, 0, 0, kHeight);
    paper.setColorAt(0, Palette::Paper);
    paper.setColorAt(1, Palette::PaperShade);
    p.fillRect(QRect(0, 0, kWidth, kHeight), paper);
    // A thin double border around the whole page.
    p.setPen(QPen(Palette::Frame, 2));
    p.drawRoundedRect(QRectF(5, 5, kWidth - 11, kHeight - 11), 8, 8);
    p.setPen(QPen(Palette::Frame, 1));
    p.drawRoundedRect(QRectF(9, 9, kWidth - 19, kHeight - 19), 6, 6);

    if (!layout.title.isEmpty()) {
        p.setFont(TitleFont(22));
        p.setPen(Palette::Teal);
        const QRect band(0, 10, kWidth, 56);
        p.drawText(band, Qt::AlignCenter, layout.title);
        const int w = p.fontMetrics().horizontalAdvance(layout.title);
        p.setPen(QPen(Palette::Gold, 2));
        // The gold rule reaches 20 pixels past each end of the text as the title font measures it:
        // a 200 pixel title gives a rule from 280 to 520.
        p.drawLine(QPointF(kWidth / 2.0 - w / 2.0 - 20, 62), QPointF(kWidth / 2.0 + w / 2.0 + 20, 62));
    }

    for (const QRect& well : layout.wells) {
        QPainterPath path;
        path.addRoundedRect(QRectF(well), 6, 6);
        p.fillPath(path, Palette::Well);
        p.setPen(QPen(Palette::Frame, 1.5));
        p.drawPath(path);
    }

    p.setPen(Palette::Ink);
    for (const PaintedText& caption : layout.captions) {
        p.setFont(ArabicFont(caption.pointSize, true));
        p.drawText(caption.rect, static_cast<int>(caption.align) | Qt::TextWordWrap, caption.text);
    }
}

QImage PaintPicture(const PictureLayout& layout, Look look)
{
    // The whole picture is the backdrop with the pictures of the buttons put
    // over it, so that a button's picture and the whole picture agree to the
    // pixel.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    PaintBackdrop(image, layout);
    const QVector<QImage> buttons = PaintButtonLooks(layout, image, look);
    QPainter p(&image);
    for (int i = 0; i < buttons.size(); ++i)
        p.drawImage(TwipsToPixels(layout.buttons.at(i).twips).topLeft(), buttons.at(i));
    return image;
}

QVector<QImage> PaintButtonLooks(const PictureLayout& layout, const QImage& backdrop, Look look)
{
    QVector<QImage> looks;
    for (const PaintedButton& button : layout.buttons) {
        const QRect area = TwipsToPixels(button.twips);
        // The piece starts as the backdrop under the button, so the button's antialiased edges
        // blend with the same paper as in the whole picture.
        QImage piece = backdrop.copy(area);
        QPainter p(&piece);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Shifting by the corner lets PaintButton draw in window pixels; a non-empty rectangle
        // always meets itself, so the button itself is among those painted.
        p.translate(-area.topLeft());
        // A neighbour whose rectangle reaches into this one (by a pixel, as
        // rounded twips may) is painted there too, in the window's order.
        for (const PaintedButton& other : layout.buttons)
            if (TwipsToPixels(other.twips).intersects(area))
                PaintButton(p, other, look);
        p.end();
        looks.append(piece);
    }
    return looks;
}
