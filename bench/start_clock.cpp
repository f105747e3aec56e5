// The program's start as the teacher runs it, which prints the moment its
// main menu has been painted for the first time (the system's monotonic
// clock, in nanoseconds) and ends there. The benchmark puts a copy of it
// beside a catalogue and compares that moment with the moment it launched it.
#include "program/Program.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("MainScreen")) {
            seen_ = true;
            // Runs once this paint is over.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    std::printf("%lld\n",
                                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void WatchForTheFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForTheFirstPaint)

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
