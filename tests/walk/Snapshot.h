#pragma once

// The database as the walk sees it (every cell's type and stored bytes),
// what a step is meant to change, and the comparison of the two.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QListWidgetItem;

namespace walk {

// The database as raw cells: the type SQLite holds and the stored bytes.
struct Cell {
    char type = 'n';  // n null, i integer, r real, t text, b blob
    QByteArray bytes;
    bool operator==(const Cell& other) const { return type == other.type && bytes == other.bytes; }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};

using Row = std::vector<Cell>;

using Table = std::map<qint64, Row>;

enum TableId { TStandards, TUnitStandards, TScaleGrades, TLevels, TVerbs, TableCount };

struct TableDef {
    const char* name;
    std::vector<const char*> columns;
};

// Standards' ID is its rowid and is not repeated among the columns.
const std::array<TableDef, TableCount>& Tables();

enum { SGrade, SSubject, SDomain, SStandard, SBenchMarks };

enum { UName, UStandard, UBenchMark, UScale };

struct Snapshot {
    std::array<Table, TableCount> tables;
};

// A text as stored: UTF-8, with a half of a surrogate pair that has lost its
// other half (a box cut the text off there) as U+FFFD.
Cell Text(const QString& text);

Cell Int(qint64 value);

Cell Null();

Snapshot Take();

// The lowest ID of the catalogue rows that carry this standard text, or 0.
qint64 StandardIdIn(const Snapshot& s, const QString& text);

bool BenchMarkFiled(const Snapshot& s, const QString& standard, const QString& benchMark);

bool StandardFiled(const Snapshot& s, const QString& standard);

// The stored row a listed indicator stands for: the identity the entry
// carries, when a row of that identity holds the entry's text; else 0.
qint64 ListedIndicator(const Snapshot& s, const QListWidgetItem* entry);

// Every text stored anywhere, in table and row order: texts a teacher may
// type again because they are already there (a unit's or standard's name).
QStringList StoredTexts(const Snapshot& s);

struct Expected {
    std::array<std::vector<Row>, TableCount> inserts;  // in the order written
    std::array<std::map<qint64, Row>, TableCount> updates;
    std::array<std::set<qint64>, TableCount> deletes;
    QStringList messages;
    QStringList prompts;
    // Checks of the window after the action; returns what is wrong, if anything.
    std::function<QString()> after;
};

struct Figures {
    qint64 steps = 0;
    qint64 sessions = 0;
    qint64 restarts = 0;
    qint64 hostileTyped = 0;
    qint64 rowsCompared = 0;
    qint64 rowsWritten = 0;
    qint64 refusals = 0;
    std::map<QString, qint64> messages;         // how often each message was shown
    std::array<qint64, TableCount> written{};  // rows written per table
    qint64 inserted = 0, updated = 0, deleted = 0;
    std::set<int> hostileStored;  // hostile texts found stored byte for byte
};

// Compares the database after a step with the one before and what the step
// was meant to write. Returns a description of the first difference.
QString Compare(const Snapshot& before, const Snapshot& after, const Expected& expected, Figures& figures);

}  // namespace walk
