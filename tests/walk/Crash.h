#pragma once

// A crash of the walk: the process replaces itself with one that shrinks the
// steps of the session, replaying candidates in child processes
// (Walk.ShrinkCrash).

#include <QString>

namespace walk::crash {

// Catches the fatal signals from now on; the steps are logged in stepLog.
void Install(const QString& stepLog);
void Uninstall();

}  // namespace walk::crash
