#include "kit/PictureWindow.h"

#include "kit/HotSpot.h"
#include "kit/PictureClip.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// A window's picture with its buttons in the normal look, and the picture of
// each button in the hover and the pressed look.
struct Pictures {
    QImage normal;
    QVector<PictureClip::Piece> hover, pressed;
};

QVector<PictureClip::Piece> Pieces(const PictureLayout& layout, const QImage& backdrop, Look look)
{
    const QVector<QImage> looks = PaintButtonLooks(layout, backdrop, look);
    QVector<PictureClip::Piece> pieces;
    for (int i = 0; i < looks.size(); ++i)
        pieces.append({TwipsToPixels(layout.buttons.at(i).twips), looks.at(i)});
    return pieces;
}

// The pictures are painted once per window kind and kept, like pictures
// stored with a window: one of the whole window, and the buttons' other
// looks button by button (the looks differ only there).
const Pictures& PicturesFor(const QString& name, const PictureLayout& layout)
{
    static QHash<QString, Pictures> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        Pictures pictures;
        pictures.normal = PaintPicture(layout, Look::Normal);
        QImage backdrop(pictures.normal.size(), pictures.normal.format());
        PaintBackdrop(backdrop, layout);
        pictures.hover = Pieces(layout, backdrop, Look::Hover);
        pictures.pressed = Pieces(layout, backdrop, Look::Pressed);
        it = cache.insert(name, pictures);
    }
    return *it;
}

}  // namespace

PictureWindow::PictureWindow(const char* objectName, const QString& caption, const PictureLayout& layout,
                             QWidget* parent)
    : ProgramWindow(objectName, caption, parent)
{
    const Pictures& pictures = PicturesFor(QString::fromLatin1(objectName), layout);
    background_ = pictures.normal;
    PClip1 = new PictureClip("PClip1", pictures.normal, pictures.hover, this);
    PClip2 = new PictureClip("PClip2", pictures.normal, pictures.pressed, this);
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
    // The hot-spots were made before the window's controls, so they stand
    // first in the keyboard order. A widget that comes back to the window
    // joins the end of the order: take each hot-spot off the window and put
    // it back, in reading order. (Reordering with setTabOrder would keep the
    // right cycle but leave the window's own start before the first
    // hot-spot, and the window would open with a button focused.) Coming
    // back also puts them on top of the controls, where they belong.
    for (HotSpot* spot : HotSpotsInReadingOrder()) {
        const QRect place = spot->geometry();
        spot->setParent(nullptr);
        spot->setParent(this);
        spot->setGeometry(place);
        spot->show();
    }
}

void PictureWindow::setVisible(bool visible)
{
    if (visible && !keyboardOrdered_) {
        keyboardOrdered_ = true;
        orderHotSpotsForKeyboard();
    }
    ProgramWindow::setVisible(visible);
}
