/*
 * Gives benchmarks a bare SQLite connection: Floor opens an existing database file with the
 * program's journal and sync settings, and Statement prepares one SQL text once for many runs. A
 * statement is bound, then stepped by ReadAll, Run or FirstFields, and each of these resets it
 * afterwards. Failing SQLite codes throw std::runtime_error with the engine's message.
 */
#include "Floor.h"

#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

void Check(sqlite3* db, int code, const char* what)
{
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

Floor::Floor(const QString& path, Commits commits)
{
    // Opened without the create flag, so a missing file fails here instead of making an empty
    // database.
    Check(db_, sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), "open");
    // Waits up to 5,000 ms on a lock held by another connection to the file instead of failing at
    // once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
    // The program's settings (see OpenCurriculumDatabaseAt).
    Exec("PRAGMA journal_mode = WAL");
    if (commits == Commits::Durable) {
        Exec("PRAGMA synchronous = FULL");
        // A one-page autocheckpoint folds the log into the file after nearly every commit.
        Exec("PRAGMA wal_autocheckpoint = 1");
    } else {
        Exec("PRAGMA synchronous = NORMAL");
    }
}

Floor::~Floor()
{
    sqlite3_close_v2(db_);
}

void Floor::Exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(std::string(sql) + ": " + text);
    }
}

Floor::Statement::Statement(sqlite3* db, const char* sql)
    : db_(db)
{
    Check(db_, sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr), sql);
}

Floor::Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

void Floor::Statement::Bind(const QVariantList& values)
{
    // Resets first, so a statement left mid-step can be bound again; bind indexes start at 1.
    sqlite3_reset(statement_);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
            sqlite3_bind_int64(statement_, i + 1, value.toLongLong());
        } else {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(statement_, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}

int Floor::Statement::ReadAll()
{
    int rows = 0;
    const int columns = sqlite3_column_count(statement_);
    int code;
    while ((code = sqlite3_step(statement_)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(statement_, c);
        ++rows;
    }
    Check(db_, code, "step");
    sqlite3_reset(statement_);
    return rows;
}

void Floor::Statement::Run()
{
    Check(db_, sqlite3_step(statement_), "step");
    sqlite3_reset(statement_);
}

std::vector<QString> Floor::Statement::FirstFields()
{
    std::vector<QString> fields;
    int code;
    while ((code = sqlite3_step(statement_)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, 0));
        fields.push_back(text ? QString::fromUtf8(text) : QString());
    }
    Check(db_, code, "step");
    sqlite3_reset(statement_);
    return fields;
}
