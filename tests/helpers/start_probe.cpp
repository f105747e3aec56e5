// The program's start as the teacher runs it, with one difference: the
// message box writes its text on the standard output and returns at once,
// where the real one would wait for the teacher's click. The start tests
// copy this program into a folder beside a Data.mdb of their making and read
// what the teacher would have been told. When the main menu comes up, the
// probe says so and ends, as the teacher's exit button would.
#include "program/Program.h"
#include "kit/Prompter.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace {

class PrintingPrompter : public Prompter {
public:
    void Message(QWidget*, const QString& text) override
    {
        std::printf("message box:\n%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }
    QString Input(QWidget*, const QString& prompt) override
    {
        std::printf("input box:\n%s\n", prompt.toUtf8().constData());
        std::fflush(stdout);
        return QString(QLatin1String(""));
    }
};

// Runs once the event loop has started, that is, after the menu was shown.
void EndOnceTheMenuIsShown()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    std::printf("shown: %s\n", window->objectName().toUtf8().constData());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(EndOnceTheMenuIsShown)

int main(int argc, char** argv)
{
    static PrintingPrompter prompter;
    Prompter::Install(&prompter);
    return RunProgram(argc, argv);
}
