#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>

// The program's command line, for whoever prints every unit from a script:
//   mizan --list-units              the stored units, one a line
//   mizan --export UNIT --to DIR    the unit's three files into DIR
//   mizan --help
// each with --database FILE to work on another file than Data.mdb beside the
// program.
// Without any of these the program starts its windows (Qt's own options,
// such as -platform, are left to Qt).
struct CommandLine {
    bool help = false;
    bool listUnits = false;
    std::optional<QString> exportUnit;
    std::optional<QString> folder;  // --to
    std::optional<QString> database;  // --database: the file to work on
    // Set when the command line asks for work without windows.
    bool withoutWindows = false;
    // What is wrong with it, or empty.
    QString error;
    QString helpText;
};

// Reads the arguments (the program's name first).
CommandLine ParseCommandLine(const QStringList& arguments);

// Does what the command line asks, writing to out and err; the database is
// opened by openDatabase. Returns the exit status: 0 when done, 1 when the
// database cannot be opened, the unit does not exist or a file cannot be
// written, 2 when the command line itself is wrong.
int ExecuteCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err,
                       const std::function<void()>& openDatabase);

// The whole run when the command line asks for work without windows: an
// application without a display, the work, the exit status. Nothing when
// the windows should start.
std::optional<int> RunCommandLine(int argc, char** argv);
