#pragma once

#include "kit/PicturePainter.h"
#include "kit/ProgramWindow.h"

#include <QImage>
#include <QVector>

class HotSpot;
class PictureClip;

// A window drawn as one full-window picture, with its buttons painted on it
// and covered by the hot-spots Image1. Each hot-spot gets a hover look while
// the pointer moves over it and a pressed look while a button is pressed on
// it; the looks are cut on demand from the hover picture PClip1 and the
// pressed picture PClip2. From the keyboard, the hot-spots follow the
// window's own controls in the Tab order, in reading order.
class PictureWindow : public ProgramWindow {
    Q_OBJECT
public:
    PictureWindow(const char* objectName, const QString& caption, const PictureLayout& layout,
                  QWidget* parent = nullptr);

    QVector<HotSpot*> Image1;
    PictureClip* PClip1 = nullptr;
    PictureClip* PClip2 = nullptr;

    // Puts the holder's piece under hot-spot i into its picture slot.
    void ShowHotSpotLook(int i, PictureClip* holder);
    // Empties the picture slot of every hot-spot, in ascending order.
    void ClearHotSpotLooks();

    const QImage& Background() const { return background_; }

    // Pointer events, as the hot-spots and the bare surface report them.
    virtual void HotSpotPressed(int i);
    virtual void HotSpotMoved(int i, int buttonState);
    virtual void BareMoved();
    void HotSpotClicked(int i) { image1Click(i); }
    // A move at a point of the window: routed to the hot-spot under it, or
    // to the bare surface.
    void PointerMovedAt(const QPoint& point, int buttonState);
    // Hot-spot i has got the keyboard focus, for this reason.
    virtual void HotSpotFocused(int i, Qt::FocusReason reason);

    // The hot-spots in keyboard order: the order in which the painted buttons
    // are read, row by row from the top, each row from right to left.
    QVector<HotSpot*> HotSpotsInReadingOrder() const;

    // The first showing puts the hot-spots into the keyboard order, before
    // the window is activated and gives the focus to its first control.
    void setVisible(bool visible) override;

protected:
    // What a click on hot-spot i does.
    virtual void image1Click(int i) = 0;

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Puts the hot-spots at the end of the window's keyboard order, after
    // its own controls, in reading order.
    void orderHotSpotsForKeyboard();

    QImage background_;
    bool keyboardOrdered_ = false;
};
