#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

// What the program is asked to do on its command line. Without arguments it
// opens its windows on the teacher's database (--database names another
// file); the commands do their work on that database and end, with no window
// and no display needed:
//
//   mizan [--database FILE]
//   mizan [--database FILE] --list-units             the stored units, one a line
//   mizan [--database FILE] --export UNIT --to DIR   the unit's three files into DIR
//   mizan [--database FILE] --import-catalogue FILE
//   mizan [--database FILE] --export-catalogue FILE [--grade G] [--subject S]
//   mizan --help
//
// Qt's own options (-platform and the like) are left to Qt.
struct CommandLine {
    enum class Action { OpenWindows, ListUnits, ExportUnit, ImportCatalogue, ExportCatalogue, Help, Fault };
    Action action = Action::OpenWindows;
    QString unit;        // the unit to export
    QString folder;      // where its files go
    QString database;    // the database named by --database, empty for the teacher's own
    QString file;        // the catalogue file to read or write
    QString gradeLevel;  // the catalogue export's grade level, empty for all
    QString subject;     // the catalogue export's subject, empty for all
    QString text;        // the help text, or what is wrong with the arguments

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
// unit does not exist, a file cannot be written or read, or an import is
// refused (nothing is then changed); 2 for arguments it cannot use.
int RunCommand(const CommandLine& line, std::FILE* out = stdout, std::FILE* err = stderr,
               const std::function<void()>& openDatabase = {});

// The whole run of a command that needs no window: an application without a
// display (the PDF still gets its fonts), the command, its exit status.
int RunWithoutWindow(int argc, char** argv);
