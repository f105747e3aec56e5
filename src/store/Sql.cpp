#include "store/Sql.h"

#include "store/StoreError.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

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

// The program's database, and how long a write on it waits for another
// program that holds the file locked.
std::unique_ptr<Connection>& CurrentConnection()
{
    static std::unique_ptr<Connection> current;
    return current;
}

const int kBusyTimeoutMs = 3000;

sqlite3* OpenHandle()
{
    if (Connection* current = CurrentConnection().get())
        return current->Handle();
    throw StoreError(QStringLiteral("قاعدة البيانات غير مفتوحة"));
}

// The failure of the last call on this connection, as the teacher is told
// it. Taken before the statement is reset, which would clear it.
StoreError FailureOf(sqlite3* handle)
{
    const int code = sqlite3_extended_errcode(handle);
    const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
    return StoreError(DescribeFailure(code, text), code, text);
}

[[noreturn]] void Fail(sqlite3* handle)
{
    throw FailureOf(handle);
}

// Prepares the first statement of a text at `at` (in UTF-16 units) and
// moves `at` past it; null when only blanks and comments are left.
sqlite3_stmt* Prepare(sqlite3* handle, const QString& text, qsizetype& at, unsigned flags)
{
    const auto* begin = reinterpret_cast<const char16_t*>(text.utf16()) + at;
    const void* tail = nullptr;
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare16_v3(handle, begin, int((text.size() - at) * sizeof(char16_t)), flags,
                                          &statement, &tail);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        Fail(handle);
    }
    at = tail ? static_cast<const char16_t*>(tail) - reinterpret_cast<const char16_t*>(text.utf16()) : text.size();
    return statement;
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
    qsizetype at = 0;
    sqlite3_stmt* statement = Prepare(handle, text, at, SQLITE_PREPARE_PERSISTENT);
    if (!statement)  // a text with no statement in it
        throw StoreError(DescribeFailure(SQLITE_MISUSE, QStringLiteral("empty statement")), SQLITE_MISUSE);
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

// Lets go of the kept statements (before the program's database closes).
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

// The file as the engine's URI, opened exactly as it is: mode=rw never
// creates a file, and the URI keeps a '?' or '#' in a folder's name a part
// of the path.
QByteArray UriOf(const QString& path, const char* mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?mode=" + mode;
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

Connection::Connection(const QString& path, Mode mode)
{
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_READWRITE;
    QByteArray name;
    switch (mode) {
    case Mode::Existing:
        name = UriOf(path, "rw");
        break;
    case Mode::New:
        name = UriOf(path, "rwc");
        flags |= SQLITE_OPEN_CREATE;
        break;
    case Mode::Memory:
        name = "file::memory:";
        flags |= SQLITE_OPEN_MEMORY;
        break;
    }
    const int code = sqlite3_open_v2(name.constData(), &handle_, flags, nullptr);
    if (code != SQLITE_OK) {
        // The engine gives a handle even when it refuses; its text is there.
        const int extended = handle_ ? sqlite3_extended_errcode(handle_) : code;
        const QString text = QString::fromUtf8(handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(code));
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw StoreError(text, extended);
    }
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
}

Connection::~Connection()
{
    if (CurrentConnection().get() == this)
        ForgetPreparedStatements();
    // Statements still prepared on it keep the engine's side alive until
    // they are finalised; the file is let go with the last of them.
    sqlite3_close_v2(handle_);
}

void Connection::RunScript(const QString& script)
{
    qsizetype at = 0;
    while (at < script.size()) {
        sqlite3_stmt* statement = Prepare(handle_, script, at, 0);
        if (!statement)
            break;
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (code != SQLITE_DONE) {
            const StoreError failure = FailureOf(handle_);
            sqlite3_finalize(statement);
            throw failure;
        }
        sqlite3_finalize(statement);
    }
}

Rows Connection::Run(const QString& text, const QVariantList& values)
{
    Rows rows;
    rows.text_ = text;
    rows.kept_ = false;
    qsizetype at = 0;
    rows.statement_ = Prepare(handle_, text, at, 0);
    if (!rows.statement_)
        throw StoreError(DescribeFailure(SQLITE_MISUSE, QStringLiteral("empty statement")), SQLITE_MISUSE);
    rows.Start(values);
    return rows;
}

bool Connection::ReadOnly() const
{
    return sqlite3_db_readonly(handle_, "main") == 1;
}

void Use(std::unique_ptr<Connection> connection)
{
    Close();
    CurrentConnection() = std::move(connection);
}

void Close()
{
    if (CurrentConnection()) {
        ForgetPreparedStatements();
        CurrentConnection().reset();
    }
}

Connection* Current()
{
    return CurrentConnection().get();
}

Rows::Rows(Rows&& other) noexcept
    : text_(std::move(other.text_)),
      statement_(std::exchange(other.statement_, nullptr)),
      generation_(other.generation_),
      kept_(other.kept_),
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
        kept_ = other.kept_;
        pending_ = std::exchange(other.pending_, false);
        onRow_ = std::exchange(other.onRow_, false);
    }
    return *this;
}

