#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>

// Holds one full-window picture and a clip rectangle, and hands out the piece
// of the picture under that rectangle.
class PictureClip : public QObject {
    Q_OBJECT
public:
    PictureClip(const char* objectName, const QImage& picture, QObject* parent);

    void SetClipX(qint16 x) { clipX_ = x; }
    void SetClipY(qint16 y) { clipY_ = y; }
    void SetClipWidth(qint16 width) { clipWidth_ = width; }
    void SetClipHeight(qint16 height) { clipHeight_ = height; }

    // A new picture of clip width x clip height pixels copied from the
    // clip rectangle of the held picture.
    QPixmap Clip() const;

    const QImage& Picture() const { return picture_; }

private:
    QImage picture_;
    qint16 clipX_ = 0, clipY_ = 0, clipWidth_ = 0, clipHeight_ = 0;
};
