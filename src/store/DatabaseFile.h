#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The database file as a file: where the teacher's Data.mdb lives, what is
// checked before the engine is let near it, and the daily backup copies.
namespace DatabaseFile {

// Data.mdb in the folder that holds the program. The folder's path is taken
// exactly as the system gives it: a blank at its end is part of its name.
QString BesideProgram();
// Data.mdb in the teacher's own data folder (the per-user application data
// location), used when there is none beside the program.
QString InUserDataFolder();
// The file the program works on: `requested` when the teacher named one
// (--database), else Data.mdb beside the program when anything of that name
// is there, else the one in the teacher's data folder.
QString ProgramDatabase(const QString& requested);
// True when the program's file is the one in the teacher's data folder and
// it is not there yet: the first start makes it from the built-in seed.
bool NeedsSeeding(const QString& path);

// The message of a refused start: the file, why, and the system's own text.
QString CannotOpen(const QString& path, const QString& why, const QString& systemText);

// Refuses (throws StoreError) what is not a database at all, before the
// engine opens it: a missing path, a folder, a named pipe or any other file
// that is not a regular file, an unreadable file, an empty file, a database
// of the older desktop format, a file of any other kind. Whether a database
// file is whole is for the engine to say once it has opened it.
void CheckIsDatabaseFile(const QString& path);

// Refuses a file the program could open but never save to: the file or its
// folder read-only, a side file of the engine (the rollback journal, the
// write-ahead log or its shared-memory index) that is a folder or anything
// else than a regular file the program may read and write, or a disk
// without room for a change.
void CheckCanBeSaved(const QString& path);

// The side files the engine may keep beside a database.
QStringList SideFiles(const QString& path);

// The least free room on the disk of the file with which the program starts.
constexpr qint64 kLeastFreeBytes = 1024 * 1024;

// The folder of the daily backups: "backups" beside the file.
QString BackupFolder(const QString& path);
// The backup of this file taken on that day ("Data-2026-12-13.mdb").
QString BackupOf(const QString& path, const QDate& day);
// The backups of this file there, oldest first.
QStringList Backups(const QString& path);
// How many daily backups are kept.
constexpr int kBackupsKept = 7;

}  // namespace DatabaseFile
