#include "kit/PictureClip.h"

PictureClip::PictureClip(const char* objectName, const QImage& picture, QObject* parent)
    : QObject(parent), picture_(picture)
{
    setObjectName(QString::fromLatin1(objectName));
}

QPixmap PictureClip::Clip() const
{
    return QPixmap::fromImage(picture_.copy(clipX_, clipY_, clipWidth_, clipHeight_));
}
