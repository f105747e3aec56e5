#include "store/Sql.h"

#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace Sql {

namespace {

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

// The statements kept prepared, one idle statement per text. A statement in
// use by some Rows is out of the idle set; running its text meanwhile
// prepares another. Letting go of the set (before the database closes)
// finalises the statements in use as well, so that the engine can close the
// file, and changes the generation: Rows of an earlier generation have
// nothing left to read and nothing to give back.
struct Kept {
    QHash<QString, sqlite3_stmt*> idle;
    QSet<sqlite3_stmt*> inUse;
    quint64 generation = 1;
};

// Never destroyed: a program that ends without closing the database must not
// finalise statements after the engine's connection is gone.
Kept& KeptStatements()
{
    static auto* kept = new Kept;
    return *kept;
}

sqlite3* OpenHandle()
{
    QSqlDatabase db = MyDefs::CurrentDatabase();
    if (db.isOpen()) {
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            if (sqlite3* open = *static_cast<sqlite3* const*>(handle.data()))
                return open;
    }
    throw StoreError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
}

// The failure of the last call on this connection, as the teacher is told
// it. Taken before the statement is reset, which would clear it.
StoreError FailureOf(sqlite3* handle)
{
    return StoreError(DescribeFailure(sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle))));
}

[[noreturn]] void Fail(sqlite3* handle)
{
    throw FailureOf(handle);
}

// Takes the idle statement of this text, or prepares one.
sqlite3_stmt* Checkout(const QString& text)
{
    sqlite3* handle = OpenHandle();
    Kept& kept = KeptStatements();
    if (sqlite3_stmt* idle = kept.idle.take(text)) {
        kept.inUse.insert(idle);
        return idle;
    }
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare16_v3(handle, text.utf16(), int(text.size() * sizeof(char16_t)),
                                          SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail(handle);
    }
    if (!statement)  // a text with no statement in it
        throw StoreError(DescribeFailure(SQLITE_MISUSE, QStringLiteral("empty statement")));
    kept.inUse.insert(statement);
    return statement;
}

// Gives a statement back, reset and with its values unbound: kept when no
// other statement of its text is idle. A statement of an earlier generation
// is finalised already.
void GiveBack(const QString& text, sqlite3_stmt* statement, quint64 generation)
{
    Kept& kept = KeptStatements();
    if (generation != kept.generation)
        return;
    kept.inUse.remove(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Texts built at run time could grow the set without end; a few hundred
    // covers every statement the windows run.
    if (kept.idle.contains(text) || kept.idle.size() >= 256) {
        sqlite3_finalize(statement);
        return;
    }
    kept.idle.insert(text, statement);
}

// Binds a text; the empty text (null or not) is bound as the empty text.
int BindText(sqlite3_stmt* statement, int at, const QString& value)
{
    static const char16_t empty[1] = {0};
    const QString text = WellFormed(value);
    const void* data = text.isEmpty() ? static_cast<const void*>(empty) : static_cast<const void*>(text.utf16());
    return sqlite3_bind_text16(statement, at, data, int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

// Binds the values in order. A typed text is always text: an empty one is
// compared and stored as the empty text, never as a missing value.
void Bind(sqlite3_stmt* statement, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        const int at = i + 1;
        int code = SQLITE_OK;
        if (value.isNull() && value.typeId() != QMetaType::QString) {
            code = sqlite3_bind_null(statement, at);
        } else {
            switch (value.typeId()) {
            case QMetaType::QString: {
                code = BindText(statement, at, value.toString());
                break;
            }
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Bool:
                code = sqlite3_bind_int64(statement, at, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                code = sqlite3_bind_double(statement, at, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                code = sqlite3_bind_blob(statement, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                code = BindText(statement, at, value.toString());
                break;
            }
        }
        if (code != SQLITE_OK)
            Fail(sqlite3_db_handle(statement));
    }
}

QVariant ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, column)));
    }
    default: {
        // The file holds UTF-8; Qt's decoder turns it into a QString faster
        // than the engine's own translation to UTF-16 would.
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(data, sqlite3_column_bytes(statement, column)));
    }
    }
}

