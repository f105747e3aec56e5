#pragma once

#include "store/Rows.h"

#include <memory>

struct sqlite3;

// Runs SQL on the curriculum database with every typed text bound as a
// parameter, so a quote in a text is ordinary data. Each function throws
// StoreError with the engine's text when the statement fails. A statement
// outside a transaction is committed when it returns.
//
// Statements go straight to the engine, and each one run on the program's
// database is prepared once and kept while the database is open, so running
// it again costs only the engine's own work. The windows reach the database
// only through the named functions of store/Store.h.
namespace Sql {


// One open connection to a database file; the guard that closes it. Closing
// finalises every statement still prepared on it, so the engine lets go of
// the file.
class Connection {
public:
    enum class Mode {
        Existing,  // a file that is there, for reading and writing; never created
        New,       // a new file (the caller made sure none is there)
        Memory,    // a scratch database in memory
    };
    // Throws StoreError with the engine's own text and code when the engine
    // refuses the file.
    Connection(const QString& path, Mode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs every statement of a script in turn; the first failure stops it.
    void RunScript(const QString& script);
    // Runs one statement on this connection (prepared for this run only).
    Rows Run(const QString& text, const QVariantList& values = {});
    // True when the engine could open the file only for reading.
    bool ReadOnly() const;
    sqlite3* Handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
};

// The program's database: the connection every function below runs on. Use
// replaces (and closes) the one open before; Close closes it.
void Use(std::unique_ptr<Connection> connection);
void Close();
Connection* Current();

// Runs a statement and returns its rows, before the first one.
Rows Run(const QString& text, const QVariantList& values = {});

// Runs a statement that returns no rows.
void Exec(const QString& text, const QVariantList& values = {});

// The value of the first column of the first row, or a null QVariant.
QVariant Scalar(const QString& text, const QVariantList& values = {});

// True when the statement yields at least one row.
bool HasRow(const QString& text, const QVariantList& values = {});

// True while a transaction is open on the program's database.
bool InTransaction();

// The rowid of the row the last INSERT on the program's database wrote.
qint64 LastInsertedRow();
// The number of rows the last INSERT, UPDATE or DELETE changed.
int ChangedRows();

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
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    void Rollback();
    bool open_ = true;
};

}  // namespace Sql
