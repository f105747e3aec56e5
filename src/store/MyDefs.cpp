#include "store/MyDefs.h"

#include "store/DatabaseFile.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// The schema and the seed are compiled into the store library. Registering
// them again is harmless; it makes sure a program that links the store
// statically has them.
static void RegisterDataResources()
{
    Q_INIT_RESOURCE(mizan_data);
}

namespace MyDefs {

QString ActiveUnitName;
QString BuilderUnitName;

namespace {

const char* const kConnection = "CurrentDatabase";

// How long a write waits for another program that holds the file locked.
const int kBusyTimeoutMs = 3000;

QString ReadResource(const QString& name)
{
    RegisterDataResources();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("تعذر قراءة ملف داخلي: ") + name);
    return QString::fromUtf8(file.readAll());
}

sqlite3* HandleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

void ExecScriptOn(const QSqlDatabase& db, const QString& script)
{
    sqlite3* handle = HandleOf(db);
    if (!handle)
        throw StoreError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    char* error = nullptr;
    const int code = sqlite3_exec(handle, script.toUtf8().constData(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw StoreError(Sql::DescribeFailure(code, text));
    }
}

QString CannotOpen(const QString& path, const QString& why, const QString& engineText)
{
    return DatabaseFile::CannotOpen(path, why, engineText);
}

// Why the engine refused the file, in the teacher's words when the engine's
// code says more than the fallback does.
QString Reason(const QSqlError& error, const QString& fallback)
{
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known) & 0xff;
    if (!known || code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return fallback;
    const QString why = Sql::ExplainFailure(code);
    return why.isEmpty() ? fallback : why;
}

// The layout that data/layout.sql sets in user_version.
const int kLayoutVersion = 2;

// Gives a database of an earlier layout the saved queries, places and
// triggers of this one, all at once or not at all. The stored rows are not
// touched. When the file is busy the old layout stays: its saved queries
// yield the same rows, only more slowly, and the next start tries again.
void BringLayoutUpToDate(const QSqlDatabase& db)
{
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next() ||
        version.value(0).toInt() >= kLayoutVersion)
        return;
    version.finish();
    static const char* const kDerived =
        "DROP VIEW IF EXISTS GradeLevelGrouped; DROP VIEW IF EXISTS SubjectGrouped;"
        "DROP VIEW IF EXISTS DomainGrouped; DROP VIEW IF EXISTS StandardGrouped;"
        "DROP VIEW IF EXISTS UnitGrouped; DROP VIEW IF EXISTS UnitStandardGrouped;"
        "DROP VIEW IF EXISTS ScaleGrouped; DROP VIEW IF EXISTS UnitStand;"
        "DROP TRIGGER IF EXISTS PlaceOfNewStandard; DROP TRIGGER IF EXISTS PlaceOfRemovedStandard;"
        "DROP TRIGGER IF EXISTS PlaceOfMovedStandard; DROP TABLE IF EXISTS Places;"
        "DROP INDEX IF EXISTS UnitStandardsByPlacement;";
    try {
        ExecScriptOn(db, QStringLiteral("BEGIN IMMEDIATE;"));
        try {
            ExecScriptOn(db, QString::fromLatin1(kDerived) + ReadResource(QStringLiteral(":/data/layout.sql")) +
                                 QStringLiteral("INSERT INTO Places (GradeLevel, Subject, Domain) "
                                                "SELECT GradeLevel, Subject, Domain FROM Standards "
                                                "GROUP BY GradeLevel, Subject, Domain; COMMIT;"));
        } catch (const StoreError&) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (const StoreError& error) {
        qInfo("The database keeps its earlier layout for now: %s", qUtf8Printable(error.text()));
    }
}

bool SyncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// The first column of each row of a statement run on the connection, or a
// refusal of the start with the engine's reason.
QStringList Pragma(sqlite3* handle, const QString& path, const QString& sql, const QVariantList& values = {})
{
    sqlite3_stmt* statement = nullptr;
    QStringList rows;
    int code = sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr);
    for (int i = 0; code == SQLITE_OK && i < values.size(); ++i) {
        const QByteArray text = values.at(i).toString().toUtf8();
        code = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    if (code != SQLITE_DONE) {
        const int failure = sqlite3_extended_errcode(handle);
        const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        const int primary = failure & 0xff;
        const QString why = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB
                                ? QStringLiteral("الملف ناقص أو تالف.")
                                : Sql::ExplainFailure(failure);
        throw StoreError(CannotOpen(path, why.isEmpty() ? QStringLiteral("الملف ليس قاعدة بيانات صالحة.") : why, text));
    }
    sqlite3_finalize(statement);
    return rows;
}

// The engine's own check of the file's structure: a file that has lost part
// of itself is refused here, whatever its header says.
void CheckWhole(sqlite3* handle, const QString& path)
{
    const QStringList result = Pragma(handle, path, QStringLiteral("PRAGMA quick_check"));
    if (result != QStringList{QStringLiteral("ok")})
        throw StoreError(CannotOpen(path, QStringLiteral("الملف ناقص أو تالف."),
                                    result.isEmpty() ? QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT))
                                                     : result.first()));
}

