#pragma once

// The whole run of the program: the application, the main menu (whose
// loading opens Data.mdb beside the program) and the event loop. Returns the
// exit status: 0 after the teacher ends the program, 1 when the database
// could not be opened (the teacher is told why in a message box, and the
// menu is never shown). The catalogue commands of the command line
// (CommandLine.h) run without a window and return their own status.
int RunProgram(int argc, char** argv);
