/*
 * Keeps the window registry and a replaceable end action in function-local statics, made on first
 * use, and reaches them for lookup, destruction and ending the program.
 */
#include "kit/OpenWindows.h"

#include <QCoreApplication>

namespace OpenWindows {

namespace {
std::function<void()>& EndAction()
{
    static std::function<void()> action = [] { QCoreApplication::exit(0); };
    return action;
}
}  // namespace

QHash<QString, QPointer<QWidget>>& Registry()
{
    static QHash<QString, QPointer<QWidget>> registry;
    return registry;
}

QWidget* Find(const char* className)
{
    return Registry().value(QString::fromLatin1(className)).data();
}

void DestroyAll()
{
    // The copy is walked after the registry is cleared, so it is empty before any window goes; a
    // window already gone leaves a null pointer, and deleting null does nothing.
    const auto windows = Registry();
    Registry().clear();
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

void EndProgram()
{
    EndAction()();
}

void SetEndProgramAction(std::function<void()> action)
{
    // An empty function brings back the default exit with code 0.
    EndAction() = action ? std::move(action) : [] { QCoreApplication::exit(0); };
}

}  // namespace OpenWindows