// The tables and saved queries the windows read, each with every field that
// some window reads from it.
struct RequiredObject {
    const char* name;
    bool table;
    std::initializer_list<const char*> fields;
};
const RequiredObject kRequired[] = {
    {"Standards", true, {"ID", "GradeLevel", "Subject", "Domain", "Standard", "BenchMarks"}},
    {"UnitStandards", true, {"UnitName", "Standard", "BenchMark", "Scale"}},
    {"ScaleGrades", true, {"ScaleName", "ScaleGrade", "ScaleValue"}},
    {"Levels", true, {"ArabicLevel"}},
    {"Verbs", true, {"ArabicName", "ArabicLevel", "ArabicLevelNotes"}},
    {"GradeLevelGrouped", false, {"GradeLevel"}},
    {"SubjectGrouped", false, {"GradeLevel", "Subject"}},
    {"DomainGrouped", false, {"GradeLevel", "Subject", "Domain"}},
    {"StandardGrouped", false, {"GradeLevel", "Subject", "Domain", "Standard"}},
    {"UnitGrouped", false, {"UnitName"}},
    {"UnitStandardGrouped", false, {"UnitName", "Standard"}},
    {"ScaleGrouped", false, {"ScaleName"}},
    {"UnitStand", false, {"UnitName", "Subject", "Domain", "Standard", "BenchMark", "Scale"}},
};

enum class ObjectKind { Tables, SavedQueries };

// Every table (or saved query) is there with every field the windows read
// from it. Names are compared without regard to case, as the windows read
// fields. The message names each missing object and field.
void CheckObjects(sqlite3* handle, const QString& path, ObjectKind kind)
{
    QStringList present;
    for (const QString& name : Pragma(handle, path, QStringLiteral("SELECT name FROM sqlite_master "
                                                                   "WHERE type IN ('table', 'view')")))
        present << name.toLower();
    QStringList missing;
    if (kind == ObjectKind::Tables) {
        // Every name first, saved queries included, as one message.
        for (const RequiredObject& object : kRequired)
            if (!present.contains(QString::fromLatin1(object.name).toLower()))
                missing << QString::fromLatin1(object.name);
        if (!missing.isEmpty())
            throw StoreError(CannotOpen(path, QStringLiteral("قاعدة البيانات لا تحتوي على جداول البرنامج."),
                                        QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))));
    }
    QStringList sentences;
    for (const RequiredObject& object : kRequired) {
        if (object.table != (kind == ObjectKind::Tables))
            continue;
        const QString name = QString::fromLatin1(object.name);
        const QString what = object.table ? QStringLiteral("الجدول") : QStringLiteral("الاستعلام المحفوظ");
        if (!present.contains(name.toLower())) {
            sentences << QStringLiteral("%1 \"%2\" غير موجود.").arg(what, name);
            missing << name;
            continue;
        }
        QStringList fields;
        try {
            for (const QString& field : Pragma(handle, path, QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                               {name}))
                fields << field.toLower();
        } catch (const StoreError&) {
            // A saved query that names what is not there cannot be read.
            sentences << QStringLiteral("%1 \"%2\" لا يعمل.").arg(what, name);
            missing << name;
            continue;
        }
        for (const char* field : object.fields) {
            if (!fields.contains(QString::fromLatin1(field).toLower())) {
                sentences << QStringLiteral("%1 \"%2\" ينقصه الحقل \"%3\".").arg(what, name, QString::fromLatin1(field));
                missing << name + QLatin1Char('.') + QString::fromLatin1(field);
            }
        }
    }
    if (!sentences.isEmpty())
        throw StoreError(CannotOpen(path,
                                    QStringLiteral("قاعدة البيانات لا تحتوي على كل ما يقرؤه البرنامج:\n") +
                                        sentences.join(QLatin1Char('\n')),
                                    QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))));
}

