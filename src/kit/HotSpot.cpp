#include "kit/HotSpot.h"

#include "kit/Appearance.h"
#include "kit/PicturePainter.h"
#include "kit/PictureWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// What a screen reader is told about a hot-spot: a button named by its
// painted caption, which it can press.
class HotSpotAccessible : public QAccessibleWidget {
public:
    explicit HotSpotAccessible(HotSpot* spot) : QAccessibleWidget(spot, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<HotSpot*>(widget())->PressByKeyboard();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* HotSpotInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("HotSpot") && object && object->isWidgetType())
        return new HotSpotAccessible(static_cast<HotSpot*>(object));
    return nullptr;
}

bool IsPressKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

HotSpot::HotSpot(PictureWindow* window, int index, const QRect& twips, const QString& caption)
    : QWidget(window), window_(window), index_(index), twips_(twips)
{
    static const bool accessible = [] {
        QAccessible::installFactory(HotSpotInterface);
        return true;
    }();
    Q_UNUSED(accessible);

    setObjectName(QStringLiteral("Image1_%1").arg(index));
    setGeometry(TwipsToPixels(twips));
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only: a pointer click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(caption);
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
    if (picture_.isNull() && !hasFocus())
        return;
    QPainter painter(this);
    if (!picture_.isNull())
        painter.drawPixmap(0, 0, picture_);
    if (hasFocus()) {
        // The focus frame: a gold ring around the painted button and a
        // dotted line just inside its face, drawn over whatever look it has.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::Gold, 2.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 11, 11);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1.5, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(7, 7, -7, -7), 6, 6);
    }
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

void HotSpot::keyPressEvent(QKeyEvent* event)
{
    if (!IsPressKey(event->key()) || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || keyDown_)
        return;
    keyDown_ = event->key();
    window_->HotSpotPressed(index_);
}

void HotSpot::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != keyDown_ || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    keyDown_ = 0;
    clickByKeyboard();
}

void HotSpot::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
    window_->HotSpotFocused(index_, event->reason());
}

void HotSpot::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A key let go elsewhere presses nothing here.
    if (keyDown_) {
        keyDown_ = 0;
        ClearPicture();
    }
    update();
}

void HotSpot::PressByKeyboard()
{
    window_->HotSpotPressed(index_);
    clickByKeyboard();
}

void HotSpot::clickByKeyboard()
{
    // The click may close the window; the look is put back only on a
    // hot-spot that is still there.
    const QPointer<HotSpot> self(this);
    window_->HotSpotClicked(index_);
    if (self)
        ClearPicture();
}
