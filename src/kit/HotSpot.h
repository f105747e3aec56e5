#pragma once

#include <QPixmap>
#include <QWidget>

class PictureWindow;

// An invisible rectangle over a painted button. It reports presses, moves
// (with the button state: 1 left, 2 right, 4 middle) and clicks with its
// index, and draws the piece of picture put into its slot, if any.
//
// It is also a button for the keyboard and for a screen reader: Tab reaches
// it (a click of the pointer does not take the focus away from the box the
// teacher is typing in), a frame in the program's gold shows that it has the
// focus, Enter or Space presses it, and it is announced as a button with the
// caption painted under it.
class HotSpot : public QWidget {
    Q_OBJECT
public:
    HotSpot(PictureWindow* window, int index, const QRect& twips, const QString& caption = QString());

    int Index() const { return index_; }
    const QRect& Twips() const { return twips_; }

    // The picture slot: empty means transparent.
    void SetPicture(const QPixmap& piece);
    void ClearPicture();
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }

    // What a press by the keyboard or by a screen reader does: the pressed
    // look while the key is down, then the click, then the normal look.
    void PressByKeyboard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void clickByKeyboard();

    PictureWindow* window_;
    int index_;
    QRect twips_;
    QPixmap picture_;
    bool leftPressed_ = false;
    // The key that pressed the hot-spot and is still held, or 0.
    int keyDown_ = 0;
};
