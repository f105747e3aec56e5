#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

// What the program is asked to do on its command line. Without arguments it
// opens its windows; the unit commands do their work on the database and
// end, with no window and no display needed:
//
//   mizan --list-units              the stored units, one a line
//   mizan --export UNIT --to DIR    the unit's three files into DIR
//   mizan --help
//
// each with --database FILE to work on another file than the program's own
// (Data.mdb beside the program, else the one in the teacher's data folder).
// Qt's own options (-platform and the like) are left to Qt.
struct CommandLine {
    enum class Action { OpenWindows, ListUnits, ExportUnit, Help, Fault };
    Action action = Action::OpenWindows;
    QString unit;      // the unit to export
    QString folder;    // where its files go
    QString database;  // the database file; empty for the program's own
    QString text;      // the help text, or what is wrong with the arguments

    // Reads the arguments (the program's name first).
    static CommandLine Read(const QStringList& arguments);
    // True when the arguments ask for work without a window. Decided on the
    // raw arguments, before any application object exists, so that such work
    // runs where there is no display.
    static bool NeedsNoWindow(int argc, char** argv);
};

// Does what the command line asks, writing what it gives to out and what
// went wrong to err; the database is opened by openDatabase (by default the
// file the command line names, else the program's own; a command never
// makes one). Returns
// the exit status: 0 when done; 1 when the database cannot be opened, the
// unit does not exist or a file cannot be written; 2 for arguments it cannot
// use.
int RunCommand(const CommandLine& line, std::FILE* out = stdout, std::FILE* err = stderr,
               const std::function<void()>& openDatabase = {});

// The whole run of a command that needs no window: an application without a
// display (the PDF still gets its fonts), the command, its exit status.
int RunWithoutWindow(int argc, char** argv);
