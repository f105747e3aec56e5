#include "program/Program.h"

#include "kit/Appearance.h"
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
    QApplication app(argc, argv);
    SetUpApplication(app);
    // The installed desktop entry, so that a desktop shows the program's
    // name and icon for its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("mizan"));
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