// Every committed change goes into the file itself, and onto the disk,
// before the statement that commits it returns. The write-ahead log takes
// the change and is synced at the commit; then the engine folds the log
// into the file (a checkpoint after every commit that wrote anything) and
// syncs the file. A copy of Data.mdb alone, taken between two actions, then
// holds everything saved; the log keeps its other use, that another program
// reading the file never holds up a save.
void SaveIntoTheFileAtEachCommit(sqlite3* handle, const QString& path)
{
    Pragma(handle, path, QStringLiteral("PRAGMA journal_mode = WAL"));
    Pragma(handle, path, QStringLiteral("PRAGMA synchronous = FULL"));
    Pragma(handle, path, QStringLiteral("PRAGMA wal_autocheckpoint = 1"));
}

// Closes a database the start refused, leaving the folder as it was: the
// engine folds nothing into the file on the way out, and the side files it
// made while looking (and only those) go.
void CloseRefused(QSqlDatabase& db, const QString& path, const QStringList& sideFilesBefore)
{
    if (sqlite3* handle = HandleOf(db))
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(kConnection));
    for (const QString& side : DatabaseFile::SideFiles(path))
        if (!sideFilesBefore.contains(side) && QFileInfo(side).isFile() && !QFileInfo(side).isSymLink())
            QFile::remove(side);
}

}  // namespace

QSqlDatabase CurrentDatabase()
{
    return QSqlDatabase::database(QLatin1String(kConnection), false);
}

QString DatabasePathBesideProgram()
{
    return DatabaseFile::BesideProgram();
}

void OpenCurriculumDatabase()
{
    OpenCurriculumDatabaseAt(DatabasePathBesideProgram());
}

void OpenCurriculumDatabaseAt(const QString& path)
{
    CloseCurriculumDatabase();
    DatabaseFile::CheckIsDatabaseFile(path);
    DatabaseFile::CheckCanBeSaved(path);
    QStringList sideFilesBefore;
    for (const QString& side : DatabaseFile::SideFiles(path))
        if (QFileInfo::exists(side))
            sideFilesBefore << side;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
    // mode=rw: the engine opens the file as it is and never creates one.
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(kConnection));
        throw StoreError(CannotOpen(path, Reason(error, QStringLiteral("رفض محرك قاعدة البيانات فتح الملف.")),
                                    error.databaseText()));
    }

    // A file the engine could open only for reading cannot keep the
    // teacher's work. Refused before the first read, which would leave the
    // log's files beside it, read-only like the file, and those would keep
    // the database read-only after the file's permissions are put right.
    if (sqlite3* handle = HandleOf(db); handle && sqlite3_db_readonly(handle, "main") == 1) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(kConnection));
        throw StoreError(CannotOpen(path, Sql::ExplainFailure(SQLITE_READONLY),
                                    QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY))));
    }

    // From here on the engine has the file: it has recovered what an
    // interrupted run left in the side files, and it says whether the
    // database is whole and holds what the windows read.
    try {
        sqlite3* handle = HandleOf(db);
        CheckWhole(handle, path);
        CheckObjects(handle, path, ObjectKind::Tables);
        SaveIntoTheFileAtEachCommit(handle, path);
        BringLayoutUpToDate(db);
        CheckObjects(handle, path, ObjectKind::SavedQueries);
    } catch (const StoreError&) {
        CloseRefused(db, path, sideFilesBefore);
        throw;
    }
}

