#pragma once

#include "shell/PictureWindow.h"

// Files a new standard in the catalogue.
class StandardAdd : public PictureWindow {
    Q_OBJECT
public:
    explicit StandardAdd(QWidget* parent = nullptr);
    static PictureLayout Layout();

protected:
    void image1Click(int i) override;
};
