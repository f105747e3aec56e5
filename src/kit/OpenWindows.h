#pragma once

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

// The working windows: each exists at most once. Showing one loads it if it
// is not loaded and otherwise brings it to the front and activates it. A
// window that closes itself is destroyed and loaded afresh next time.
namespace OpenWindows {

QHash<QString, QPointer<QWidget>>& Registry();

template <class Window>
Window* Show()
{
    const QString key = QString::fromLatin1(Window::staticMetaObject.className());
    QPointer<QWidget>& slot = Registry()[key];
    if (!slot) {
        auto* window = new Window();
        window->setAttribute(Qt::WA_DeleteOnClose);
        slot = window;
    }
    if (slot->isMinimized())
        slot->showNormal();
    else
        slot->show();
    // The headless platform of the tests cannot raise windows and says so.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        slot->raise();
    slot->activateWindow();
    return static_cast<Window*>(slot.data());
}

// The open window of that class, or nullptr.
QWidget* Find(const char* className);

// Closes and destroys every working window at once, without asking anything.
void DestroyAll();

// Ends the program at once (the main menu's exit). Tests replace the action.
void EndProgram();
void SetEndProgramAction(std::function<void()> action);

}  // namespace OpenWindows
