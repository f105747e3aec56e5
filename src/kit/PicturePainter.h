#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

// What a picture window's full-window picture shows. Buttons are given in
// twips, exactly as their hot-spots, so the painted buttons and the
// hot-spots always agree.
struct PaintedText {
    QRect rect;  // pixels
    QString text;
    qreal pointSize = 13;
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
};

struct PaintedButton {
    QRect twips;
    QString label;
    bool vertical = false;  // written from bottom to top, for a tall narrow button
};

struct PictureLayout {
    QString title;                   // painted at the top, empty for none
    QVector<QRect> wells;            // light framed panels behind controls (pixels)
    QVector<PaintedText> captions;   // field captions and other painted texts
    QVector<PaintedButton> buttons;  // one per hot-spot, in index order
};

enum class Look { Normal, Hover, Pressed };

// The 800 x 600 picture of a window with every button in one look. The three
// looks differ from each other only inside the button rectangles.
QImage PaintPicture(const PictureLayout& layout, Look look);

// Each button alone in one look: the picture of its rectangle, painted over
// that rectangle of the backdrop (PaintBackdrop's picture, whose edges it
// blends with). The same pixels as the button in PaintPicture's whole
// picture of that look.
QVector<QImage> PaintButtonLooks(const PictureLayout& layout, const QImage& backdrop, Look look);

// Paints the background, title, wells and captions (no buttons), for windows
// with ordinary push buttons.
void PaintBackdrop(QImage& image, const PictureLayout& layout);

// Twips to pixels: divided by 15 and rounded to the nearest integer, a half
// going to the even neighbour.
qint16 TwipsToPixels(int twips);
QRect TwipsToPixels(const QRect& twips);
