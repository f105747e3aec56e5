#pragma once

#include <QString>
#include <initializer_list>

class QWidget;

// One check of an action's input: a text that must not be empty, and what
// the teacher is told when it is.
struct Required {
    QString text;
    QString message;
};

// Runs the checks in their order and shows the first failure only.
// True when every text is present.
bool AllPresent(QWidget* window, std::initializer_list<Required> checks);
