#include "store/Sql.h"

#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QSqlError>
#include <QHash>
#include <QSqlRecord>

#include <sqlite3.h>

namespace Sql {

namespace {

QString Describe(const QSqlError& error)
{
    QString text = error.driverText();
    const QString engine = error.databaseText();
    if (!engine.isEmpty() && engine != text)
        text = text.isEmpty() ? engine : text + QStringLiteral("\n") + engine;
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known);
    const QString why = known ? ExplainFailure(code) : QString();
    if (!why.isEmpty())
        text = why + QStringLiteral("\n") + text;
    return QStringLiteral("تعذر تنفيذ العملية على قاعدة البيانات:\n") + text;
}

// The text with every half of a surrogate pair that has no other half (a
// box that cut a long text off in the middle of a character) replaced by
// U+FFFD. The engine's own conversion would fuse such a half with the
// character after it, losing that character, and leave malformed UTF-8 in
// the file.
QString WellFormed(const QString& text)
{
    if (text.isValidUtf16())
        return text;
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

}  // namespace

QString ExplainFailure(int engineCode)
{
    // Extended codes carry the primary code in their low byte.
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("قاعدة البيانات مشغولة: برنامج آخر يستخدم الملف الآن ويمنع الوصول إليه. "
                              "أغلق البرنامج الآخر ثم أعد المحاولة.");
    case SQLITE_READONLY:
        return QStringLiteral("ملف قاعدة البيانات أو مجلده للقراءة فقط، فلا يمكن حفظ أي تغيير فيه. "
                              "تحقق من صلاحيات الملف ومجلده.");
    case SQLITE_FULL:
        return QStringLiteral("لا توجد مساحة كافية على القرص لحفظ التغيير.");
    case SQLITE_IOERR:
        return QStringLiteral("تعذرت القراءة من الملف أو الكتابة فيه على القرص.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("تعذر الوصول إلى ملف قاعدة البيانات أو إلى الملفات المساعدة بجانبه.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("ملف قاعدة البيانات تالف.");
    default:
        return QString();
    }
}

namespace {

QSqlDatabase OpenDatabase()
{
    QSqlDatabase db = MyDefs::CurrentDatabase();
    if (!db.isOpen())
        throw StoreError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    return db;
}

// A typed text is always text: an empty one is compared and stored as the
// empty text, never as a missing value.
QVariant Bindable(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    if (value.typeId() == QMetaType::QString)
        return WellFormed(value.toString());
    return value;
}

void ExecPrepared(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, Bindable(values.at(i)));
    if (!query.exec())
        throw StoreError(Describe(query.lastError()));
}

// The statements that Exec, Scalar and HasRow run, prepared once per open
// database and kept: they never leave this file, so no caller can hold one
// while it runs again. Each is reset after use, so none keeps the file's
// state of its last run. Never destroyed: a program that ends without
// closing the database must not finalise statements after the engine's
// driver is gone.
QHash<QString, QSqlQuery>& PreparedStatements()
{
    static auto* statements = new QHash<QString, QSqlQuery>;
    return *statements;
}

// Runs a statement from the kept ones (preparing it the first time) and
// hands it to `read` while its result is current.
template <typename Read>
auto RunKept(const QString& text, const QVariantList& values, Read read)
{
    QSqlDatabase db = OpenDatabase();
    QHash<QString, QSqlQuery>& statements = PreparedStatements();
    auto found = statements.find(text);
    if (found == statements.end()) {
        // Texts built at run time could grow the set without end; a few
        // hundred covers every statement the windows run.
        if (statements.size() >= 256)
            statements.clear();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(text))
            throw StoreError(Describe(query.lastError()));
        found = statements.insert(text, query);
    }
    QSqlQuery& query = found.value();
    struct Reset {
        QSqlQuery& query;
        ~Reset() { query.finish(); }
    } reset{query};
    ExecPrepared(query, values);
    return read(query);
}

}  // namespace

void ForgetPreparedStatements()
{
    PreparedStatements().clear();
}

QSqlQuery Run(const QString& text, const QVariantList& values)
{
    QSqlDatabase db = OpenDatabase();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(text))
        throw StoreError(Describe(query.lastError()));
    ExecPrepared(query, values);
    return query;
}

void Exec(const QString& text, const QVariantList& values)
{
    RunKept(text, values, [](QSqlQuery&) { return 0; });
}

QVariant Scalar(const QString& text, const QVariantList& values)
{
    return RunKept(text, values, [](QSqlQuery& query) { return query.next() ? query.value(0) : QVariant(); });
}

bool HasRow(const QString& text, const QVariantList& values)
{
    return RunKept(text, values, [](QSqlQuery& query) { return query.next(); });
}

QString Text(const QSqlQuery& query, const char* field)
{
    const QVariant value = query.value(QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

Transaction::Transaction()
{
    // IMMEDIATE: the write lock is taken now, with the busy wait, rather
    // than at the first write, where another program's change since the
    // transaction's first read would fail it at once.
    Exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (open_)
        Rollback();
}

void Transaction::Commit()
{
    try {
        Exec(QStringLiteral("COMMIT"));
    } catch (const StoreError&) {
        // A failed COMMIT may leave the transaction open; undo it so that
        // none of it is written later by accident.
        Rollback();
        throw;
    }
    open_ = false;
}

void Transaction::Rollback()
{
    open_ = false;
    // The engine may have rolled back already (a full disk, an I/O error);
    // there is nothing more to undo then, and the failure is not reported.
    QSqlDatabase db = MyDefs::CurrentDatabase();
    if (db.isOpen())
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

}  // namespace Sql
