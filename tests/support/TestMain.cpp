// Every test program runs its GoogleTest cases inside one QApplication,
// right to left with the program's font, headless unless a display is asked for.
#include "kit/Appearance.h"
#include "kit/OpenWindows.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Windows a test left open go at the end, as they do when the program ends.
    OpenWindows::DestroyAll();
    return status;
}