// Runs a kept statement to its first row and hands it to `read`; the
// statement is given back however `read` ends.
template <typename Read>
auto RunKept(const QString& text, const QVariantList& values, Read read)
{
    sqlite3_stmt* statement = Checkout(text);
    struct Back {
        const QString& text;
        sqlite3_stmt* statement;
        quint64 generation;
        ~Back() { GiveBack(text, statement, generation); }
    } back{text, statement, KeptStatements().generation};
    Bind(statement, values);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        Fail(sqlite3_db_handle(statement));
    return read(statement, code == SQLITE_ROW);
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

QString DescribeFailure(int engineCode, const QString& engineText)
{
    QString text = engineText;
    const QString why = ExplainFailure(engineCode);
    if (!why.isEmpty())
        text = why + QStringLiteral("\n") + text;
    return QStringLiteral("تعذر تنفيذ العملية على قاعدة البيانات:\n") + text;
}

bool InTransaction()
{
    return sqlite3_get_autocommit(OpenHandle()) == 0;
}

void ForgetPreparedStatements()
{
    Kept& kept = KeptStatements();
    for (sqlite3_stmt* statement : std::as_const(kept.idle))
        sqlite3_finalize(statement);
    for (sqlite3_stmt* statement : std::as_const(kept.inUse))
        sqlite3_finalize(statement);
    kept.idle.clear();
    kept.inUse.clear();
    ++kept.generation;
}

Rows::Rows(Rows&& other) noexcept
    : text_(std::move(other.text_)),
      statement_(std::exchange(other.statement_, nullptr)),
      generation_(other.generation_),
      pending_(std::exchange(other.pending_, false)),
      onRow_(std::exchange(other.onRow_, false))
{
}

Rows& Rows::operator=(Rows&& other) noexcept
{
    if (this != &other) {
        Release();
        text_ = std::move(other.text_);
        statement_ = std::exchange(other.statement_, nullptr);
        generation_ = other.generation_;
        pending_ = std::exchange(other.pending_, false);
        onRow_ = std::exchange(other.onRow_, false);
    }
    return *this;
}

Rows::~Rows()
{
    Release();
}

bool Rows::Live()
{
    if (statement_ && generation_ != KeptStatements().generation)
        statement_ = nullptr;  // finalised when its database closed
    return statement_ != nullptr;
}

void Rows::Release()
{
    if (Live())
        GiveBack(text_, std::exchange(statement_, nullptr), generation_);
    pending_ = false;
    onRow_ = false;
}

void Rows::finish()
{
    Release();
}

bool Rows::next()
{
    if (pending_ && Live()) {
        pending_ = false;
        onRow_ = true;
        return true;
    }
    onRow_ = false;
    if (!Live()) {
        pending_ = false;
        return false;
    }
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        onRow_ = true;
        return true;
    }
    if (code == SQLITE_DONE) {
        Release();
        return false;
    }
    const StoreError failure = FailureOf(sqlite3_db_handle(statement_));
    Release();
    throw failure;
}

QVariant Rows::value(int column) const
{
    if (!onRow_ || !statement_ || generation_ != KeptStatements().generation || column < 0 || column >= sqlite3_column_count(statement_))
        return QVariant();
    return ColumnValue(statement_, column);
}

QVariant Rows::value(const char* field) const
{
    if (!statement_ || generation_ != KeptStatements().generation)
        return QVariant();
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(statement_, i), field) == 0)
            return value(i);
    return QVariant();
}

int Rows::columnCount() const
{
    return statement_ && generation_ == KeptStatements().generation ? sqlite3_column_count(statement_) : 0;
}

Rows Run(const QString& text, const QVariantList& values)
{
    Rows rows;
    rows.text_ = text;
    rows.generation_ = KeptStatements().generation;
    rows.statement_ = Checkout(text);
    // From here on the rows own the statement and give it back on a failure.
    Bind(rows.statement_, values);
    // The first step runs the statement, so that a failure (a locked file)
    // is reported here rather than lost in the reading.
    const int code = sqlite3_step(rows.statement_);
    if (code == SQLITE_ROW) {
        rows.pending_ = true;
    } else if (code == SQLITE_DONE) {
        rows.Release();
    } else {
        const StoreError failure = FailureOf(sqlite3_db_handle(rows.statement_));
        rows.Release();
        throw failure;
    }
    return rows;
}

void Exec(const QString& text, const QVariantList& values)
{
    RunKept(text, values, [](sqlite3_stmt*, bool) { return 0; });
}

QVariant Scalar(const QString& text, const QVariantList& values)
{
    return RunKept(text, values,
                   [](sqlite3_stmt* statement, bool row) { return row ? ColumnValue(statement, 0) : QVariant(); });
}

bool HasRow(const QString& text, const QVariantList& values)
{
    return RunKept(text, values, [](sqlite3_stmt*, bool row) { return row; });
}

QString Text(const Rows& rows, const char* field)
{
    const QVariant value = rows.value(field);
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
    if (!db.isOpen())
        return;
    try {
        sqlite3_exec(OpenHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
    } catch (const StoreError&) {
    }
}

}  // namespace Sql
