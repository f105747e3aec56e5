#pragma once

#include "kit/PictureWindow.h"

class QLineEdit;

// Grading scales, entered one grade at a time: each save stores the scale's
// name, a grade and the grade's value as one row. The name stays in its box
// for the next grade of the same scale.
class StandardScale : public PictureWindow {
    Q_OBJECT
public:
    explicit StandardScale(QWidget* parent = nullptr);
    static PictureLayout Layout();

    QLineEdit* ScaleName = nullptr;
    QLineEdit* ScaleGrade = nullptr;
    QLineEdit* ScaleValue = nullptr;

protected:
    void image1Click(int i) override;

private:
    void saveGrade();
};
