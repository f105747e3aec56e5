/*
 * Finds the database file the program opens, checks it, and names the places of its dated backups.
 * The file is the caller's path, the file beside the program, or the one in the user's data
 * folder. CheckIsDatabaseFile looks at the path's kind and its first bytes. CheckCanBeSaved looks
 * at permissions, the folder, side files left beside the database, and free space. Each refusal is
 * a StoreError whose text CannotOpen builds. Nothing is kept between calls: each function asks the
 * file system afresh.
 */
#include "store/DatabaseFile.h"

#include "store/Sql.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace DatabaseFile {

namespace {

// The same file name serves both places the program looks, beside the program and in the user's
// data folder.
const QString kFileName = QStringLiteral("Data.mdb");

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// True when something of this name is there, a link that leads nowhere
// included.
bool Present(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link, so a link that leads nowhere reads as absent; isSymLink() still
    // counts it, so such a name is never taken as free.
    return info.exists() || info.isSymLink();
}

// Whether the program may read and write the file or folder, by the system's
// own answer for this user (the superuser included).
bool MayReadAndWrite(const QString& path)
{
#ifdef Q_OS_UNIX
    // The system's access check also answers for the superuser, where permission bits alone would
    // mislead. Elsewhere the answer comes from QFileInfo.
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
#else
    const QFileInfo info(path);
    return info.isReadable() && info.isWritable();
#endif
}

bool MayWriteInFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    // Making a new file in a folder needs both write and search permission on it.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

// A regular file, not following a link: the side files must be the engine's
// own files, not a way to somewhere else.
bool IsRegularFile(const QString& path)
{
#ifdef Q_OS_UNIX
    // lstat does not follow a link, so a link to a regular file is refused too.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
#else
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
#endif
}

// The file's first bytes, read without waiting for a writer should the path
// have become a pipe after it was looked at.
QByteArray Header(const QString& path, QString* error)
{
#ifdef Q_OS_UNIX
    // O_NONBLOCK lets the open of a pipe return at once instead of waiting for a writer; O_CLOEXEC
    // keeps the handle out of any child process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return QByteArray();
    }
    QFile file;
    // Once open succeeds the QFile owns fd and closes it; on failure it is closed here by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return QByteArray();
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return QByteArray();
    }
#endif
    // A database header is 100 bytes. A null result stands only for a failure to open, so a read
    // that yields nothing becomes an empty, non-null array, which the caller reports as an empty
    // file.
    QByteArray header = file.read(100);
    if (header.isNull())
        header = QByteArray("");
    return header;
}

}  // namespace

QString CannotOpen(const QString& path, const QString& why, const QString& systemText)
{
    // The text reads as a heading line, the path with native separators, the reason, and the
    // system's own text in parentheses.
    return QStringLiteral("تعذر فتح قاعدة البيانات:\n") + Native(path) + QStringLiteral("\n") + why +
           QStringLiteral("\n(") + systemText + QStringLiteral(")");
}

QString BesideProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(kFileName);
}

QString InUserDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The location is empty when Qt knows no writable place, and then so is the path.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(kFileName);
}

QString ProgramDatabase(const QString& requested)
{
    // A path the caller names is made absolute against the current folder.
    if (!requested.isEmpty())
        return QFileInfo(requested).absoluteFilePath();
    const QString beside = BesideProgram();
    // The file beside the program is chosen whenever anything bears its name, even a broken link.
    // Otherwise the user's data folder is chosen, even if nothing is there yet.
    if (Present(beside))
        return beside;
    return InUserDataFolder();
}

bool NeedsSeeding(const QString& path)
{
    // Only the user-data path is seeded, and only while nothing is there; a named or
    // beside-program file never is.
    return !path.isEmpty() && path == InUserDataFolder() && !Present(path);
}

void CheckIsDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    // The checks run from the cheapest to the first read of the file; a broken link fails here as
    // a missing file.
    if (!info.exists())
        throw StoreError(CannotOpen(path, QStringLiteral("الملف غير موجود."),
                                    QStringLiteral("No such file or directory")));
    if (info.isDir())
        throw StoreError(CannotOpen(path, QStringLiteral("المسار مجلد وليس ملف قاعدة بيانات."),
                                    QStringLiteral("Is a directory")));
    // A named pipe would keep the start waiting for a writer for ever; a
    // device or a socket is no database either.
    if (!info.isFile())
        throw StoreError(CannotOpen(path,
                                    QStringLiteral("المسار ليس ملفا عاديا (أنبوب أو جهاز أو ما شابه)، "
                                                   "فلا يمكن أن يكون قاعدة بيانات."),
                                    QStringLiteral("Not a regular file")));
    QString error;
    const QByteArray header = Header(path, &error);
    if (header.isNull())
        throw StoreError(CannotOpen(path, QStringLiteral("لا يمكن قراءة الملف."), error));

    // The engine's own text for a file that is no database is reused as the system text.
    const QString notADatabase = QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB));
    if (header.isEmpty())
        throw StoreError(CannotOpen(path, QStringLiteral("الملف فارغ وليس قاعدة بيانات."), notADatabase));
    // The check at byte 4 gives files of the old desktop format a message of their own.
    if (header.size() >= 19 &&
        (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB"))
        throw StoreError(CannotOpen(
            path,
            QStringLiteral("الملف قاعدة بيانات بصيغة سطح المكتب القديمة (MDB/ACCDB)، "
                           "وهذا البرنامج يحتاج قاعدة بياناته الخاصة."),
            notADatabase));
    // The start must be the 16-byte mark, its closing zero byte included, and the whole 100-byte
    // header must be there.
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw StoreError(CannotOpen(path, QStringLiteral("الملف ليس قاعدة بيانات."), notADatabase));
}

QStringList SideFiles(const QString& path)
{
    // These are the engine's rollback journal, write-ahead log and shared-memory file, named by
    // adding a suffix to the database path.
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

void CheckCanBeSaved(const QString& path)
{
    const QString readOnly = QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY));
    // The database comes first, then its folder, then each side file that is present; the first
    // fault found is thrown.
    if (!MayReadAndWrite(path))
        throw StoreError(CannotOpen(path, Sql::ExplainFailure(SQLITE_READONLY), readOnly));

    // Every change passes through a side file that the engine makes beside
    // the database, so the folder must take new files.
    const QString folder = QFileInfo(path).absolutePath();
    if (!MayWriteInFolder(folder))
        throw StoreError(CannotOpen(path,
                                    Sql::ExplainFailure(SQLITE_READONLY) + QStringLiteral("\nالمجلد: ") +
                                        Native(folder),
                                    readOnly));

    // A side file left by an earlier run (of another user, or of a program
    // killed while it was saving) must be one the engine can use: the engine
    // would open the database and then fail every save.
    for (const QString& side : SideFiles(path)) {
        if (!Present(side))
            continue;
        const QString name = QFileInfo(side).fileName();
        if (!IsRegularFile(side))
            throw StoreError(CannotOpen(
                path,
                QStringLiteral("بجانب قاعدة البيانات مجلد أو رابط أو ملف غير عادي باسم الملف المساعد \"%1\"، "
                               "فلا يمكن حفظ أي تغيير. احذفه أو انقله ثم أعد تشغيل البرنامج.\n%2")
                    .arg(name, Native(side)),
                QStringLiteral("Not a regular file")));
        if (!MayReadAndWrite(side))
            throw StoreError(CannotOpen(
                path,
                QStringLiteral("لا يمكن قراءة الملف المساعد \"%1\" بجانب قاعدة البيانات أو الكتابة فيه "
                               "(قد يكون لمستخدم آخر أو للقراءة فقط)، فلا يمكن حفظ أي تغيير. "
                               "اطلب من صاحبه حذفه أو أعد صلاحياته ثم أعد تشغيل البرنامج.\n%2")
                    .arg(name, Native(side)),
                QStringLiteral("Permission denied")));
    }

    const QStorageInfo disk(folder);
    // When the disk cannot be asked about (an invalid QStorageInfo), free space is not checked.
    if (disk.isValid() && disk.bytesAvailable() < kLeastFreeBytes)
        throw StoreError(CannotOpen(path,
                                    QStringLiteral("القرص الذي يحمل قاعدة البيانات ممتلئ، فلا يمكن حفظ أي تغيير. "
                                                   "أفرغ مساحة على القرص ثم أعد تشغيل البرنامج."),
                                    QStringLiteral("No space left on device")));
}

QString BackupFolder(const QString& path)
{
    return QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("backups"));
}

QString BackupOf(const QString& path, const QDate& day)
{
    const QFileInfo info(path);
    // completeBaseName keeps all but the last suffix, so "a.b.db" gives "a.b-yyyy-MM-dd.db" in the
    // backups folder; a name without a suffix gets none.
    QString name = info.completeBaseName() + QLatin1Char('-') + day.toString(QStringLiteral("yyyy-MM-dd"));
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return QDir(BackupFolder(path)).filePath(name);
}

QStringList Backups(const QString& path)
{
    const QFileInfo info(path);
    // The pattern accepts only names of BackupOf's form for this file, with the base name and
    // suffix escaped so their dots are literal.
    const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(info.completeBaseName()) +
                                  QStringLiteral("-\\d{4}-\\d{2}-\\d{2}") +
                                  (info.suffix().isEmpty() ? QString()
                                                           : QStringLiteral("\\.") +
                                                                 QRegularExpression::escape(info.suffix())) +
                                  QStringLiteral("$"));
    QStringList found;
    const QDir folder(BackupFolder(path));
    // Hidden files are included. The name order puts the backups in date order, oldest first,
    // since their dates are written year, month, day.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.match(entry).hasMatch())
            found << folder.filePath(entry);
    return found;
}

}  // namespace DatabaseFile
