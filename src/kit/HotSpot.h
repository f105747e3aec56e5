#pragma once

#include <QPixmap>
#include <QWidget>

class PictureWindow;

// An invisible rectangle over a painted button. It reports presses, moves
// (with the button state: 1 left, 2 right, 4 middle) and clicks with its
// index, and draws the piece of picture put into its slot, if any.
class HotSpot : public QWidget {
    Q_OBJECT
public:
    HotSpot(PictureWindow* window, int index, const QRect& twips);

    int Index() const { return index_; }
    const QRect& Twips() const { return twips_; }

    // The picture slot: empty means transparent.
    void SetPicture(const QPixmap& piece);
    void ClearPicture();
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PictureWindow* window_;
    int index_;
    QRect twips_;
    QPixmap picture_;
    bool leftPressed_ = false;
};
