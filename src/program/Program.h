#pragma once

// The whole run of the program: the application, the main menu (whose
// loading opens the teacher's database, see main.cpp), the day's backup and
// the event loop. SIGTERM, SIGINT and SIGHUP end it as the exit button does. Returns the
// exit status: 0 after the teacher ends the program, 1 when the database
// could not be opened (the teacher is told why in a message box, and the
// menu is never shown). The unit commands of the command line
// (CommandLine.h) run without a window and return their own status.
int RunProgram(int argc, char** argv);
