#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QVector>

// One look of a window's buttons (hover or pressed): a picture of each button
// in that look, over the window's picture, which the looks leave as it is
// outside the buttons. Hands out the piece of that look under a clip
// rectangle.
class PictureClip : public QObject {
    Q_OBJECT
public:
    // A button's picture and where it lies on the window, in pixels.
    struct Piece {
        QRect rect;
        QImage picture;
    };

    PictureClip(const char* objectName, const QImage& window, const QVector<Piece>& pieces, QObject* parent);

    void SetClipX(qint16 x) { clipX_ = x; }
    void SetClipY(qint16 y) { clipY_ = y; }
    void SetClipWidth(qint16 width) { clipWidth_ = width; }
    void SetClipHeight(qint16 height) { clipHeight_ = height; }

    // A new picture of clip width x clip height pixels: the look under the
    // clip rectangle.
    QPixmap Clip() const;

    // The whole window in this look, put together when asked (to compare
    // with; the clip holds only the buttons).
    QImage Picture() const;

private:
    QImage window_;
    QVector<Piece> pieces_;
    qint16 clipX_ = 0, clipY_ = 0, clipWidth_ = 0, clipHeight_ = 0;
};
