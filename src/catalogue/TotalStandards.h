#pragma once

#include "shell/PictureWindow.h"

// The catalogue: browse standards by grade level, subject and domain.
class TotalStandards : public PictureWindow {
    Q_OBJECT
public:
    explicit TotalStandards(QWidget* parent = nullptr);
    static PictureLayout Layout();

protected:
    void image1Click(int i) override;
};
