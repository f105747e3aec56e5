#pragma once

#include "kit/Prompter.h"
#include "store/StoreError.h"

#include <utility>

// Runs a handler's body. A failure of the database, a file or the clipboard
// stops the handler at that point and is reported with the platform's text;
// rows already committed stay, and the program keeps running.
// Returns false when the body failed.
template <class Body>
bool Guarded(QWidget* window, Body&& body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const StoreError& error) {
        ShowMessage(window, error.text());
        return false;
    }
}
