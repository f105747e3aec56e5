#include "store/MyDefs.h"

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

namespace MyDefs {

QString ActiveUnitName;
QString BuilderUnitName;

namespace {

QString CannotOpen(const QString& path, const QString& why, const QString& engineText)
{
    return QStringLiteral("تعذر فتح قاعدة البيانات:\n") + QDir::toNativeSeparators(path) +
           QStringLiteral("\n") + why + QStringLiteral("\n(") + engineText + QStringLiteral(")");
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

// The engine's own text of a refusal, without the teacher's explanation
// that the store puts before it.
QString EngineText(const StoreError& error)
{
    const QString text = error.text();
    const qsizetype cut = text.lastIndexOf(QLatin1Char('\n'));
    return cut < 0 ? text : text.mid(cut + 1);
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

// Gives a database of an earlier layout the saved queries, places and
// triggers of this one, all at once or not at all: what layout.sql makes is
// dropped and made anew. The stored rows are not touched. When the file is
// busy the old layout stays: its saved queries yield the same rows, only more
// slowly, and the next start tries again.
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

}  // namespace

Sql::Connection* CurrentDatabase()
{
    return Sql::Current();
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
    const Layout::Facts& layout = Layout::FromScripts();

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

    QStringList missing;
    try {
        QStringList present;
        Sql::Rows names = Sql::Run(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
        while (names.next())
            present << names.value(0).toString().toLower();
        for (const QString& name : layout.required)
            if (!present.contains(name.toLower()))
                missing << name;
    } catch (const StoreError& error) {
        Sql::Close();
        // The first read is where a locked file, or a read-only folder
        // without room for the log's shared-memory file, shows up.
        throw StoreError(CannotOpen(path, Reason(error.engineCode(), QStringLiteral("الملف ليس قاعدة بيانات صالحة.")),
                                    EngineText(error)));
    }
    if (!missing.isEmpty()) {
        Sql::Close();
        throw StoreError(CannotOpen(path, QStringLiteral("قاعدة البيانات لا تحتوي على جداول البرنامج."),
                                    QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))));
    }

    // Write-ahead logging: a committed change survives the process being
    // killed, and a reader never blocks a writer. Failures here (a read-only
    // file) are left for the first write to report.
    for (const QString& pragma : {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL")}) {
        try {
            Sql::Exec(pragma);
        } catch (const StoreError&) {
        }
    }
    BringLayoutUpToDate();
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
