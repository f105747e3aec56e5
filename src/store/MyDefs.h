#pragma once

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
// with a clear text when the file is missing, unreadable, not a database, of
// the older desktop format, or lacks the program's tables; nothing is
// created or changed in that case.
void OpenCurriculumDatabase();
// The same for a database at a path of the caller's choosing (tests, tools).
void OpenCurriculumDatabaseAt(const QString& path);
void CloseCurriculumDatabase();

// Creates a new database file with the schema and, if asked, the starter
// contents. Never replaces an existing file: throws StoreError instead.
void CreateCurriculumDatabase(const QString& path, bool withSeed = true);

// Runs an SQL script (several statements) on the open database.
void ExecScript(const QString& script);

// The identifier of the standard with this text: the lowest ID of the rows
// that carry it, or 0 when no row does.
qint64 StandardIdOf(const QString& text);

// The text of the standard with this identifier, or the empty text.
QString StandardNameOf(qint64 id);

}  // namespace MyDefs
