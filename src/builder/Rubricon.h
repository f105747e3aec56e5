/*
 * Declares a ProgramWindow subclass whose only addition is its constructor.
 */
#pragma once

#include "shell/ProgramWindow.h"

// The measurement-tool builder.
class Rubricon : public ProgramWindow {
    Q_OBJECT
public:
    explicit Rubricon(QWidget* parent = nullptr);
};
