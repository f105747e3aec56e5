#include "store/Sql.h"

#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QSqlError>
#include <QSqlRecord>

namespace Sql {

namespace {

QString Describe(const QSqlError& error)
{
    QString text = error.driverText();
    const QString engine = error.databaseText();
    if (!engine.isEmpty() && engine != text)
        text = text.isEmpty() ? engine : text + QStringLiteral("\n") + engine;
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

QSqlQuery Run(const QString& text, const QVariantList& values)
{
    QSqlDatabase db = MyDefs::CurrentDatabase();
    if (!db.isOpen())
        throw StoreError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(text))
        throw StoreError(Describe(query.lastError()));
    for (const QVariant& value : values) {
        // A typed text is always text: an empty one is compared and stored
        // as the empty text, never as a missing value.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QString(QLatin1String("")));
        else if (value.typeId() == QMetaType::QString)
            query.addBindValue(WellFormed(value.toString()));
        else
            query.addBindValue(value);
    }
    if (!query.exec())
        throw StoreError(Describe(query.lastError()));
    return query;
}

void Exec(const QString& text, const QVariantList& values)
{
    Run(text, values);
}

QVariant Scalar(const QString& text, const QVariantList& values)
{
    QSqlQuery query = Run(text, values);
    return query.next() ? query.value(0) : QVariant();
}

bool HasRow(const QString& text, const QVariantList& values)
{
    QSqlQuery query = Run(text, values);
    return query.next();
}

QString Text(const QSqlQuery& query, const char* field)
{
    const QVariant value = query.value(QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

Transaction::Transaction()
{
    QSqlDatabase db = MyDefs::CurrentDatabase();
    if (!db.transaction())
        throw StoreError(Describe(db.lastError()));
}

Transaction::~Transaction()
{
    if (open_)
        MyDefs::CurrentDatabase().rollback();
}

void Transaction::Commit()
{
    QSqlDatabase db = MyDefs::CurrentDatabase();
    if (!db.commit()) {
        const QString text = Describe(db.lastError());
        db.rollback();
        open_ = false;
        throw StoreError(text);
    }
    open_ = false;
}

}  // namespace Sql
