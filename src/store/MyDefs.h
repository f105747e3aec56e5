#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The program's shared state and its data functions: the open curriculum
// database, the unit names carried from window to window, and the lookups
// between a standard's text and its identifier.
namespace MyDefs {

// The unit into which the catalogue places standards; asked for at the first
// placement of a run. Never stored.
extern QString ActiveUnitName;
// The unit last chosen in the builder; the export falls back to it.
extern QString BuilderUnitName;

// The open curriculum database (one connection, used by every window).
QSqlDatabase CurrentDatabase();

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

// The look-ups by text of the windows. Each finds its rows through an index
// of the texts' keys (see data/layout.sql) and compares the texts themselves.
//
// True when a row of the catalogue carries this standard text.
bool StandardIsFiled(const QString& standard);
// True when a row of the catalogue carries this standard and benchmark text.
bool BenchMarkIsFiled(const QString& standard, const QString& benchMark);
// The benchmarks of a standard in its place, in the order they were filed
// (the standard's own row, which has none, is left out). A missing text
// reads as the empty text.
QStringList BenchMarksOf(const QString& grade, const QString& subject, const QString& domain,
                         const QString& standard);
// The rowid of the first stored row of a unit's indicator, or 0.
qint64 FirstIndicatorRow(const QString& unit, qint64 standard, const QString& text);

// The expression of the engine's own functions that gives the key of a text
// (the value the indexes of texts hold) for an operand: a column's name, a
// trigger's new.X or old.X, or a parameter such as ?1.
QString TextKey(const QString& operand);
// A script with every TextKey(x) replaced by that expression.
QString WithTextKeys(const QString& script);
// The text of the standard with this identifier, or the empty text.
QString StandardNameOf(qint64 id);

}  // namespace MyDefs
