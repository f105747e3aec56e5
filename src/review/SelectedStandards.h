#pragma once

#include "shell/PictureWindow.h"

// Shows a unit's outline and copies it to the clipboard.
class SelectedStandards : public PictureWindow {
    Q_OBJECT
public:
    explicit SelectedStandards(QWidget* parent = nullptr);
    static PictureLayout Layout();

protected:
    void image1Click(int i) override;
};
