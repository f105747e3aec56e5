// The program starts by loading its main menu, whose loading opens Data.mdb
// beside the program. If the database cannot be opened, the teacher is told
// why and the program ends without showing the menu.
#include "program/Program.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