Rows::~Rows()
{
    Release();
}

bool Rows::Live() const
{
    // A kept statement of an earlier generation was finalised when its
    // database closed.
    return statement_ && (!kept_ || generation_ == KeptStatements().generation);
}

void Rows::Release()
{
    if (Live()) {
        sqlite3_stmt* statement = std::exchange(statement_, nullptr);
        if (kept_)
            GiveBack(text_, statement, generation_);
        else
            sqlite3_finalize(statement);
    }
    statement_ = nullptr;
    pending_ = false;
    onRow_ = false;
}

void Rows::Start(const QVariantList& values)
{
    // From here on the rows own the statement and give it back on a failure.
    try {
        Bind(statement_, values);
    } catch (...) {
        Release();
        throw;
    }
    // The first step runs the statement, so that a failure (a locked file)
    // is reported here rather than lost in the reading.
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        pending_ = true;
    } else if (code == SQLITE_DONE) {
        Release();
    } else {
        const StoreError failure = FailureOf(sqlite3_db_handle(statement_));
        Release();
        throw failure;
    }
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
    if (!onRow_ || !Live() || column < 0 || column >= sqlite3_column_count(statement_))
        return QVariant();
    return ColumnValue(statement_, column);
}

QVariant Rows::value(const char* field) const
{
    if (!Live())
        return QVariant();
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i)
        if (sqlite3_stricmp(sqlite3_column_name(statement_, i), field) == 0)
            return value(i);
    return QVariant();
}

int Rows::columnCount() const
{
    return Live() ? sqlite3_column_count(statement_) : 0;
}

Rows Run(const QString& text, const QVariantList& values)
{
    Rows rows;
    rows.text_ = text;
    rows.generation_ = KeptStatements().generation;
    rows.statement_ = Checkout(text);
    rows.Start(values);
    return rows;
}

void Exec(const QString& text, const QVariantList& values)
{
    Run(text, values).finish();
}

QVariant Scalar(const QString& text, const QVariantList& values)
{
    Rows rows = Run(text, values);
    return rows.next() ? rows.value(0) : QVariant();
}

bool HasRow(const QString& text, const QVariantList& values)
{
    return Run(text, values).next();
}

qint64 LastInsertedRow()
{
    return sqlite3_last_insert_rowid(OpenHandle());
}

int ChangedRows()
{
    return sqlite3_changes(OpenHandle());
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
    // there is nothing more to undo then, and nothing is reported.
    Connection* current = Current();
    if (!current || sqlite3_get_autocommit(current->Handle()))
        return;
    try {
        Exec(QStringLiteral("ROLLBACK"));
    } catch (const StoreError&) {
    }
}

}  // namespace Sql
