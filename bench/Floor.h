#pragma once

#include <QString>
#include <QVariantList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The engine's own floor under an action: the same statement on the same
// file, prepared once on a connection of its own with the program's journal
// and sync settings, with nothing of the program around it.
class Floor {
public:
    // How a commit is made: as the program makes it (the log synced, then
    // folded into the file and the file synced), or as the program made it
    // before (left in the log, not synced), to show what the first costs.
    enum class Commits { Durable, LogOnly };
    explicit Floor(const QString& path, Commits commits = Commits::Durable);
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // A statement prepared once and run again and again.
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        void Bind(const QVariantList& values);
        // Steps through every row, reading every field as text; returns the
        // number of rows.
        int ReadAll();
        // Runs a statement that returns no rows.
        void Run();
        // The rows' first fields as texts (to compare with what a window shows).
        std::vector<QString> FirstFields();

    private:
        sqlite3* db_;
        sqlite3_stmt* statement_ = nullptr;
    };

    sqlite3* Handle() const { return db_; }
    void Exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
};
