#pragma once

#include <QString>

// The whole run of the program: the application, the main menu (whose
// loading opens the teacher's database, see main.cpp), the day's backup and
// the event loop. SIGTERM, SIGINT and SIGHUP end it as the exit button does. Returns the
// exit status: 0 after the teacher ends the program, 1 when the database
// could not be opened (the teacher is told why in a message box, and the
// menu is never shown). The unit and catalogue commands of the command line
// (CommandLine.h) run without a window and return their own status.
int RunProgram(int argc, char** argv);

// The file the program works on: the one named by --database (`requested`),
// else the teacher's own (DatabaseFile::ProgramDatabase); made from the
// built-in seed in the teacher's data folder on the very first start. Throws
// StoreError when there is none to be had.
QString DatabaseToOpen(const QString& requested);
