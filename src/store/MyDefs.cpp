#include "store/MyDefs.h"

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
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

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

// Tables and saved queries every window relies on.
const char* const kRequiredObjects[] = {
    "Standards", "UnitStandards", "ScaleGrades", "Levels", "Verbs",
    "GradeLevelGrouped", "SubjectGrouped", "DomainGrouped", "StandardGrouped",
    "UnitGrouped", "UnitStandardGrouped", "ScaleGrouped", "UnitStand"};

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
    return QStringLiteral("تعذر فتح قاعدة البيانات:\n") + QDir::toNativeSeparators(path) +
           QStringLiteral("\n") + why + QStringLiteral("\n(") + engineText + QStringLiteral(")");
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

quint32 BigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

// Checks the file before the engine touches it, so that nothing is created
// or changed for a file that is not one of our databases.
void CheckFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw StoreError(CannotOpen(path, QStringLiteral("الملف غير موجود."),
                                    QStringLiteral("No such file or directory")));
    if (info.isDir())
        throw StoreError(CannotOpen(path, QStringLiteral("المسار مجلد وليس ملف قاعدة بيانات."),
                                    QStringLiteral("Is a directory")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(CannotOpen(path, QStringLiteral("لا يمكن قراءة الملف."), file.errorString()));
    const QByteArray header = file.read(100);
    const qint64 size = file.size();
    file.close();

    const QString notADatabase = QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB));
    if (size == 0)
        throw StoreError(CannotOpen(path, QStringLiteral("الملف فارغ وليس قاعدة بيانات."), notADatabase));
    if (header.size() >= 19 &&
        (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB"))
        throw StoreError(CannotOpen(
            path,
            QStringLiteral("الملف قاعدة بيانات بصيغة سطح المكتب القديمة (MDB/ACCDB)، "
                           "وهذا البرنامج يحتاج قاعدة بياناته الخاصة."),
            notADatabase));
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw StoreError(CannotOpen(path, QStringLiteral("الملف ليس قاعدة بيانات."), notADatabase));

    // The header records the size of the database in pages; a shorter file
    // has lost its end.
    quint32 pageSize = BigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = BigEndian(header, 28, 4);
    const bool pagesValid = BigEndian(header, 24, 4) == BigEndian(header, 92, 4);
    if (pagesValid && pages > 0 && size < qint64(pageSize) * pages)
        throw StoreError(CannotOpen(path, QStringLiteral("الملف ناقص أو تالف."),
                                    QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT))));
}

// The layout that data/layout.sql sets in user_version.
const int kLayoutVersion = 3;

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
        "DROP INDEX IF EXISTS UnitStandardsByPlacement;"
        // The indexes that held whole texts, and the standards of the places.
        "DROP INDEX IF EXISTS StandardsByPlace; DROP INDEX IF EXISTS StandardsByText;"
        "DROP INDEX IF EXISTS StandardsByBenchMark; DROP INDEX IF EXISTS UnitStandardsByKey;"
        "DROP TRIGGER IF EXISTS StandardOfNewRow; DROP TRIGGER IF EXISTS StandardOfRemovedRow;"
        "DROP TRIGGER IF EXISTS StandardOfChangedRow; DROP TABLE IF EXISTS PlaceStandards;";
    try {
        ExecScriptOn(db, QStringLiteral("BEGIN IMMEDIATE;"));
        try {
            ExecScriptOn(db, QString::fromLatin1(kDerived) +
                                 WithTextKeys(ReadResource(QStringLiteral(":/data/layout.sql"))) +
                                 QStringLiteral("INSERT INTO Places (GradeLevel, Subject, Domain) "
                                                "SELECT GradeLevel, Subject, Domain FROM Standards "
                                                "GROUP BY GradeLevel, Subject, Domain; "
                                                "INSERT INTO PlaceStandards (GradeLevel, Subject, Domain, Standard) "
                                                "SELECT GradeLevel, Subject, Domain, Standard FROM Standards "
                                                "GROUP BY GradeLevel, Subject, Domain, Standard; COMMIT;"));
        } catch (const StoreError&) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    } catch (const StoreError& error) {
        qInfo("The database keeps its earlier layout for now: %s", qUtf8Printable(error.text()));
    }
}

}  // namespace

QSqlDatabase CurrentDatabase()
{
    return QSqlDatabase::database(QLatin1String(kConnection), false);
}

QString DatabasePathBesideProgram()
{
    return QDir(QCoreApplication::applicationDirPath().trimmed()).filePath(QStringLiteral("Data.mdb"));
}

void OpenCurriculumDatabase()
{
    OpenCurriculumDatabaseAt(DatabasePathBesideProgram());
}

