// The program starts by loading its main menu, whose loading opens the
// teacher's database: the file named by --database, else Data.mdb beside
// the program, else the one in the teacher's data folder (made from the
// built-in seed on the first start). If the database cannot be opened, the
// teacher is told why and the program ends without showing the menu.
#include "program/Program.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
