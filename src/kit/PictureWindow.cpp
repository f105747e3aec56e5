#include "kit/PictureWindow.h"

#include "kit/HotSpot.h"
#include "kit/PictureClip.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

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