void CloseCurriculumDatabase()
{
    Sql::ForgetPreparedStatements();
    {
        QSqlDatabase db = CurrentDatabase();
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(QLatin1String(kConnection)))
        QSqlDatabase::removeDatabase(QLatin1String(kConnection));
}

void CreateCurriculumDatabase(const QString& path, bool withSeed)
{
    {
        // NewOnly: an existing file, a teacher's work, is never replaced.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw StoreError(QStringLiteral("تعذر إنشاء قاعدة البيانات:\n") + QDir::toNativeSeparators(path) +
                             QStringLiteral("\n(") + file.errorString() + QStringLiteral(")"));
    }
    const QString connection = QStringLiteral("CreateCurriculumDatabase");
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            throw StoreError(QStringLiteral("تعذر إنشاء قاعدة البيانات:\n") + db.lastError().text());
        ExecScriptOn(db, ReadResource(QStringLiteral(":/data/schema.sql")));
        ExecScriptOn(db, ReadResource(QStringLiteral(":/data/layout.sql")));
        if (withSeed)
            ExecScriptOn(db, ReadResource(QStringLiteral(":/data/seed.sql")));
        db.close();
    } catch (...) {
        QSqlDatabase::removeDatabase(connection);
        QFile::remove(path);
        throw;
    }
    QSqlDatabase::removeDatabase(connection);
}

void KeepDailyBackup(const QString& path, const QDate& day)
{
    const QString target = DatabaseFile::BackupOf(path, day);
    if (QFileInfo::exists(target))
        return;
    const QString folder = DatabaseFile::BackupFolder(path);
    const bool madeFolder = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("تعذر حفظ النسخة الاحتياطية اليومية: لا يمكن إنشاء المجلد\n") +
                         QDir::toNativeSeparators(folder));
    // Made under another name and renamed once whole and on the disk, so
    // that a copy cut short never passes for a backup.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    try {
        Sql::Exec(QStringLiteral("VACUUM INTO ?"), {part});
        QFile copy(part);
        if (!copy.open(QIODevice::ReadWrite) || !SyncToDisk(copy) || !QFile::rename(part, target))
            throw StoreError(copy.errorString());
    } catch (const StoreError& error) {
        QFile::remove(part);
        if (madeFolder)
            QDir().rmdir(folder);
        throw StoreError(QStringLiteral("تعذر حفظ النسخة الاحتياطية اليومية، وعملك محفوظ في ملفه كما هو:\n") +
                         error.text());
    }
    const QStringList backups = DatabaseFile::Backups(path);
    for (int i = 0; i + DatabaseFile::kBackupsKept < backups.size(); ++i)
        QFile::remove(backups.at(i));
}

void ExecScript(const QString& script)
{
    ExecScriptOn(CurrentDatabase(), script);
}

qint64 StandardIdOf(const QString& text)
{
    const QVariant id = Sql::Scalar(QStringLiteral("SELECT MIN(ID) FROM Standards WHERE Standard = ?"), {text});
    return id.isNull() ? 0 : id.toLongLong();
}

QString StandardNameOf(qint64 id)
{
    const QVariant text = Sql::Scalar(QStringLiteral("SELECT Standard FROM Standards WHERE ID = ?"), {id});
    return text.isNull() ? QString(QLatin1String("")) : text.toString();
}

}  // namespace MyDefs
