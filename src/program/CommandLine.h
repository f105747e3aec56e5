#pragma once

#include <QString>
#include <QStringList>

// What the program is asked to do on its command line. Without arguments it
// opens its windows on the teacher's database (--database names another
// file); the catalogue commands do their work on that database, print what
// the window would have shown on the standard error, and end, with no
// window and no display needed:
//
//   mizan [--database FILE]
//   mizan [--database FILE] --import-catalogue FILE
//   mizan [--database FILE] --export-catalogue FILE [--grade G] [--subject S]
struct CommandLine {
    enum class Action { OpenWindows, ImportCatalogue, ExportCatalogue, Help, Fault };
    Action action = Action::OpenWindows;
    QString database;    // the database named by --database, empty for the teacher's own
    QString file;        // the catalogue file to read or write
    QString gradeLevel;  // the export's grade level, empty for all
    QString subject;     // the export's subject, empty for all
    QString text;        // the help text, or what is wrong with the arguments

    // Reads the arguments (the program's name first).
    static CommandLine Read(const QStringList& arguments);
    // True when the arguments ask for work without a window. Decided on the
    // raw arguments, before any application object exists, so that such work
    // runs where there is no display.
    static bool NeedsNoWindow(int argc, char** argv);
};

// Runs a command that needs no window: opens the database, does the work, prints
// the outcome on the standard error. Returns the exit status: 0 when done, 1
// when the work failed (nothing was changed), 2 for arguments it cannot use.
int RunCommand(const CommandLine& line);
