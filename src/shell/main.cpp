// The program starts by loading its main menu, whose loading opens Data.mdb
// beside the program. If the database cannot be opened, the teacher is told
// why and the program ends without showing the menu.
#include "shell/Appearance.h"
#include "shell/MainScreen.h"
#include "shell/Prompter.h"
#include "shell/Windows.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    app.setQuitOnLastWindowClosed(false);

    std::unique_ptr<MainScreen> menu;
    try {
        menu = std::make_unique<MainScreen>();
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.text().toLocal8Bit().constData());
        ShowMessage(nullptr, error.text());
        return 1;
    }
    menu->show();
    menu->activateWindow();
    const int status = app.exec();
    Windows::DestroyAll();
    menu.reset();
    MyDefs::CloseCurriculumDatabase();
    return status;
}
