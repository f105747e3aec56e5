#pragma once

#include "shell/PictureWindow.h"

// Grading scales, entered one grade at a time.
class StandardScale : public PictureWindow {
    Q_OBJECT
public:
    explicit StandardScale(QWidget* parent = nullptr);
    static PictureLayout Layout();

protected:
    void image1Click(int i) override;
};
