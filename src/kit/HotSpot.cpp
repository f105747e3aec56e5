#include "kit/HotSpot.h"

#include "kit/PicturePainter.h"
#include "kit/PictureWindow.h"

#include <QMouseEvent>
#include <QPainter>

HotSpot::HotSpot(PictureWindow* window, int index, const QRect& twips)
    : QWidget(window), window_(window), index_(index), twips_(twips)
{
    setObjectName(QStringLiteral("Image1_%1").arg(index));
    setGeometry(TwipsToPixels(twips));
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

void HotSpot::SetPicture(const QPixmap& piece)
{
    picture_ = piece;
    update();
}

void HotSpot::ClearPicture()
{
    if (picture_.isNull())
        return;
    picture_ = QPixmap();
    update();
}

void HotSpot::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void HotSpot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    window_->HotSpotPressed(index_);
}

void HotSpot::mouseMoveEvent(QMouseEvent* event)
{
    const int buttons = static_cast<int>(event->buttons()) & 7;
    // While a button is held the toolkit keeps sending moves here even when
    // the pointer has left; pass those on to whatever lies under it.
    if (rect().contains(event->position().toPoint()))
        window_->HotSpotMoved(index_, buttons);
    else
        window_->PointerMovedAt(mapTo(window_, event->position().toPoint()), buttons);
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPressed_ && rect().contains(event->position().toPoint());
    leftPressed_ = false;
    if (click)
        window_->HotSpotClicked(index_);
}
