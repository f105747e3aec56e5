#include "kit/PictureWindow.h"

#include "kit/HotSpot.h"
#include "kit/PictureClip.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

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
        Image1.append(new HotSpot(this, i, layout.buttons.at(i).twips));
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
