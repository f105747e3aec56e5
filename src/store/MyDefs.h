#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace Sql {
class Connection;
}

// The program's shared state and its data functions: the open curriculum
// database, the unit names carried from window to window, and the lookups
// between a standard's text and its identifier.
namespace MyDefs {

// The unit into which the catalogue places standards; asked for at the first
// placement of a run. Never stored.
extern QString ActiveUnitName;
// The unit last chosen in the builder; the export falls back to it.
extern QString BuilderUnitName;

// The open curriculum database (one connection, used by every window), or
// null when none is open.
Sql::Connection* CurrentDatabase();

// The path of Data.mdb in the program's own folder.
QString DatabasePathBesideProgram();

// Opens Data.mdb beside the program into CurrentDatabase. Throws StoreError
// with a clear text when the file is not a database at all (missing, not a
// regular file, unreadable, empty, of the older desktop format, foreign),
// cannot be saved to (read-only, a side file the engine cannot use, a full
// disk), is damaged (the engine's quick check, after it has recovered what
// an interrupted run left), or lacks a table, saved query or field that the
// windows read; nothing is created or changed in that case. Once open, every
// commit is in the file itself, on the disk, when it returns.
void OpenCurriculumDatabase();
// The same for a database at a path of the caller's choosing (tests, tools).
void OpenCurriculumDatabaseAt(const QString& path);
void CloseCurriculumDatabase();

// Creates a new database file with the schema and, if asked, the starter
// contents. Never replaces an existing file: throws StoreError instead.
void CreateCurriculumDatabase(const QString& path, bool withSeed = true);

// The longest text the program stores in any field, counted in UTF-16
// code units as a one-line box counts (kit/TextLimit.h gives it to the
// windows; the catalogue's files check it too).
inline constexpr int MaxTextLength = 10000;

// Keeps a copy of the open database, taken by the engine while it is open,
// as the backup of that day in the "backups" folder beside the file, unless
// that day's backup is there already; then lets go of all but the newest
// seven. Throws StoreError with the reason when no copy could be made; a
// part-made copy is removed.
void KeepDailyBackup(const QString& path, const QDate& day);

// Runs an SQL script (several statements) on the open database.
void ExecScript(const QString& script);

// The identifier of the standard with this text: the lowest ID of the rows
// that carry it, or 0 when no row does.
qint64 StandardIdOf(const QString& text);

// The text of the standard with this identifier, or the empty text.
QString StandardNameOf(qint64 id);

}  // namespace MyDefs
