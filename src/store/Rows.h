#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

namespace Sql {

class Connection;
class Rows;
Rows Run(const QString& text, const QVariantList& values);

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
    friend class Connection;
    friend Rows Run(const QString& text, const QVariantList& values);
    void Start(const QVariantList& values);
    void Release();
    bool Live() const;
    QString text_;
    sqlite3_stmt* statement_ = nullptr;
    quint64 generation_ = 0;
    bool kept_ = true;      // a kept statement of the program's database
    bool pending_ = false;  // the first row has been stepped to, not read
    bool onRow_ = false;
};

// A field of the current row as text; a null field reads as the empty text.
QString Text(const Rows& rows, const char* field);

}  // namespace Sql
