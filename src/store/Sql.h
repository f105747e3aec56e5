#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Runs SQL on the curriculum database with every typed text bound as a
// parameter, so a quote in a text is ordinary data. Each function throws
// StoreError with the engine's text when the statement fails. A statement
// outside a transaction is committed when it returns.
namespace Sql {

// Runs a statement and returns its result, positioned before the first row.
// Read the result to its end or let it go: a result left part-read keeps the
// file as it was when it was run, and while it lives, a change another copy
// of the program makes meanwhile fails this program's writes as locked.
QSqlQuery Run(const QString& text, const QVariantList& values = {});

// Runs a statement that returns no rows. Exec, Scalar and HasRow keep their
// statements prepared for the next time, until the database is closed.
void Exec(const QString& text, const QVariantList& values = {});

// The value of the first column of the first row, or a null QVariant.
QVariant Scalar(const QString& text, const QVariantList& values = {});

// True when the statement yields at least one row.
bool HasRow(const QString& text, const QVariantList& values = {});

// Lets go of the kept statements (before the database is closed).
void ForgetPreparedStatements();

// A field of the current row as text; a null field reads as the empty text.
QString Text(const QSqlQuery& query, const char* field);

// A sentence that tells the teacher what an engine failure means (the file is
// locked by another program, read-only, the disk is full, the file is
// damaged), or the empty text for failures that need no explanation.
QString ExplainFailure(int engineCode);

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
