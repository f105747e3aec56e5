#include "kit/PictureWindow.h"

#include "kit/HotSpot.h"
#include "kit/PictureClip.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

struct Pictures {
    QImage normal, hover, pressed;
};

// The pictures are painted once per window kind and kept, like pictures
// stored with a window; only the pieces are cut on demand.
const Pictures& PicturesFor(const QString& name, const PictureLayout& layout)
{
    static QHash<QString, Pictures> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, Pictures{PaintPicture(layout, Look::Normal), PaintPicture(layout, Look::Hover),
                                         PaintPicture(layout, Look::Pressed)});
    return *it;
}

}  // namespace

PictureWindow::PictureWindow(const char* objectName, const QString& caption, const PictureLayout& layout,
                             QWidget* parent)
    : ProgramWindow(objectName, caption, parent)
{
    const Pictures& pictures = PicturesFor(QString::fromLatin1(objectName), layout);
    background_ = pictures.normal;
    PClip1 = new PictureClip("PClip1", pictures.hover, this);
    PClip2 = new PictureClip("PClip2", pictures.pressed, this);
    setMouseTracking(true);
    for (int i = 0; i < layout.buttons.size(); ++i)
        Image1.append(new HotSpot(this, i, layout.buttons.at(i).twips, layout.buttons.at(i).label));
}

void PictureWindow::ShowHotSpotLook(int i, PictureClip* holder)
{
    HotSpot* spot = Image1.at(i);
    const QRect& twips = spot->Twips();
    holder->SetClipX(TwipsToPixels(twips.x()));
    holder->SetClipY(TwipsToPixels(twips.y()));
    holder->SetClipWidth(TwipsToPixels(twips.width()));
    holder->SetClipHeight(TwipsToPixels(twips.height()));
    spot->SetPicture(holder->Clip());
}

void PictureWindow::ClearHotSpotLooks()
{
    for (HotSpot* spot : Image1)
        spot->ClearPicture();
}

void PictureWindow::HotSpotPressed(int i)
{
    ShowHotSpotLook(i, PClip2);
}

void PictureWindow::HotSpotMoved(int i, int buttonState)
{
    ShowHotSpotLook(i, buttonState == 1 ? PClip2 : PClip1);
}

void PictureWindow::BareMoved()
{
    ClearHotSpotLooks();
}

void PictureWindow::PointerMovedAt(const QPoint& point, int buttonState)
{
    for (HotSpot* spot : Image1) {
        if (spot->geometry().contains(point)) {
            HotSpotMoved(spot->Index(), buttonState);
            return;
        }
    }
    if (rect().contains(point) && !childAt(point))
        BareMoved();
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
}

void PictureWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over the window's own surface only; a move that reaches us from
    // a control lying over the picture is not a move over the bare window.
    if (!childAt(event->position().toPoint()))
        BareMoved();
}

void PictureWindow::HotSpotFocused(int, Qt::FocusReason) {}

QVector<HotSpot*> PictureWindow::HotSpotsInReadingOrder() const
{
    QVector<HotSpot*> order = Image1;
    // Two buttons whose heights overlap stand in one row: the one further
    // right comes first. Otherwise the higher one comes first.
    std::stable_sort(order.begin(), order.end(), [](const HotSpot* a, const HotSpot* b) {
        const QRect ra = a->geometry(), rb = b->geometry();
        const bool sameRow = ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
        if (sameRow)
            return ra.right() > rb.right();
        return ra.top() < rb.top();
    });
    return order;
}

void PictureWindow::orderHotSpotsForKeyboard()
{
    // The hot-spots were made before the window's controls; the controls'
    // own order is set by each window. Find the last widget of the chain that
    // is not a hot-spot and hang the hot-spots after it.
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!qobject_cast<HotSpot*>(w))
            last = w;
    }
    QWidget* previous = last;
    for (HotSpot* spot : HotSpotsInReadingOrder()) {
        if (previous)
            setTabOrder(previous, spot);
        previous = spot;
    }
}

void PictureWindow::showEvent(QShowEvent* event)
{
    if (!keyboardOrdered_) {
        keyboardOrdered_ = true;
        orderHotSpotsForKeyboard();
    }
    ProgramWindow::showEvent(event);
}
