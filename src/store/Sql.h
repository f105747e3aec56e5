#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

// Runs SQL on the curriculum database with every typed text bound as a
// parameter, so a quote in a text is ordinary data. Each function throws
// StoreError with the engine's text when the statement fails. A statement
// outside a transaction is committed when it returns.
//
// Statements go straight to the engine through the connection that Qt SQL
// opened, and each one is prepared once and kept while the database is open,
// so running it again costs only the engine's own work.
namespace Sql {

// The rows of a statement, read one after the other. The statement goes back
// to the kept ones as soon as its last row has been read, or when the rows
// are let go or finished part-read; until then it keeps the file as it was
// when it was run, so read to the end or let go before writing elsewhere.
// Rows still held when the database closes read as finished.
class Rows {
public:
    Rows() = default;
    Rows(Rows&& other) noexcept;
    Rows& operator=(Rows&& other) noexcept;
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    ~Rows();

    // Moves to the next row; false after the last one.
    bool next();
    // A field of the current row: a null QVariant for a missing value, a
    // text as QString, a whole number as qint64, a blob as QByteArray.
    QVariant value(int column) const;
    // The same by the field's name (any case).
    QVariant value(const char* field) const;
    int columnCount() const;
    // Stops reading and gives the statement back.
    void finish();

private:
    friend Rows Run(const QString& text, const QVariantList& values);
    void Release();
    bool Live();
    QString text_;
    sqlite3_stmt* statement_ = nullptr;
    quint64 generation_ = 0;
    bool pending_ = false;  // the first row has been stepped to, not read
    bool onRow_ = false;
};

// Runs a statement and returns its rows, before the first one.
Rows Run(const QString& text, const QVariantList& values = {});

// Runs a statement that returns no rows.
void Exec(const QString& text, const QVariantList& values = {});

// The value of the first column of the first row, or a null QVariant.
QVariant Scalar(const QString& text, const QVariantList& values = {});

// True when the statement yields at least one row.
bool HasRow(const QString& text, const QVariantList& values = {});

// True while a transaction is open on the connection.
bool InTransaction();

// Lets go of the kept statements (before the database is closed).
void ForgetPreparedStatements();

// A field of the current row as text; a null field reads as the empty text.
QString Text(const Rows& rows, const char* field);

// A sentence that tells the teacher what an engine failure means (the file is
// locked by another program, read-only, the disk is full, the file is
// damaged), or the empty text for failures that need no explanation.
QString ExplainFailure(int engineCode);

// The message for a failed statement: what it means for the teacher, then the
// engine's own text.
QString DescribeFailure(int engineCode, const QString& engineText);

// Runs several statements in one transaction: all are committed, or none.
// The transaction takes the file's write lock when it begins (waiting for
// another program to release it), so a read inside it followed by a write
// never finds the file changed underneath.
class Transaction {
public:
    Transaction();
    ~Transaction();  // rolls back unless committed
    void Commit();

private:
    void Rollback();
    bool open_ = true;
};

}  // namespace Sql
