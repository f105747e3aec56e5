#include "store/MyDefs.h"

#include "store/CatalogueMatching.h"
#include "store/DatabaseFile.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include "store/Layout.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace MyDefs {

QString ActiveUnitName;
QString BuilderUnitName;

namespace {

QString CannotOpen(const QString& path, const QString& why, const QString& engineText)
{
    return DatabaseFile::CannotOpen(path, why, engineText);
}

// Why the engine refused the file, in the teacher's words when the engine's
// code says more than the fallback does.
QString Reason(int engineCode, const QString& fallback)
{
    const int code = engineCode & 0xff;
    if (code == 0 || code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return fallback;
    const QString why = Sql::ExplainFailure(code);
    return why.isEmpty() ? fallback : why;
}

// Gives a database of an earlier layout the saved queries, places, matching
// keys and triggers of this one, all at once or not at all: what layout.sql
// makes is dropped and made anew. The stored rows are not touched. When the
// file is busy the old layout stays: its saved queries yield the same rows,
// only more slowly, the duplicate rules compare the texts exactly as typed,
// the search says it cannot work yet, and the next start tries again.
void BringLayoutUpToDate()
{
    const Layout::Facts& layout = Layout::FromScripts();
    if (Sql::Scalar(QStringLiteral("PRAGMA user_version")).toInt() >= layout.version)
        return;
    try {
        Sql::Transaction transaction;
        QString script;
        for (const Layout::Object& object : layout.derived)
            script += QStringLiteral("DROP %1 IF EXISTS \"%2\";\n").arg(object.type.toUpper(), object.name);
        Sql::Current()->RunScript(script + Layout::Script(QStringLiteral("layout.sql")));
        transaction.Commit();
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
QStringList Pragma(const QString& path, const QString& sql, const QVariantList& values = {})
{
    QStringList rows;
    try {
        Sql::Rows result = Sql::Run(sql, values);
        while (result.next())
            rows << result.value(0).toString();
    } catch (const StoreError& error) {
        const int primary = error.engineCode() & 0xff;
        const QString why = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB
                                ? QStringLiteral("الملف ناقص أو تالف.")
                                : Sql::ExplainFailure(error.engineCode());
        throw StoreError(CannotOpen(path, why.isEmpty() ? QStringLiteral("الملف ليس قاعدة بيانات صالحة.") : why,
                                    error.engineText()));
    }
    return rows;
}

// The engine's own check of the file's structure: a file that has lost part
// of itself is refused here, whatever its header says.
void CheckWhole(const QString& path)
{
    const QStringList result = Pragma(path, QStringLiteral("PRAGMA quick_check"));
    if (result != QStringList{QStringLiteral("ok")})
        throw StoreError(CannotOpen(path, QStringLiteral("الملف ناقص أو تالف."),
                                    result.isEmpty() ? QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT))
                                                     : result.first()));
}

enum class ObjectKind { Tables, SavedQueries };

// Every table (or saved query) is there with every field the windows read
// from it. Names are compared without regard to case, as the windows read
// fields. The message names each missing object and field.
void CheckObjects(const QString& path, ObjectKind kind)
{
    QStringList present;
    for (const QString& name : Pragma(path, QStringLiteral("SELECT name FROM sqlite_master "
                                                                   "WHERE type IN ('table', 'view')")))
        present << name.toLower();
    QStringList missing;
    if (kind == ObjectKind::Tables) {
        // Every name first, saved queries included, as one message.
        for (const QString& name : Layout::FromScripts().required)
            if (!present.contains(name.toLower()))
                missing << name;
        if (!missing.isEmpty())
            throw StoreError(CannotOpen(path, QStringLiteral("قاعدة البيانات لا تحتوي على جداول البرنامج."),
                                        QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))));
    }
    QStringList sentences;
    for (const Layout::Required& object : Layout::FromScripts().fields) {
        if (object.table != (kind == ObjectKind::Tables))
            continue;
        const QString& name = object.name;
        const QString what = object.table ? QStringLiteral("الجدول") : QStringLiteral("الاستعلام المحفوظ");
        if (!present.contains(name.toLower())) {
            sentences << QStringLiteral("%1 \"%2\" غير موجود.").arg(what, name);
            missing << name;
            continue;
        }
        QStringList fields;
        try {
            for (const QString& field : Pragma(path, QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                               {name}))
                fields << field.toLower();
        } catch (const StoreError&) {
            // A saved query that names what is not there cannot be read.
            sentences << QStringLiteral("%1 \"%2\" لا يعمل.").arg(what, name);
            missing << name;
            continue;
        }
        for (const QString& field : object.fields) {
            if (!fields.contains(field.toLower())) {
                sentences << QStringLiteral("%1 \"%2\" ينقصه الحقل \"%3\".").arg(what, name, field);
                missing << name + QLatin1Char('.') + field;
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
void SaveIntoTheFileAtEachCommit(const QString& path)
{
    Pragma(path, QStringLiteral("PRAGMA journal_mode = WAL"));
    Pragma(path, QStringLiteral("PRAGMA synchronous = FULL"));
    Pragma(path, QStringLiteral("PRAGMA wal_autocheckpoint = 1"));
}

// Closes a database the start refused, leaving the folder as it was: the
// engine folds nothing into the file on the way out, and the side files it
// made while looking (and only those) go.
void CloseRefused(const QString& path, const QStringList& sideFilesBefore)
{
    if (Sql::Current())
        sqlite3_db_config(Sql::Current()->Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Sql::Close();
    for (const QString& side : DatabaseFile::SideFiles(path))
        if (!sideFilesBefore.contains(side) && QFileInfo(side).isFile() && !QFileInfo(side).isSymLink())
            QFile::remove(side);
}

}  // namespace

Sql::Connection* CurrentDatabase()
{
    return Sql::Current();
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

    try {
        Sql::Use(std::make_unique<Sql::Connection>(path, Sql::Connection::Mode::Existing));
    } catch (const StoreError& error) {
        throw StoreError(CannotOpen(path, Reason(error.engineCode(), QStringLiteral("رفض محرك قاعدة البيانات فتح الملف.")),
                                    error.text()));
    }

    // A file the engine could open only for reading cannot keep the
    // teacher's work. Refused before the first read, which would leave the
    // log's files beside it, read-only like the file, and those would keep
    // the database read-only after the file's permissions are put right.
    if (Sql::Current()->ReadOnly()) {
        Sql::Close();
        throw StoreError(CannotOpen(path, Sql::ExplainFailure(SQLITE_READONLY),
                                    QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY))));
    }

    // From here on the engine has the file: it has recovered what an
    // interrupted run left in the side files, and it says whether the
    // database is whole and holds what the windows read.
    try {
        CheckWhole(path);
        CheckObjects(path, ObjectKind::Tables);
        SaveIntoTheFileAtEachCommit(path);
        BringLayoutUpToDate();
        CheckObjects(path, ObjectKind::SavedQueries);
    } catch (const StoreError&) {
        CloseRefused(path, sideFilesBefore);
        throw;
    }
    // Rows another tool wrote since the last run get their matching keys
    // now. A file busy with another program keeps them for the next look.
    try {
        CatalogueMatching::CatchUp();
    } catch (const StoreError& error) {
        qInfo("The matching keys are caught up later: %s", qUtf8Printable(error.text()));
    }
}

void CloseCurriculumDatabase()
{
    Sql::Close();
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
    try {
        Sql::Connection db(path, Sql::Connection::Mode::New);
        db.RunScript(Layout::Script(QStringLiteral("schema.sql")));
        db.RunScript(Layout::Script(QStringLiteral("layout.sql")));
        if (withSeed)
            db.RunScript(Layout::Script(QStringLiteral("seed.sql")));
    } catch (const StoreError& error) {
        QFile::remove(path);
        throw StoreError(QStringLiteral("تعذر إنشاء قاعدة البيانات:\n") + error.text(), error.engineCode());
    }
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
    if (!Sql::Current())
        throw StoreError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    Sql::Current()->RunScript(script);
}

qint64 StandardIdOf(const QString& text)
{
    const QVariant id = Sql::Scalar(QString::fromUtf8(Store::StatementText("StandardIdOf")), {text});
    return id.isNull() ? 0 : id.toLongLong();
}

QString StandardNameOf(qint64 id)
{
    const QVariant text = Sql::Scalar(QString::fromUtf8(Store::StatementText("StandardNameOf")), {id});
    return text.isNull() ? QString(QLatin1String("")) : text.toString();
}

}  // namespace MyDefs
