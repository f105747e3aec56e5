#include "kit/PictureClip.h"

#include <QPainter>

PictureClip::PictureClip(const char* objectName, const QImage& window, const QVector<Piece>& pieces, QObject* parent)
    : QObject(parent), window_(window), pieces_(pieces)
{
    setObjectName(QString::fromLatin1(objectName));
}

QPixmap PictureClip::Clip() const
{
    const QRect clip(clipX_, clipY_, clipWidth_, clipHeight_);
    // A hot-spot's rectangle is its button's: the button's picture is the piece.
    for (const Piece& piece : pieces_)
        if (piece.rect.contains(clip))
            return QPixmap::fromImage(piece.picture.copy(clip.translated(-piece.rect.topLeft())));
    // Anywhere else the look is the window's picture with the buttons over it.
    QImage cut = window_.copy(clip);
    QPainter painter(&cut);
    for (const Piece& piece : pieces_)
        if (piece.rect.intersects(clip))
            painter.drawImage(piece.rect.topLeft() - clip.topLeft(), piece.picture);
    painter.end();
    return QPixmap::fromImage(cut);
}

QImage PictureClip::Picture() const
{
    QImage whole = window_.copy();
    QPainter painter(&whole);
    for (const Piece& piece : pieces_)
        painter.drawImage(piece.rect.topLeft(), piece.picture);
    return whole;
}