void OpenCurriculumDatabaseAt(const QString& path)
{
    CloseCurriculumDatabase();
    CheckFile(path);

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

    QStringList missing;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"))) {
            const QSqlError error = query.lastError();
            query = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QLatin1String(kConnection));
            // The first read is where a locked file, or a read-only folder
            // without room for the log's shared-memory file, shows up.
            throw StoreError(CannotOpen(path, Reason(error, QStringLiteral("الملف ليس قاعدة بيانات صالحة.")),
                                        error.databaseText()));
        }
        QStringList present;
        while (query.next())
            present << query.value(0).toString().toLower();
        for (const char* name : kRequiredObjects)
            if (!present.contains(QString::fromLatin1(name).toLower()))
                missing << QString::fromLatin1(name);
    }
    if (!missing.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(kConnection));
        throw StoreError(CannotOpen(path, QStringLiteral("قاعدة البيانات لا تحتوي على جداول البرنامج."),
                                    QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))));
    }

    // Write-ahead logging: a committed change survives the process being
    // killed, and a reader never blocks a writer. Failures here (a read-only
    // file) are left for the first write to report.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    pragma.finish();
    BringLayoutUpToDate(db);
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
        ExecScriptOn(db, WithTextKeys(ReadResource(QStringLiteral(":/data/layout.sql"))));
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

void ExecScript(const QString& script)
{
    ExecScriptOn(CurrentDatabase(), script);
}

QString TextKey(const QString& operand)
{
    // The text's length and four of its characters (the second and the
    // fourth from the end, the middle one, the seventh), each cut to its low
    // bits, side by side in one whole number below 2^63. A missing text has
    // no key; the empty text's key is 0.
    const QString x = operand;
    const auto character = [&x](const QString& at) {
        return QStringLiteral("(ifnull(unicode(substr(%1, %2, 1)), 0) & 4095)").arg(x, at);
    };
    return QStringLiteral("(((length(%1) & 32767) << 48) | (%2 << 36) | (%3 << 24) | (%4 << 12) | %5)")
        .arg(x, character(QStringLiteral("-2")), character(QStringLiteral("(length(%1) + 1) / 2").arg(x)),
             character(QStringLiteral("-4")), character(QStringLiteral("7")));
}

QString WithTextKeys(const QString& script)
{
    static const QRegularExpression call(QStringLiteral("TextKey\\(([A-Za-z_.?0-9]+)\\)"));
    QString out;
    qsizetype from = 0;
    for (auto it = call.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += script.mid(from, match.capturedStart() - from);
        out += TextKey(match.captured(1));
        from = match.capturedEnd();
    }
    return out + script.mid(from);
}

qint64 StandardIdOf(const QString& text)
{
    // The rows of one key come in the order of their identifiers: the first
    // that carries the text is the one.
    static const QString sql =
        WithTextKeys(QStringLiteral("SELECT ID FROM Standards WHERE TextKey(Standard) = TextKey(?1) "
                                    "AND +Standard = ?1 ORDER BY ID LIMIT 1"));
    const QVariant id = Sql::Scalar(sql, {text});
    return id.isNull() ? 0 : id.toLongLong();
}

bool StandardIsFiled(const QString& standard)
{
    static const QString sql = WithTextKeys(
        QStringLiteral("SELECT 1 FROM Standards WHERE TextKey(Standard) = TextKey(?1) AND +Standard = ?1"));
    return Sql::HasRow(sql, {standard});
}

bool BenchMarkIsFiled(const QString& standard, const QString& benchMark)
{
    static const QString sql =
        WithTextKeys(QStringLiteral("SELECT 1 FROM Standards WHERE TextKey(BenchMarks) = TextKey(?2) "
                                    "AND +BenchMarks = ?2 AND +Standard = ?1"));
    return Sql::HasRow(sql, {standard, benchMark});
}

QStringList BenchMarksOf(const QString& grade, const QString& subject, const QString& domain,
                         const QString& standard)
{
    static const QString sql = WithTextKeys(
        QStringLiteral("SELECT BenchMarks FROM Standards WHERE GradeLevel = ?1 AND Subject = ?2 AND Domain = ?3 "
                       "AND TextKey(Standard) = TextKey(?4) AND +Standard = ?4 AND BenchMarks IS NOT NULL "
                       "ORDER BY rowid"));
    QStringList benchMarks;
    Sql::Rows rows = Sql::Run(sql, {grade, subject, domain, standard});
    while (rows.next()) {
        const QVariant value = rows.value(0);
        benchMarks << (value.isNull() ? QString() : value.toString());
    }
    return benchMarks;
}

qint64 FirstIndicatorRow(const QString& unit, qint64 standard, const QString& text)
{
    static const QString sql = WithTextKeys(
        QStringLiteral("SELECT rowid FROM UnitStandards WHERE UnitName = ?1 AND Standard = ?2 "
                       "AND TextKey(BenchMark) = TextKey(?3) AND +BenchMark = ?3 ORDER BY rowid LIMIT 1"));
    return Sql::Scalar(sql, {unit, standard, text}).toLongLong();
}

QString StandardNameOf(qint64 id)
{
    const QVariant text = Sql::Scalar(QStringLiteral("SELECT Standard FROM Standards WHERE ID = ?"), {id});
    return text.isNull() ? QString(QLatin1String("")) : text.toString();
}

}  // namespace MyDefs
