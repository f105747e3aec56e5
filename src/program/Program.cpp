#include "program/Program.h"

#include "kit/Appearance.h"
#include "program/CommandLine.h"
#include "program/MainScreen.h"
#include "kit/Prompter.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int RunProgram(int argc, char** argv)
{
    // Work asked for on the command line runs without a window, so it needs
    // no display: decided before a QApplication would look for one.
    if (CommandLine::NeedsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunCommand(CommandLine::Read(QCoreApplication::arguments()));
    }
    QApplication app(argc, argv);
    // Qt has taken its own arguments (-platform, -style ...); the rest are ours.
    if (const CommandLine line = CommandLine::Read(QApplication::arguments());
        line.action != CommandLine::Action::OpenWindows)
        return RunCommand(line);
    SetUpApplication(app);
    app.setQuitOnLastWindowClosed(false);

    std::unique_ptr<MainScreen> menu;
    try {
        menu = std::make_unique<MainScreen>();
    } catch (const StoreError& error) {
        // Also on the standard error, for whoever started the program from
        // a terminal or a script.
        std::fprintf(stderr, "%s\n", error.text().toUtf8().constData());
        ShowMessage(nullptr, error.text());
        return 1;
    }
    menu->show();
    menu->activateWindow();
    const int status = app.exec();
    OpenWindows::DestroyAll();
    menu.reset();
    MyDefs::CloseCurriculumDatabase();
    return status;
}
