/*
 * Stops at the first empty text, shows that check's message and skips the checks after it.
 */
#include "kit/Checks.h"

#include "kit/Prompter.h"

bool AllPresent(QWidget* window, std::initializer_list<Required> checks)
{
    for (const Required& check : checks) {
        if (check.text.isEmpty()) {
            ShowMessage(window, check.message);
            return false;
        }
    }
    // Also reached when the list of checks is empty.
    return true;
}
