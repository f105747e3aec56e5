// The program starts by loading its main menu, whose loading opens Data.mdb
// beside the program. If the database cannot be opened, the teacher is told
// why and the program ends without showing the menu. A command line that asks
// for work without windows (listing the units, exporting one) is done
// without them.
#include "program/CommandLine.h"
#include "program/Program.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> status = RunCommandLine(argc, argv))
        return *status;
    return RunProgram(argc, argv);
}
