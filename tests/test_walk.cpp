// Random teacher sessions. A seeded walk of teacher actions over all six
// windows, headless: windows opened from the main menu and closed by their
// own exits or their frames, entries chosen in every list and drop-down,
// every hot-spot and button clicked, texts typed or pasted from a hostile
// set, the unit-name question answered, activation moved between windows,
// and now and then the program ended and started again on the same file.
//
// After every step the walk checks that nothing crashed, that the builder's
// indicator and scale lists are still parallel, that the database differs
// from its state before the step by exactly the rows the action is meant to
// write (worked out from the controls' texts at that moment, byte for byte)
// and by nothing else, that every message shown is the one the action is
// meant to show, and that PRAGMA integrity_check is ok.
//
// The walk runs in sessions: each starts the program on a fresh copy of a
// starter database, so a failure depends only on the steps of its session.
// A failing walk prints its seed and the shortest list of steps of the
// session that still fails (found by delta debugging; a crash is shrunk by
// replaying candidates in child processes).
//
// Environment (read by this test only):
//   MIZAN_WALK_STEPS           steps of Walk.RandomSession (default 3000)
//   MIZAN_WALK_SEED            its seed (default fixed, so the suite repeats)
//   MIZAN_WALK_SHRINK_SECONDS  time allowed for shrinking a failure (300)
//   MIZAN_WALK_REPLAY          a file of steps for Walk.Replay
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "windows/scales/StandardScale.h"
#include "program/MainScreen.h"
#include "windows/report/UnitReport.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "support/Fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextStream>
#include <QWheelEvent>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>
#include <vector>

// Declared here because the C library gives no header for it; crash::Install copies every variable
// it lists into the environment handed to execve.
extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Texts

QString Repeat(const QString& piece, int length)
{
    // Appends whole pieces until the text is at least the length, then cuts it to exactly that
    // many UTF-16 units. For example, piece "ab" and length 5 give "ababab", cut to "ababa". The
    // cut counts units, not characters, so it can split a surrogate pair at the end.
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

// Texts a teacher should be able to type or paste anywhere without losing
// anything: quotes, backslashes, LIKE wildcards, SQL fragments, bidi marks,
// combining marks, emoji, line breaks, blanks, the empty text, and 64 KiB.
const QStringList& HostileTexts()
{
    // Built once, on first use. Each text's position is its number in Step::text and in saved step
    // files, so a saved replay stays valid only while the entries keep their order.
    static const QStringList texts = [] {
        QStringList t = {
            QString(QLatin1String("")),
            QStringLiteral(" "),
            QStringLiteral("   "),
            QStringLiteral("\t"),
            QString::fromUtf8("\u00a0 \u00a0"),
            QStringLiteral("'"),
            QStringLiteral("''"),
            QStringLiteral("\""),
            QStringLiteral("\"\""),
            QStringLiteral("O'Neil's \"unit\""),
            QString::fromUtf8("وحدة 'الكسور'"),
            QString::fromUtf8("\"مدرسة\" 'النور'"),
            QStringLiteral("\\"),
            QStringLiteral("\\\\"),
            QStringLiteral("C:\\Standards.xls"),
            QStringLiteral("\\'"),
            QStringLiteral("a\\nb\\t\\0"),
            QStringLiteral("%"),
            QStringLiteral("_"),
            QStringLiteral("%_"),
            QStringLiteral("100% _done_"),
            QString::fromUtf8("ال%"),
            QString::fromUtf8("_يذكر_"),
            QStringLiteral("'; DROP TABLE Standards; --"),
            QStringLiteral("%' OR '1'='1"),
            QStringLiteral("\" OR \"\"=\""),
            QStringLiteral("x'); DELETE FROM UnitStandards; --"),
            QStringLiteral("1; UPDATE ScaleGrades SET ScaleName = 'x'"),
            QStringLiteral("' || (SELECT sqlite_version()) || '"),
            QStringLiteral("?"),
            QStringLiteral("?1 :a @b $c"),
            QString::fromUtf8("يحلل الطالب المسائل ويحلها"),
            QString::fromUtf8("الصف الأول"),
            QString::fromUtf8("وحدة الكسور"),
            QString::fromUtf8("يذكر "),
            QString::fromUtf8("سلم ثلاثي"),
            QString::fromUtf8("\u200fوحدة ABC 12\u200f"),
            QString::fromUtf8("\u202bالعلوم Science\u202c"),
            QString::fromUtf8("\u200eيحلل (x+1) \u200f"),
            QString::fromUtf8("\u2067نص\u2069 LTR \u202eمعكوس\u202c"),
            QString::fromUtf8("\u061c٣٤٥ 345 \u200d\u200c"),
            QString::fromUtf8("يُحَلِّلُ الطَّالِبُ المَسَائِلَ "),
            QString::fromUtf8("مُعْيَار"),
            QString::fromUtf8("e\u0301\u0301 a\u0308"),
            QString::fromUtf8("ا\u0651\u0651\u0651\u0651"),
            QString::fromUtf8("يـــذكر الأشياء"),
            QString::fromUtf8("😀"),
            QString::fromUtf8("وحدة 🚀 الفضاء"),
            QString::fromUtf8("👩‍👩‍👧‍👦"),
            QString::fromUtf8("🇸🇦🇪🇬"),
            QString::fromUtf8("𝕏 ﷺ ﷽"),
            QString::fromUtf8("سطر أول\nسطر ثان"),
            QStringLiteral("a\r\nb"),
            QStringLiteral("\n"),
            QStringLiteral("\r"),
            QString::fromUtf8("x\u2028y"),
            QString::fromUtf8("x\u2029y"),
            QStringLiteral("\n\n\n"),
            QString::fromUtf8("'\n\"\\%_😀\u200f"),
        };
        // These five long texts must stay the last five entries, because Generate redraws a long
        // text from every entry but the last five.
        t << Repeat(QString::fromUtf8("يحلل 'الطالب' \"x\" \\ %_ 😀 \u200f"), 65536)
          << QString(65536, QLatin1Char('\''))
          << Repeat(QString::fromUtf8("بَ"), 65536)
          << QString(65535, QLatin1Char(' ')) + QLatin1Char('x')
          << Repeat(QString::fromUtf8("😀"), 65536);
        return t;
    }();
    return texts;
}

QString Shorten(const QString& text)
{
    // A text over 40 units shows its first 40 and its full length; for example, a 65536-unit text
    // becomes 40 units followed by "…(65536 chars)". Line breaks and tabs are then escaped, so
    // each report line stays on one line.
    QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…(%1 chars)").arg(text.size()) : text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    shown.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// ---------------------------------------------------------------------------
// The database as raw cells: the type SQLite holds and the stored bytes.

struct Cell {
    // The first letter of SQLite's typeof() result. The default 'n' also matches a NULL cell read
    // back with empty bytes.
    char type = 'n';  // n null, i integer, r real, t text, b blob
    // The value as CAST(... AS BLOB) returns it: the exact bytes for text, and the decimal digits
    // for an integer.
    QByteArray bytes;
    // Both the type and the bytes must match, so the text '1' and the integer 1 are different
    // cells.
    bool operator==(const Cell& other) const { return type == other.type && bytes == other.bytes; }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};
using Row = std::vector<Cell>;
using Table = std::map<qint64, Row>;

// These indices select the entry of Tables() and the slot of every per-table array, so the order
// must match Tables().
enum TableId { TStandards, TUnitStandards, TScaleGrades, TLevels, TVerbs, TableCount };

struct TableDef {
    // Used as written in the SQL that Take builds, so it must be an exact table name.
    const char* name;
    std::vector<const char*> columns;
};

// Standards' ID is its rowid and is not repeated among the columns.
const std::array<TableDef, TableCount>& Tables()
{
    // Each list holds the columns Take reads, in the order Row stores them; SStandard and the
    // other enums below index into these lists.
    static const std::array<TableDef, TableCount> defs = {{
        {"Standards", {"GradeLevel", "Subject", "Domain", "Standard", "BenchMarks"}},
        {"UnitStandards", {"UnitName", "Standard", "BenchMark", "Scale"}},
        {"ScaleGrades", {"ScaleName", "ScaleGrade", "ScaleValue"}},
        {"Levels", {"ArabicLevel"}},
        {"Verbs", {"ArabicName", "ArabicLevel", "ArabicLevelNotes"}},
    }};
    return defs;
}

// Column positions in a Standards row, as listed in Tables().
enum { SGrade, SSubject, SDomain, SStandard, SBenchMarks };
// Column positions in a UnitStandards row, as listed in Tables().
enum { UName, UStandard, UBenchMark, UScale };

struct Snapshot {
    // One Table for each TableId, holding each row's cells as SQLite holds them.
    std::array<Table, TableCount> tables;
};

// A text as stored: UTF-8, with a half of a surrogate pair that has lost its
// other half (a box cut the text off there) as U+FFFD.
Cell Text(const QString& text)
{
    // Well-formed UTF-16 converts directly to UTF-8.
    if (text.isValidUtf16())
        return {'t', text.toUtf8()};
    // A copy is repaired because the argument is const.
    QString whole = text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i].isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate())
            ++i;
        else if (whole[i].isSurrogate())
            whole[i] = QChar::ReplacementCharacter;
    }
    return {'t', whole.toUtf8()};
}
Cell Int(qint64 value)
{
    // Decimal digits, the same bytes that CAST of an integer to BLOB produces.
    return {'i', QByteArray::number(value)};
}
Cell Null()
{
    // Type 'n' with empty bytes, the same as Take makes from a NULL cell.
    return {};
}

QString Show(const Cell& cell)
{
    // Text is decoded and shortened; integers and reals are already readable digits; any other
    // bytes are shown as Latin-1.
    switch (cell.type) {
    case 'n':
        return QStringLiteral("NULL");
    case 't':
        return Shorten(QString::fromUtf8(cell.bytes));
    default:
        return QString::fromLatin1(cell.bytes);
    }
}

QString Show(const Row& row)
{
    QStringList cells;
    for (const Cell& cell : row)
        cells << Show(cell);
    // For example, (NULL, 1, "a b").
    return QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')');
}

Snapshot Take()
{
    Snapshot snapshot;
    // One query per table reads every row, so each snapshot holds the whole database.
    for (int t = 0; t < TableCount; ++t) {
        const TableDef& def = Tables()[t];
        // For each column the query asks for two fields: its type and its raw bytes.
        // UnitStandards, with four columns, gives nine fields: rowid, then the type and bytes of
        // each column in turn.
        QStringList fields{QStringLiteral("rowid")};
        for (const char* column : def.columns)
            fields << QStringLiteral("typeof(%1)").arg(QLatin1String(column))
                   << QStringLiteral("CAST(%1 AS BLOB)").arg(QLatin1String(column));
        // Table and column names come only from Tables(), never from typed text, so building the
        // query with arg() puts no user text into the SQL.
        Sql::Rows query = Sql::Run(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                       .arg(fields.join(QStringLiteral(", ")), QLatin1String(def.name)));
        while (query.next()) {
            Row row;
            row.reserve(def.columns.size());
            for (int c = 0; c < int(def.columns.size()); ++c) {
                // Column c's type is field 1+2c and its bytes are field 2+2c. For c = 2 these are
                // fields 5 and 6.
                const QByteArray type = query.value(1 + 2 * c).toByteArray();
                // An empty type string is read as NULL.
                row.push_back({type.isEmpty() ? 'n' : type.at(0), query.value(2 + 2 * c).toByteArray()});
            }
            snapshot.tables[t].emplace(query.value(0).toLongLong(), std::move(row));
        }
    }
    return snapshot;
}

// The lowest ID of the catalogue rows that carry this standard text, or 0.
qint64 StandardIdIn(const Snapshot& s, const QString& text)
{
    // The wanted text is converted once, exactly as Take stores it, so the comparison is byte for
    // byte.
    const Cell wanted = Text(text);
    // Rows are visited in rowid order, so the first match is the lowest ID.
    for (const auto& [id, row] : s.tables[TStandards])
        if (row[SStandard] == wanted)
            return id;
    return 0;
}

bool BenchMarkFiled(const Snapshot& s, const QString& standard, const QString& benchMark)
{
    // Both texts must sit in the same catalogue row. A NULL BenchMarks cell never equals Text(""),
    // because the types differ.
    const Cell st = Text(standard), bm = Text(benchMark);
    for (const auto& [id, row] : s.tables[TStandards])
        if (row[SStandard] == st && row[SBenchMarks] == bm)
            return true;
    return false;
}

bool StandardFiled(const Snapshot& s, const QString& standard)
{
    // For example, with the starter rows, "S9" is already filed, so a new standard named "S9" is
    // expected to be refused as kStandardExists.
    return StandardIdIn(s, standard) != 0;
}

// The stored row a listed indicator stands for: the identity the entry
// carries, when a row of that identity holds the entry's text; else 0.
qint64 ListedIndicator(const Snapshot& s, const QListWidgetItem* entry)
{
    // The list entry carries the rowid of its UnitStandards row in Qt::UserRole.
    const qint64 rowid = entry->data(Qt::UserRole).toLongLong();
    const auto found = s.tables[TUnitStandards].find(rowid);
    // If the row is gone, or its BenchMark no longer holds the entry's text, the entry stands for
    // no stored row. Predict then expects an insert where it would otherwise expect an update, and
    // no delete.
    if (found == s.tables[TUnitStandards].end() || found->second[UBenchMark] != Text(entry->text()))
        return 0;
    return rowid;
}

// Every text stored anywhere, in table and row order: texts a teacher may
// type again because they are already there (a unit's or standard's name).
QStringList StoredTexts(const Snapshot& s)
{
    // The order is fixed: table order, then rowid, then column. This lets TextFor choose the same
    // text by step.pick on every replay.
    QStringList texts;
    for (const Table& table : s.tables)
        for (const auto& [rowid, row] : table)
            for (const Cell& cell : row)
                if (cell.type == 't' && cell.bytes.size() < 200)
                    texts << QString::fromUtf8(cell.bytes);
    return texts;
}

// ---------------------------------------------------------------------------
// What an action is meant to do.

struct Expected {
    // Compared by position with the new rows taken in rowid order, so the order matters.
    std::array<std::vector<Row>, TableCount> inserts;  // in the order written
    // The whole row expected after the step, keyed by the rowid it updates.
    std::array<std::map<qint64, Row>, TableCount> updates;
    // Rowids the step must remove.
    std::array<std::set<qint64>, TableCount> deletes;
    // Every message the step must show, in order; any other message fails the step.
    QStringList messages;
    // Questions the step must ask, in order. A step that asks nothing must expect nothing here.
    QStringList prompts;
    // Checks of the window after the action; returns what is wrong, if anything.
    std::function<QString()> after;
};

// Counts gathered over the whole walk for its closing report; nothing here affects whether a step
// passes.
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
QString Compare(const Snapshot& before, const Snapshot& after, const Expected& expected, Figures& figures)
{
    // Each table is checked in four passes: rows that stayed, rows that went, whether the model's
    // own updates and deletes name real rows, and the new rows. The first difference found stops
    // the check.
    for (int t = 0; t < TableCount; ++t) {
        const char* name = Tables()[t].name;
        const Table& was = before.tables[t];
        const Table& now = after.tables[t];
        // New rows must take rowids above the highest one before the step. For an empty table the
        // limit is 0.
        const qint64 lastRowid = was.empty() ? 0 : was.rbegin()->first;
        std::vector<std::pair<qint64, const Row*>> added;
        // A rowid that was not there before is set aside and matched against the expected inserts
        // below.
        for (const auto& [rowid, row] : now) {
            auto it = was.find(rowid);
            if (it == was.end()) {
                added.emplace_back(rowid, &row);
                continue;
            }
            figures.rowsCompared++;
            auto update = expected.updates[t].find(rowid);
            // A row the step updates must equal the update; any other row must be unchanged byte
            // for byte.
            const Row& want = update != expected.updates[t].end() ? update->second : it->second;
            // A row that is expected to be deleted but is still present fails, even if its
            // contents are unchanged.
            if (expected.deletes[t].count(rowid))
                return QStringLiteral("%1 row %2 should have been deleted: %3").arg(name).arg(rowid).arg(Show(row));
            if (row != want)
                return QStringLiteral("%1 row %2 is %3, expected %4").arg(name).arg(rowid).arg(Show(row), Show(want));
        }
        // A row that disappeared is a failure unless the step was expected to delete it.
        for (const auto& [rowid, row] : was) {
            if (now.count(rowid))
                continue;
            if (!expected.deletes[t].count(rowid))
                return QStringLiteral("%1 row %2 was lost: %3").arg(name).arg(rowid).arg(Show(row));
        }
        // These two checks catch a wrong prediction: deleting or updating a rowid that never
        // existed would otherwise pass silently.
        for (qint64 rowid : expected.deletes[t])
            if (!was.count(rowid))
                return QStringLiteral("%1: the model deletes row %2, which was not there").arg(name).arg(rowid);
        for (const auto& [rowid, row] : expected.updates[t])
            if (!was.count(rowid))
                return QStringLiteral("%1: the model updates row %2, which was not there").arg(name).arg(rowid);
        const std::vector<Row>& inserts = expected.inserts[t];
        // New rows and expected inserts are matched by position, so missing rows, extra rows, and
        // rows written in another order are all reported. For example, if 'e' is written before
        // 'd' when 'd' then 'e' were expected, the first pair differs.
        for (size_t i = 0; i < std::max(added.size(), inserts.size()); ++i) {
            if (i >= added.size())
                return QStringLiteral("%1: row %2 was not stored").arg(name, Show(inserts[i]));
            if (i >= inserts.size())
                return QStringLiteral("%1: unexpected row %2 stored as rowid %3")
                    .arg(name, Show(*added[i].second))
                    .arg(added[i].first);
            if (*added[i].second != inserts[i])
                return QStringLiteral("%1: stored %2, expected %3").arg(name, Show(*added[i].second), Show(inserts[i]));
            // A new row that reuses an older rowid is reported even when its contents are right.
            if (added[i].first <= lastRowid)
                return QStringLiteral("%1: new row took rowid %2, not after the last one (%3)")
                    .arg(name)
                    .arg(added[i].first)
                    .arg(lastRowid);
        }
        // Counted only for tables whose checks all passed, since any failure returns earlier.
        const qint64 written = qint64(inserts.size() + expected.updates[t].size() + expected.deletes[t].size());
        figures.rowsWritten += written;
        figures.written[t] += written;
        figures.inserted += qint64(inserts.size());
        figures.updated += qint64(expected.updates[t].size());
        figures.deleted += qint64(expected.deletes[t].size());
    }
    return {};
}

// ---------------------------------------------------------------------------
// Steps

enum class Win { Main, Catalogue, NewStandard, Builder, Scales, Review, Count };
enum class Act { Activate, Close, Hover, Click, Choose, Focus, Type, Count };

const char* WinName(Win w)
{
    // These are the names OpenWindows::Find looks windows up by, in Win order.
    static const char* const names[] = {"MainScreen",    "TotalStandards", "StandardAdd",
                                        "Rubricon",      "StandardScale",  "SelectedStandards"};
    return names[int(w)];
}

const char* ActName(Act a)
{
    static const char* const names[] = {"activate", "close", "hover", "click", "choose", "focus", "type"};
    return names[int(a)];
}

// The named controls of each window, as the teacher meets them.
const QStringList& Controls(Win w)
{
    // Step::control indexes these lists by objectName. The main screen has none, so Choose, Focus
    // and Type never happen there.
    static const std::array<QStringList, int(Win::Count)> controls = {{
        {},
        {"GradeLevel", "Subject", "Domain", "Standards", "BenchMarks", "BenchMark"},
        {"GradeLevel", "Subject", "Domain", "Standard"},
        {"UnitName", "Standard", "Level", "Meas", "Bench", "ArabicLevelNotes", "ArabicName", "Measures", "BenchMark"},
        {"ScaleName", "ScaleGrade", "ScaleValue"},
        {"UnitName", "Standards"},
    }};
    return controls[int(w)];
}

// The buttons: the hot-spots of a picture window, the push buttons of the builder.
int ButtonCount(Win w)
{
    // In Win order. A hover step whose index equals the count hovers over the bare window instead
    // of a button.
    static const int counts[] = {5, 4, 2, 5, 2, 2};
    return counts[int(w)];
}

QString ButtonName(Win w, int i)
{
    // Builder buttons are numbered from 1 and hot-spots from 0. For example, builder control 0 is
    // Command1, and catalogue control 3 is Image1_3.
    if (w == Win::Builder)
        return QStringLiteral("Command%1").arg(i + 1);
    return QStringLiteral("Image1_%1").arg(i);
}

struct Step {
    // A step is entirely numbers, so a line of seven integers reproduces it exactly, and the same
    // numbers give the same actions in any later session.
    Act act = Act::Activate;
    Win win = Win::Main;
    int control = 0;   // control or button index
    quint32 how = 0;   // the manner (bits, see Execute)
    quint32 pick = 0;  // which entry, modulo the entries there are
    int text = 0;      // index into HostileTexts()
    quint32 salt = 0;  // makes a suffixed text unique
};

QString Encode(const Step& s)
{
    // The fields in declaration order; Decode reads them back in the same order.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(int(s.act))
        .arg(int(s.win))
        .arg(s.control)
        .arg(s.how)
        .arg(s.pick)
        .arg(s.text)
        .arg(s.salt);
}

std::optional<Step> Decode(const QString& line)
{
    // simplified() collapses runs of blanks, so hand-edited files with extra spaces still parse.
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    // The '#' test is needed because a header such as "# seed 5, session from step 400" also
    // splits into seven parts.
    if (parts.size() != 7 || line.startsWith(QLatin1Char('#')))
        return std::nullopt;
    Step s;
    s.act = Act(parts[0].toInt());
    s.win = Win(parts[1].toInt());
    s.control = parts[2].toInt();
    s.how = parts[3].toUInt();
    s.pick = parts[4].toUInt();
    s.text = parts[5].toInt();
    s.salt = parts[6].toUInt();
    // Act, window and text are range-checked because they index arrays. The control is not checked
    // here; Perform and Describe treat an out-of-range control as no control.
    if (int(s.act) < 0 || s.act >= Act::Count || int(s.win) < 0 || s.win >= Win::Count ||
        s.text < 0 || s.text >= HostileTexts().size())
        return std::nullopt;
    return s;
}

// How a text is typed: bit 0 replaces the box's text, bit 1 pastes instead
// of typing key by key, bits 2-3 choose the text (0 and 3 the hostile text
// itself, 1 with a unique suffix, 2 a text already stored).
enum : quint32 { kReplace = 1, kPaste = 2 };
int TextVariant(quint32 how)
{
    // For example, how = 6 sets kPaste, leaves kReplace clear, and selects variant 1: pasting,
    // appending, with the salt as a suffix.
    return int((how >> 2) & 3);
}

QString Describe(const Step& s)
{
    // Gives the readable line for each step in failure listings; the first three words also name
    // the failure kind of a window check in Run.
    const QString win = QString::fromLatin1(WinName(s.win));
    QString what;
    const QStringList& controls = Controls(s.win);
    // An out-of-range index shows as an empty name, matching Perform, which then does nothing.
    const QString control = s.control >= 0 && s.control < controls.size() ? controls[s.control] : QString();
    switch (s.act) {
    case Act::Activate:
        what = QStringLiteral("activate");
        break;
    case Act::Close:
        what = QStringLiteral("close by the frame");
        break;
    case Act::Hover:
        what = QStringLiteral("move the pointer over %1%2")
                   .arg(s.control < ButtonCount(s.win) ? ButtonName(s.win, s.control) : QStringLiteral("the bare window"))
                   .arg(s.how & 1 ? QStringLiteral(" with the button held") : QString());
        break;
    case Act::Click:
        what = QStringLiteral("click %1").arg(ButtonName(s.win, s.control));
        // Catalogue button 3 may ask for the unit name. PredictPlacement takes the answer from
        // this step's text, so the listing shows it.
        if (s.win == Win::Catalogue && s.control == 3)
            what += QStringLiteral(" (answer %1%2)")
                        .arg(Shorten(HostileTexts()[s.text]))
                        .arg(TextVariant(s.how) == 1 ? QStringLiteral(" + suffix %1").arg(s.salt) : QString());
        break;
    case Act::Choose: {
        static const char* const ways[] = {"by the mouse", "by Down", "by Up", "from the open list / clear"};
        static const char* const wheel[] = {"", "by the wheel down", "by the wheel up", ""};
        // The low two bits choose the way. Bit 8 turns Down and Up into wheel turns, the same test
        // Choose applies.
        const int way = int(s.how & 3);
        what = QStringLiteral("choose entry #%1 of %2 %3")
                   .arg(s.pick)
                   .arg(control)
                   .arg(QLatin1String((s.how & 0x100) && (way == 1 || way == 2) ? wheel[way] : ways[way]));
        break;
    }
    case Act::Focus:
        // how % 4 indexes the same four reasons Perform uses.
        what = QStringLiteral("focus %1 (reason %2)").arg(control).arg(s.how % 4);
        break;
    case Act::Type: {
        static const char* const variants[] = {"", " + unique suffix", " (a stored text instead)", ""};
        what = QStringLiteral("%1 %2 into %3: %4%5")
                   .arg(s.how & kPaste ? QStringLiteral("paste") : QStringLiteral("type"))
                   .arg(s.how & kReplace ? QStringLiteral("replacing") : QStringLiteral("appending"))
                   .arg(control)
                   .arg(Shorten(HostileTexts()[s.text]))
                   .arg(QLatin1String(variants[TextVariant(s.how)]));
        break;
    }
    default:
        break;
    }
    return win + QStringLiteral(": ") + what;
}

// A small generator whose output is the same on every platform.
class Random {
public:
    // Only 64-bit integer arithmetic is used, so a seed gives the same sequence on every compiler
    // and platform.
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 Next()
    {
        // Each call advances the state by a fixed constant and scrambles the sum with shifts, xors
        // and multiplies; the state itself never depends on the output.
        quint64 z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Below(0) returns 0 rather than taking a remainder by zero.
    quint32 Below(quint32 n) { return n ? quint32(Next() % n) : 0; }
    // The top 53 bits over 2^53 give a value in [0, 1) that a double holds exactly.
    double Unit() { return double(Next() >> 11) / double(1ULL << 53); }
    // An index chosen with the given weights.
    int Weighted(const std::vector<double>& weights)
    {
        // The weights need not sum to 1. For example, with {1, 3} the total is 4; a draw of 2.5
        // passes index 0 (not below 1), leaves 1.5, and stops at index 1.
        double total = 0;
        for (double w : weights)
            total += w;
        double x = Unit() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            // A weight of zero is never picked inside the loop, because what is left of x is never
            // below zero.
            if (x < weights[i])
                return int(i);
            x -= weights[i];
        }
        // Reached only when rounding leaves x at the total.
        return int(weights.size()) - 1;
    }

private:
    quint64 state_;
};

// ---------------------------------------------------------------------------
// Helpers on controls

// The text of a control as the program's actions read it: the chosen entry
// or edit text of a drop-down, the selected entry of a list, the content of
// a text box, with each line break of a multi-line box as "\n".
QString TextOf(QWidget* control)
{
    // A missing control reaches here as a null pointer, every cast fails, and it reads as empty;
    // Purpose's empty() relies on this.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText();
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        const auto items = list->selectedItems();
        // Only the first selected entry counts.
        return items.isEmpty() ? QString() : items.first()->text();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        // toRawText keeps U+2029 between blocks; these are turned into "\n", so a two-line box
        // reads as "line1\nline2".
        QString raw = text->document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return raw;
    }
    return {};
}

QStringList Entries(const QListWidget* list)
{
    QStringList entries;
    // Every entry in list order, whether or not it is selected.
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

int SelectedRow(const QListWidget* list)
{
    const auto items = list->selectedItems();
    // -1 means nothing is selected; CheckBuilderLists and Predict both read it that way.
    return items.isEmpty() ? -1 : list->row(items.first());
}

void Settle()
{
    // Run twice, so events posted while the first round was handled are delivered too. Before each
    // round, objects whose deletion was deferred are destroyed, so a closed window is truly gone
    // before the next step looks for it.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Types a text key by key, as a keyboard and an input method deliver it: a
// character (or a surrogate pair) per key, Enter for a line break, Tab for
// a tab.
void TypeKeys(QWidget* control, const QString& text)
{
    // One key per character. For example, "a😀\n" is sent as three keys: 'a', the surrogate pair as
    // one key, and Return.
    for (int i = 0; i < text.size();) {
        const int length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString piece = text.mid(i, length);
        i += length;
        // Line breaks and tabs go as the keys a keyboard has for them, not as text events.
        if (piece == QLatin1String("\n"))
            QTest::keyClick(control, Qt::Key_Return);
        else if (piece == QLatin1String("\t"))
            QTest::keyClick(control, Qt::Key_Tab);
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key(piece[0].unicode()), piece, Qt::NoModifier);
    }
}

// ---------------------------------------------------------------------------
// The walk

const QString kNoUnitForTool = QStringLiteral("لابد من تحديد الوحدة المطلوب انشاء اداة القياس لها");
const QString kExported = QStringLiteral("تصدير الي ملف اكسل");
const QString kNoGradeLevel = QStringLiteral("لابد من ادخال المرحلة الدراسية");
const QString kNoSubject = QStringLiteral("لابد من ادخال المادة");
const QString kNoDomain = QStringLiteral("لابد من ادخال مجال المعيار");
const QString kNoStandardForBenchMark = QStringLiteral("لابد من اختيار المعيار المطلوب اضافة مؤشر له");
const QString kBenchMarkExists = QStringLiteral("لقد تم تسجيل هذا المؤشر قبل ذلك");
const QString kAskUnitName = QStringLiteral("برجاء ادخال اسم الوحدة");
const QString kNoStandardToPlace = QStringLiteral("لابد من اختبار المعيار المطلوب اضافته");
const QString kStandardExists = QStringLiteral("لقد تم تسجيل هذا المعيار قبل ذلك");
const QString kNoIndicator = QStringLiteral("لابد من كتابة مؤشر القياس");
const QString kNoScale = QStringLiteral("لابد من كتابة عدد مستويات القياس المطلوب");
const QString kNothingToDelete = QStringLiteral("لابد من تحديد مؤشر القياس المطلوب حذفه");
const QString kNoScaleName = QStringLiteral("لابد من ادخال اسم التدريج");
const QString kNoScaleGrade = QStringLiteral("لابد من ادخال اسم المؤشر");
const QString kNoScaleValue = QStringLiteral("لابد من ادخال قيمة المؤشر");

// Starter contents besides the seed: rows a long-used database may hold
// (missing fields, quotes, a unit row whose standard has gone, scales with
// blanks).
const char* const kExtraRows = R"(
INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 ('G''1', 'Math "A"', 'Num\bers', 'S''1 100%', NULL),
 ('G''1', 'Math "A"', 'Num\bers', 'S''1 100%', 'b_1'),
 ('G''1', 'Math "A"', 'Num\bers', 'S''1 100%', ''),
 ('G''1', NULL, 'Loose', 'S9', NULL),
 (NULL, NULL, NULL, NULL, NULL);
INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
 ('وحدة ''قديمة''', 53, 'b_1', ' سلم ثلاثي '),
 ('وحدة ''قديمة''', 53, 'b_1', NULL),
 ('وحدة ''قديمة''', 9999, 'يتيم', NULL),
 (NULL, 0, NULL, NULL);
INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES
 (' سلم ثلاثي ', '1', 'x'), ('%', '_', '\');
)";

// Qt's warnings during the walk: each one fails the step it came in (a
// query read off its row, a connection closed while in use, and the like).
// The offscreen platform's notes that it cannot raise a window or grab the
// keyboard are no fault and are dropped, or thousands of steps would bury
// the walk's report under them.
QStringList g_warnings;
// Kept so messages still reach the handler that was there before, and so WatchWarnings can put it
// back.
QtMessageHandler g_previousHandler = nullptr;
void WatchingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // These offscreen-platform notes are dropped before they are recorded or passed on.
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    // Every warning, critical and fatal message is recorded; Run fails the step it arrives in.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
    // Passed on, so the messages still appear in the test output.
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

struct WatchWarnings {
    // Installed for the life of one test; the list starts empty so only this test's warnings
    // count.
    WatchWarnings()
    {
        g_warnings.clear();
        g_previousHandler = qInstallMessageHandler(WatchingHandler);
    }
    ~WatchWarnings() { qInstallMessageHandler(g_previousHandler); }
};

struct Failure {
    // Shrink accepts a shorter list only if it fails with this same kind, so a different failure
    // met along the way does not take over.
    QString kind;    // what kind of check failed, to keep shrinking on the same fault
    QString detail;  // what exactly
    // Set by Replay and RandomSession; Shrink cuts each accepted list after it.
    int step = -1;   // index of the failing step in the list replayed
};

// Drives the program and models it. Predict reads the windows before a click and says what must
// change. Run acts, lets events settle, then checks warnings, messages, the unit name, the window,
// the builder's lists and every table against snapshot_, which moves forward only after a step
// passes. activeUnit_ tracks what the program's unit name must be, and StartSession resets the
// program, the file and the model together.
class Walk {
public:
    // The starter database is built once in the temporary folder; every session copies it, so
    // sessions start from the same bytes.
    explicit Walk(bool crashLog) : crashLog_(crashLog)
    {
        const QString templatePath = dir_.filePath(QStringLiteral("template.mdb"));
        MyDefs::CreateCurriculumDatabase(templatePath, true);
        MyDefs::OpenCurriculumDatabaseAt(templatePath);
        MyDefs::ExecScript(QString::fromUtf8(kExtraRows));
        MyDefs::CloseCurriculumDatabase();
        template_ = templatePath;
        dbPath_ = dir_.filePath(QStringLiteral("session/Data.mdb"));
        exportPath_ = dir_.filePath(QStringLiteral("Standards.xls"));
        SetExportFilePath(exportPath_);
        // The end-of-program action only sets a flag. Run finishes its checks on the step before
        // it restarts the program.
        OpenWindows::SetEndProgramAction([this] { endRequested_ = true; });
    }

    ~Walk()
    {
        // The program is stopped before the end action is cleared, because this hook captures this
        // object.
        StopProgram();
        OpenWindows::SetEndProgramAction({});
        SetExportFilePath(QString());
        if (log_)
            std::fclose(log_);
    }

    // Inside the temporary folder. After a crash this file is all the shrinking process has to go
    // on.
    QString StepLogPath() const { return dir_.filePath(QStringLiteral("steps.log")); }
    Figures& Stats() { return figures_; }

    // A fresh program on a fresh copy of the starter database.
    void StartSession(const QString& header = {})
    {
        // The program and its database are closed before the session folder and its file are
        // removed.
        StopProgram();
        g_warnings.clear();  // what ending the last session said is no concern of this one
        QDir(dir_.filePath(QStringLiteral("session"))).removeRecursively();
        QDir().mkpath(dir_.filePath(QStringLiteral("session")));
        QFile::copy(template_, dbPath_);
        // Emptied so no session starts with clipboard text from the one before.
        QGuiApplication::clipboard()->clear();
        prompter_.messages.clear();
        prompter_.prompts.clear();
        // Answers left unused from the last session must not answer a question in this one.
        prompter_.answers.clear();
        StartProgram();
        // The baseline for the first step, taken after the program has started on the copied file.
        snapshot_ = Take();
        figures_.sessions++;
        if (crashLog_) {
            if (log_)
                std::fclose(log_);
            // Reopened with "w" for each session, so after a crash the log holds only the current
            // session's steps.
            log_ = std::fopen(QFile::encodeName(StepLogPath()).constData(), "w");
            if (log_) {
                // The header goes into the shrunk crash file and the final report; Decode skips
                // it.
                std::fprintf(log_, "# %s\n", header.toUtf8().constData());
                std::fflush(log_);
            }
        }
    }

    // Runs the steps of one session from its start; the first failure, if any.
    std::optional<Failure> Replay(const std::vector<Step>& steps)
    {
        // Each replay starts from a fresh copy, so the result depends only on the steps given.
        StartSession();
        for (size_t i = 0; i < steps.size(); ++i) {
            if (std::optional<Failure> failure = Run(steps[i])) {
                // The index within the given list; Shrink cuts the list after it.
                failure->step = int(i);
                return failure;
            }
        }
        return std::nullopt;
    }

    // A step a teacher could take now.
    Step Generate(Random& random, quint32 salt)
    {
        // Only windows open at this moment are candidates, so the step always has a window to act
        // in. The main screen is weighted a little lower than the others.
        std::vector<Win> open;
        std::vector<double> weights;
        for (int w = 0; w < int(Win::Count); ++w) {
            if (Find(Win(w))) {
                open.push_back(Win(w));
                weights.push_back(w == 0 ? 1.5 : 2.0);
            }
        }
        Step s;
        // A teacher works in one window for a while before turning to another.
        QWidget* active = QApplication::activeWindow();
        std::optional<Win> current;
        for (Win w : open)
            if (Find(w) == active)
                current = w;
        // Four times in five the step stays in the active window, when it is one of the walk's
        // windows.
        s.win = current && random.Unit() < 0.8 ? *current : open[random.Weighted(weights)];
        // RandomSession passes the step number, so a text with a suffix differs from every other
        // step's text.
        s.salt = salt;
        // Drawn for every step, even those that ignore them, so each step draws the same number of
        // values and the sequence stays predictable.
        s.pick = random.Below(1u << 30);
        s.how = random.Below(1u << 16);
        s.text = int(random.Below(HostileTexts().size()));
        // Texts of 64 KiB are typed rarely, so that the tables stay small
        // enough to compare after every step.
        if (HostileTexts()[s.text].size() > 1000 && random.Below(4) != 0)
            s.text = int(random.Below(HostileTexts().size() - 5));
        // Most steps go on with what the teacher is doing in the window;
        // the rest are anything at all.
        if (random.Unit() < 0.6 && Purpose(s, random))
            return s;
        const QStringList& controls = Controls(s.win);
        const int buttons = ButtonCount(s.win);
        if (s.win == Win::Main) {
            // The weights follow Act order. On the main screen the last three are zero, because it
            // has no named controls.
            s.act = Act(random.Weighted({1, 0.05, 2, 10, 0, 0, 0}));
        } else {
            s.act = Act(random.Weighted({1.5, 0.3, 0.7, 8, 10, 2, 8}));
        }
        switch (s.act) {
        case Act::Hover:
            // Up to and including ButtonCount, where the last value means the bare window.
            s.control = int(random.Below(buttons + 1));
            break;
        case Act::Click: {
            // One weight per button, in ButtonName order; each list's length equals ButtonCount of
            // its window.
            static const std::array<std::vector<double>, int(Win::Count)> clickWeights = {{
                {4, 4, 3, 2, 0.08},
                {1, 0.5, 4, 4},
                {5, 0.6},
                {6, 0.4, 0.8, 2, 3},
                {5, 0.6},
                {3, 0.6},
            }};
            s.control = random.Weighted(clickWeights[int(s.win)]);
            break;
        }
        default:
            // An index into Controls, or 0 when the window has none.
            s.control = controls.isEmpty() ? 0 : int(random.Below(controls.size()));
            break;
        }
        return s;
    }

    // The next step of a teacher who means to get something stored in the
    // window: fill what is still empty, then press the button that stores.
    // False when there is nothing in particular to do.
    bool Purpose(Step& s, Random& random) const
    {
        QWidget* w = Find(s.win);
        const QStringList& controls = Controls(s.win);
        // Keeps every bit of how but the way, and sets it to 0 (set directly) or 3 (through the
        // open list, or a Ctrl click on a list's selection).
        auto choose = [&](const char* name) {
            s.act = Act::Choose;
            s.control = int(controls.indexOf(QLatin1String(name)));
            s.how = (s.how & ~3u) | (random.Below(2) ? 0u : 3u);  // by the mouse
            return true;
        };
        auto type = [&](const char* name) {
            s.act = Act::Type;
            s.control = int(controls.indexOf(QLatin1String(name)));
            return true;
        };
        auto click = [&](int button) {
            s.act = Act::Click;
            s.control = button;
            return true;
        };
        // A missing control counts as empty, through TextOf's null case.
        auto empty = [&](const char* name) { return TextOf(Control<QWidget>(w, name)).isEmpty(); };
        switch (s.win) {
        case Win::Main:
            // Buttons 0 to 3 of the main screen only; button 4 is reached only by an unguided
            // click.
            return click(random.Weighted({3, 3, 2, 1}));
        case Win::Catalogue:
            // The four choices are filled in order, the first empty one next, before a benchmark
            // is added or the standard placed.
            for (const char* name : {"GradeLevel", "Subject", "Domain", "Standards"})
                if (empty(name))
                    return choose(name);
            return random.Below(3) == 0 ? type("BenchMark") : click(random.Below(2) ? 2 : 3);
        case Win::NewStandard:
            for (const char* name : {"GradeLevel", "Subject", "Domain", "Standard"})
                if (empty(name) && random.Below(8))
                    return type(name);
            return click(0);
        case Win::Scales:
            for (const char* name : {"ScaleName", "ScaleGrade", "ScaleValue"})
                if (empty(name) && random.Below(8))
                    return type(name);
            return click(0);
        case Win::Builder: {
            // The builder is worked through in order: unit, standard, then the indicator and its
            // scale, ending with a click on Command1 (store) or Command4.
            if (empty("UnitName"))
                return choose("UnitName");
            if (empty("Standard"))
                return choose("Standard");
            auto* listed = Control<QListWidget>(w, "BenchMark");
            // A selected indicator is changed or deleted rather than a new one being written.
            if (SelectedRow(listed) >= 0) {
                // An indicator is selected: store it changed, or delete it.
                if (empty("Meas") && Control<QComboBox>(w, "Meas")->count() && random.Below(4))
                    return choose("Meas");
                const int pick = random.Weighted({4, 3, 1, 1});
                // Weights 4, 3, 1, 1: store with Command1, delete with Command5, retype the
                // indicator, or choose a scale.
                return pick == 0 ? click(0) : pick == 1 ? click(4) : pick == 2 ? type("Bench") : choose("Meas");
            }
            if (listed->count() > 0 && random.Unit() < 0.3)
                return choose("BenchMark");
            if (empty("Bench")) {
                if (random.Below(2))
                    return type("Bench");
                // With Bench empty, half the time the walk chooses from Level, or from ArabicName
                // when that has entries and a selection.
                return empty("ArabicName") || Control<QListWidget>(w, "ArabicName")->count() == 0 ? choose("Level")
                                                                                                : choose("ArabicName");
            }
            if (empty("Meas"))
                return Control<QComboBox>(w, "Meas")->count() ? choose("Meas") : click(2);
            return random.Below(6) ? click(0) : click(3);
        }
        case Win::Review:
            // Half the time a unit is chosen; otherwise two in three click button 0, and the rest
            // type into Standards.
            return random.Below(2) ? choose("UnitName") : random.Below(3) ? click(0) : type("Standards");
        default:
            return false;
        }
    }

    // Runs one step and checks everything after it.
    std::optional<Failure> Run(const Step& step)
    {
        if (log_) {
            // Written and flushed before the step runs, so a crash log ends with the step that
            // crashed.
            std::fprintf(log_, "%s\n", Encode(step).toLatin1().constData());
            std::fflush(log_);
        }
        figures_.steps++;
        QWidget* window = Find(step.win);
        // Such a step does nothing and passes, so shrinking can drop the step that opened a
        // window.
        if (!window)
            return std::nullopt;  // a shortened replay may leave a window closed

        prompter_.messages.clear();
        prompter_.prompts.clear();
        // Cleared here, so what the prompter holds after the step was said by this step alone;
        // PredictPlacement queues any answer after this.
        prompter_.answers.clear();
        Expected expected;

        // Activating and closing deal with activation themselves; every other step is taken in a
        // window brought to the front.
        if (step.act != Act::Close && step.act != Act::Activate)
            BringToFront(window);

        if (step.act == Act::Click) {
            // The prediction must be made before the click, since it reads the controls' texts and
            // snapshot_ as they were.
            expected = Predict(step, window);
            QWidget* button = window->findChild<QWidget*>(ButtonName(step.win, step.control));
            if (!button)
                return Failure{QStringLiteral("harness"), QStringLiteral("no button ") + ButtonName(step.win, step.control)};
            if (step.win == Win::Main && step.control == 3)
                QFile::remove(exportPath_);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        } else {
            Perform(step, window);
        }
        // Events posted by the action are handled before anything is checked.
        Settle();

        // Warnings are checked first; a warning fails the step even if everything else is as
        // predicted.
        if (!g_warnings.isEmpty()) {
            const QString text = g_warnings.join(QStringLiteral(" | "));
            g_warnings.clear();
            return Failure{QStringLiteral("warning"), text};
        }
        // A step other than a click has an empty Expected, so it must ask nothing, show nothing
        // and write nothing.
        if (prompter_.prompts != expected.prompts)
            return Failure{QStringLiteral("prompts"), QStringLiteral("questions asked: [%1], expected: [%2]")
                                                          .arg(prompter_.prompts.join(QStringLiteral(" | ")),
                                                               expected.prompts.join(QStringLiteral(" | ")))};
        if (prompter_.messages != expected.messages)
            return Failure{QStringLiteral("messages"), QStringLiteral("messages shown: [%1], expected: [%2]")
                                                           .arg(prompter_.messages.join(QStringLiteral(" | ")),
                                                                expected.messages.join(QStringLiteral(" | ")))};
        // activeUnit_ changes only in PredictPlacement, PredictExport and StartProgram, so any
        // other change to the program's unit name fails here.
        if (MyDefs::ActiveUnitName != activeUnit_)
            return Failure{QStringLiteral("unit name"), QStringLiteral("ActiveUnitName is %1, expected %2")
                                                            .arg(Shorten(MyDefs::ActiveUnitName), Shorten(activeUnit_))};
        if (expected.after) {
            const QString wrong = expected.after();
            if (!wrong.isEmpty())
                return Failure{QStringLiteral("window after ") + Describe(step).section(QLatin1Char(' '), 0, 2), wrong};
        }
        if (QString wrong = CheckBuilderLists(); !wrong.isEmpty())
            return Failure{QStringLiteral("builder lists"), wrong};

        const Snapshot now = Take();
        if (QString wrong = Compare(snapshot_, now, expected, figures_); !wrong.isEmpty())
            return Failure{QStringLiteral("database"), wrong};
        // Moved forward only once the database matches, so the next step compares against a state
        // that has passed.
        snapshot_ = now;
        // Run on the program's own connection after every step.
        const QString integrity = Sql::Scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            return Failure{QStringLiteral("integrity"), integrity};

        // The restart happens after the step's own checks, so those checks see the program as the
        // step left it.
        if (endRequested_) {
            // The program ended: start it again on the same file, which must
            // hold everything it held.
            endRequested_ = false;
            StopProgram();
            StartProgram();
            figures_.restarts++;
            const Snapshot reopened = Take();
            Expected nothing;
            // An empty expectation: every row must have survived closing and reopening exactly.
            if (QString wrong = Compare(snapshot_, reopened, nothing, figures_); !wrong.isEmpty())
                return Failure{QStringLiteral("restart"), wrong};
            if (!g_warnings.isEmpty())
                return Failure{QStringLiteral("warning"), g_warnings.join(QStringLiteral(" | "))};
        }
        return std::nullopt;
    }

    void NoteHostileStored()
    {
        // Only whole cells count: a hostile text counts as stored when some text cell holds
        // exactly its UTF-8 bytes.
        std::set<QByteArray> stored;
        for (const Table& table : snapshot_.tables)
            for (const auto& [rowid, row] : table)
                for (const Cell& cell : row)
                    if (cell.type == 't')
                        stored.insert(cell.bytes);
        // Called before a new session replaces the file, since only snapshot_ is searched.
        for (int i = 0; i < HostileTexts().size(); ++i)
            if (stored.count(HostileTexts()[i].toUtf8()))
                figures_.hostileStored.insert(i);
    }

private:
    QWidget* Find(Win w) const
    {
        // The main screen is not looked up by name; the walk holds it directly.
        if (w == Win::Main)
            return main_;
        QWidget* window = OpenWindows::Find(WinName(w));
        // A window that is hidden but not destroyed counts as closed.
        return window && window->isVisible() ? window : nullptr;
    }

    template <class T>
    T* Control(QWidget* window, const char* name) const
    {
        // Looks the control up by objectName; a missing name or another widget type gives null.
        return window->findChild<T*>(QLatin1String(name));
    }

    void StartProgram()
    {
        // The database is open before any window exists, so windows read it from their start.
        MyDefs::OpenCurriculumDatabaseAt(dbPath_);
        MyDefs::ActiveUnitName.clear();
        MyDefs::BuilderUnitName.clear();
        // The program's unit names and the model's are cleared together, so both start with no
        // unit after a start or a restart.
        activeUnit_.clear();
        // Given an empty callback.
        main_ = new MainScreen([] {});
        main_->show();
        // The main screen starts active, as after a real start.
        BringToFront(main_);
    }

    void StopProgram()
    {
        // Every other window is destroyed before the main screen, and deferred deletions run
        // before the database is closed, so no window still holds it.
        OpenWindows::DestroyAll();
        delete main_;
        main_ = nullptr;
        Settle();
        MyDefs::CloseCurriculumDatabase();
    }

    // The teacher's click into a window that is not in front activates it
    // first.
    void BringToFront(QWidget* window)
    {
        // An already active window is left alone, so no extra activation events arrive.
        if (QApplication::activeWindow() == window)
            return;
        window->raise();
        window->activateWindow();
        Settle();
    }

    // The text a typing step enters.
    QString TextFor(const Step& step) const
    {
        const QString& hostile = HostileTexts()[step.text];
        // Variant 1 adds the salt; for example, text "'" with salt 17 gives "' 17". Variants 0 and
        // 3 give the hostile text itself.
        switch (TextVariant(step.how)) {
        case 1:
            return hostile + QStringLiteral(" %1").arg(step.salt);
        case 2: {
            const QStringList stored = StoredTexts(snapshot_);
            // A text already stored is chosen by pick modulo the number of stored texts; with none
            // stored, the hostile text is used.
            return stored.isEmpty() ? hostile : stored[int(step.pick % quint32(stored.size()))];
        }
        default:
            return hostile;
        }
    }

    void Perform(const Step& step, QWidget* window)
    {
        const QStringList& controls = Controls(step.win);
        // An out-of-range index gives no control, and the steps that need one do nothing.
        QWidget* control = step.control >= 0 && step.control < controls.size()
                               ? window->findChild<QWidget*>(controls[step.control])
                               : nullptr;
        switch (step.act) {
        case Act::Activate:
            BringToFront(window);
            break;
        case Act::Close:
            window->close();
            break;
        case Act::Hover: {
            QWidget* spot = step.control < ButtonCount(step.win)
                                ? window->findChild<QWidget*>(ButtonName(step.win, step.control))
                                : nullptr;
            const Qt::MouseButtons held = step.how & 1 ? Qt::LeftButton : Qt::NoButton;
            if (spot)
                SendMove(spot, spot->rect().center(), held);
            else
                SendMove(window, QPoint(5 + int(step.pick % 780), 5 + int((step.pick >> 10) % 590)), held);
            break;
        }
        case Act::Choose:
            if (control)
                Choose(step, control);
            break;
        case Act::Focus:
            if (control) {
                static const Qt::FocusReason reasons[] = {Qt::MouseFocusReason, Qt::TabFocusReason,
                                                          Qt::BacktabFocusReason, Qt::OtherFocusReason};
                // how % 4 chooses the reason, the same mapping Describe shows.
                control->setFocus(reasons[step.how % 4]);
            }
            break;
        case Act::Type:
            if (control)
                Type(step, control);
            break;
        default:
            break;
        }
    }

    void Choose(const Step& step, QWidget* control)
    {
        const int way = int(step.how & 3);
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            // Reaching the list by the mouse or the keyboard gives it the focus.
            box->setFocus(way == 0 || way == 3 ? Qt::MouseFocusReason : Qt::TabFocusReason);
            // An empty drop-down receives the focus and nothing more.
            if (box->count() == 0)
                return;
            // For example, pick 7 with three entries chooses entry 1.
            const int entry = int(step.pick % quint32(box->count()));
            if (way == 0) {
                box->setCurrentIndex(entry);
            } else if (way == 1 || way == 2) {
                if (step.how & 0x100) {
                    // The wheel turned over the list.
                    QWheelEvent wheel(QPointF(box->rect().center()), QPointF(box->mapToGlobal(box->rect().center())),
                                      QPoint(), QPoint(0, way == 1 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                                      Qt::NoScrollPhase, false);
                    QApplication::sendEvent(box, &wheel);
                } else {
                    QTest::keyClick(box, way == 1 ? Qt::Key_Down : Qt::Key_Up);
                }
            } else {
                // The entry is made current in the open list and accepted with Return, as a
                // keyboard user would do.
                box->showPopup();
                box->view()->setCurrentIndex(box->model()->index(entry, 0));
                QTest::keyClick(box->view(), Qt::Key_Return);
                // Closed if still open, so the next step does not start with a list open.
                if (box->view()->isVisible())
                    box->hidePopup();
            }
        } else if (auto* list = qobject_cast<QListWidget*>(control)) {
            list->setFocus(way == 0 || way == 3 ? Qt::MouseFocusReason : Qt::TabFocusReason);
            if (list->count() == 0)
                return;
            if (way == 0) {
                // Index chosen the same way as for a drop-down: pick modulo the entry count.
                list->setCurrentRow(int(step.pick % quint32(list->count())));
            } else if (way == 1) {
                QTest::keyClick(list, Qt::Key_Down);
            } else if (way == 2) {
                QTest::keyClick(list, Qt::Key_Up);
            } else {
                // A click with Ctrl on the selected entry takes the selection away.
                const auto selected = list->selectedItems();
                if (selected.isEmpty())
                    return;
                list->scrollToItem(selected.first());
                // The click lands at the centre of the entry's rectangle in the viewport, after
                // scrolling it into view so the rectangle is on screen.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  list->visualItemRect(selected.first()).center());
            }
        }
    }

    void Type(const Step& step, QWidget* control)
    {
        const QString text = TextFor(step);
        figures_.hostileTyped++;
        // The teacher clicks into the box first.
        control->setFocus(Qt::MouseFocusReason);
        // Select-all and delete are sent only where they clear text. In other controls the keys
        // would act on their own, so there the text is only added.
        const bool editable = qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
                              (qobject_cast<QComboBox*>(control) && static_cast<QComboBox*>(control)->isEditable());
        if ((step.how & kReplace) && editable) {
            QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(control, Qt::Key_Delete);
        }
        // Texts over 300 units are always pasted, which keeps a 64 KiB text from being sent as
        // thousands of key events.
        if ((step.how & kPaste) || text.size() > 300) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeKeys(control, text);
        }
    }

    // The builder's two lists stand side by side, entry for entry, and an
    // indicator is being edited exactly when one is shown selected.
    QString CheckBuilderLists() const
    {
        // Found without the visibility check of Find, so a hidden builder's lists are checked as
        // well.
        auto* builder = static_cast<Rubricon*>(OpenWindows::Find("Rubricon"));
        if (!builder)
            return {};
        auto* benchMark = Control<QListWidget>(builder, "BenchMark");
        auto* measures = Control<QListWidget>(builder, "Measures");
        // Both lists must have the same number of entries.
        if (benchMark->count() != measures->count())
            return QStringLiteral("BenchMark has %1 entries, Measures %2").arg(benchMark->count()).arg(measures->count());
        if (SelectedRow(benchMark) != SelectedRow(measures))
            return QStringLiteral("BenchMark has entry %1 selected, Measures entry %2")
                .arg(SelectedRow(benchMark))
                .arg(SelectedRow(measures));
        // The builder's flag must be set exactly when an entry is selected.
        if (builder->EditingIndicator != (SelectedRow(benchMark) >= 0))
            return QStringLiteral("EditingIndicator is %1 with entry %2 selected")
                .arg(builder->EditingIndicator)
                .arg(SelectedRow(benchMark));
        return {};
    }

    // What a click is meant to do, from the controls' texts now.
    Expected Predict(const Step& step, QWidget* window)
    {
        // Only the clicks routed below have a prediction. Every other click is expected to write
        // nothing and show no message.
        Expected e;
        const Snapshot& s = snapshot_;
        switch (step.win) {
        case Win::Main:
            if (step.control == 3)
                PredictExport(e);
            break;
        case Win::Catalogue:
            if (step.control == 2)
                PredictAddBenchMark(e, window, s);
            else if (step.control == 3)
                PredictPlacement(e, window, s, step);
            break;
        case Win::NewStandard:
            if (step.control == 0)
                PredictNewStandard(e, window, s);
            break;
        case Win::Builder:
            if (step.control == 0)
                PredictIndicator(e, window, s);
            else if (step.control == 4)
                PredictDelete(e, window, s);
            break;
        case Win::Scales:
            if (step.control == 0)
                PredictScale(e, window);
            break;
        default:
            break;
        }
        // Every message except the export notice counts as a refusal; kBenchMarkExists and
        // kStandardExists count too.
        if (!e.messages.isEmpty() && e.messages.first() != kExported)
            figures_.refusals++;
        for (const QString& message : e.messages)
            figures_.messages[message]++;
        return e;
    }

    void PredictExport(Expected& e)
    {
        // With no unit on either side the export is refused and no file may appear; Run removed
        // the previous file before the click.
        if (activeUnit_.isEmpty() && MyDefs::BuilderUnitName.isEmpty()) {
            e.messages << kNoUnitForTool;
            e.after = [this] {
                return QFile::exists(exportPath_) ? QStringLiteral("an export file was written with no unit")
                                                  : QString();
            };
            return;
        }
        // With only the builder's unit set, the program is expected to adopt it as its unit name.
        if (activeUnit_.isEmpty())
            activeUnit_ = MyDefs::BuilderUnitName;
        e.messages << kExported;
        // Every row of the unit whose standard is in the catalogue gives a
        // line that ends in its benchmark, a tab and its scale.
        const Snapshot& s = snapshot_;
        const Cell unit = Text(activeUnit_);
        QList<QByteArray> lines;
        // Rows of another unit, rows whose Standard is not an integer, and rows whose standard is
        // gone from the catalogue give no line. For example, the starter row pointing at standard
        // 9999 is left out.
        for (const auto& [rowid, row] : s.tables[TUnitStandards]) {
            if (row[UName] != unit || row[UStandard].type != 'i' ||
                !s.tables[TStandards].count(row[UStandard].bytes.toLongLong()))
                continue;
            // A NULL scale or benchmark gives empty bytes here, so its line is just "-", the
            // benchmark, ".\t" and "\n".
            QString line = QLatin1Char('-') + QString::fromUtf8(row[UBenchMark].bytes) + QStringLiteral(".\t") +
                           QString::fromUtf8(row[UScale].bytes) + QLatin1Char('\n');
            // The export assembles its text in a text box, where a line
            // break inside a text (LF, CR LF, CR or a paragraph separator)
            // becomes a line of its own, written with CR LF.
            line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // A benchmark "a\r\nb" with scale "s" gives "-a\nb.\ts\n" after these two
            // replacements, and "-a\r\nb.\ts\r\n" once every break becomes CR LF.
            line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            line.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            line.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            // Each expected line is kept as the bytes ToWindows1256 gives for it, for comparison
            // with the file's raw bytes.
            lines << ToWindows1256(line);
        }
        e.after = [this, lines] {
            QFile file(exportPath_);
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("no export file: ") + file.errorString();
            const QByteArray bytes = file.readAll();
            if (!bytes.endsWith("\r\n"))
                return QStringLiteral("the export file does not end with CR LF");
            // Each line need only occur somewhere in the file; their order and anything around
            // them are not checked.
            for (const QByteArray& line : lines)
                if (!bytes.contains(line))
                    return QStringLiteral("the export file lacks the line ") + Shorten(QString::fromLatin1(line));
            return QString();
        };
    }

    void PredictAddBenchMark(Expected& e, QWidget* w, const Snapshot& s)
    {
        const QString grade = TextOf(Control<QComboBox>(w, "GradeLevel"));
        const QString subject = TextOf(Control<QComboBox>(w, "Subject"));
        const QString domain = TextOf(Control<QComboBox>(w, "Domain"));
        const QString standard = TextOf(Control<QListWidget>(w, "Standards"));
        auto* box = Control<QLineEdit>(w, "BenchMark");
        auto* list = Control<QListWidget>(w, "BenchMarks");
        const QString text = box->text();
        const QStringList listed = Entries(list);
        // The first empty choice, in this order, decides the message.
        const QString refusal = grade.isEmpty()      ? kNoGradeLevel
                                : subject.isEmpty()  ? kNoSubject
                                : domain.isEmpty()   ? kNoDomain
                                : standard.isEmpty() ? kNoStandardForBenchMark
                                                     : QString();
        if (!refusal.isEmpty()) {
            e.messages << refusal;
            // After a refusal the typed benchmark must still be in the box.
            e.after = [box, text] {
                return box->text() == text ? QString() : QStringLiteral("the typed benchmark was lost");
            };
            return;
        }
        // A benchmark already filed under this standard is refused. For example, with the starter
        // rows, standard "S'1 100%" and an empty box hit the row whose BenchMarks is ''.
        if (BenchMarkFiled(s, standard, text))
            e.messages << kBenchMarkExists;
        else
            e.inserts[TStandards].push_back({Text(grade), Text(subject), Text(domain), Text(standard), Text(text)});
        // Whether stored or refused as a duplicate, the box must be emptied and the text added to
        // the end of the list.
        e.after = [box, list, listed, text] {
            if (!box->text().isEmpty())
                return QStringLiteral("BenchMark was not emptied");
            if (Entries(list) != listed + QStringList{text})
                return QStringLiteral("BenchMarks did not receive the new benchmark at its end");
            return QString();
        };
    }

    void PredictPlacement(Expected& e, QWidget* w, const Snapshot& s, const Step& step)
    {
        QString unit = activeUnit_;
        if (unit.isEmpty()) {
            // The answer queued for the question is the step's text, with the salt only for
            // variant 1; other variants use the hostile text itself.
            const QString answer = TextVariant(step.how) == 1
                                       ? HostileTexts()[step.text] + QStringLiteral(" %1").arg(step.salt)
                                       : HostileTexts()[step.text];
            prompter_.answers << answer;
            figures_.hostileTyped++;
            e.prompts << kAskUnitName;
            // An empty answer asks nothing further and writes nothing, and the unit stays unset.
            if (answer.isEmpty())
                return;  // no name, no placement; asked again next time
            // Any answer that is not empty becomes the unit, even a single blank, and it stays the
            // unit even if the placement below is refused.
            unit = activeUnit_ = answer;
        }
        const QString standard = TextOf(Control<QListWidget>(w, "Standards"));
        if (standard.isEmpty()) {
            e.messages << kNoStandardToPlace;
            return;
        }
        // 0 when no catalogue row holds the selected text; the rows are still expected, with 0 as
        // their standard.
        const qint64 id = StandardIdIn(s, standard);
        // One row per listed benchmark, in list order, each with a NULL scale; an empty list
        // writes nothing and shows no message.
        for (const QString& benchMark : Entries(Control<QListWidget>(w, "BenchMarks")))
            e.inserts[TUnitStandards].push_back({Text(unit), Int(id), Text(benchMark), Null()});
    }

    void PredictNewStandard(Expected& e, QWidget* w, const Snapshot& s)
    {
        // Read as plain widgets, so TextOf reads each box whatever its type.
        QWidget* boxes[] = {Control<QWidget>(w, "GradeLevel"), Control<QWidget>(w, "Subject"),
                            Control<QWidget>(w, "Domain"), Control<QWidget>(w, "Standard")};
        QStringList texts;
        for (QWidget* box : boxes)
            texts << TextOf(box);
        // An empty Standard is not refused here; it goes on to the duplicate check and may be
        // stored as empty text.
        const QString refusal = texts[0].isEmpty()   ? kNoGradeLevel
                                : texts[1].isEmpty() ? kNoSubject
                                : texts[2].isEmpty() ? kNoDomain
                                                     : QString();
        const std::vector<QWidget*> all(std::begin(boxes), std::end(boxes));
        if (!refusal.isEmpty()) {
            e.messages << refusal;
            e.after = [all, texts] {
                for (int i = 0; i < 4; ++i)
                    if (TextOf(all[i]) != texts[i])
                        return QStringLiteral("a refused standard lost the text of ") + all[i]->objectName();
                return QString();
            };
            return;
        }
        if (StandardFiled(s, texts[3]))
            e.messages << kStandardExists;
        else
            e.inserts[TStandards].push_back({Text(texts[0]), Text(texts[1]), Text(texts[2]), Text(texts[3]), Null()});
        // The four boxes must be emptied after a stored standard and after a duplicate alike.
        e.after = [all] {
            for (QWidget* box : all)
                if (!TextOf(box).isEmpty())
                    return box->objectName() + QStringLiteral(" was not emptied");
            return QString();
        };
    }

    void PredictScale(Expected& e, QWidget* w)
    {
        auto* name = Control<QLineEdit>(w, "ScaleName");
        auto* grade = Control<QLineEdit>(w, "ScaleGrade");
        auto* value = Control<QLineEdit>(w, "ScaleValue");
        // Three line edits, read as typed; no trimming is expected.
        const QStringList texts = {name->text(), grade->text(), value->text()};
        const QString refusal = texts[0].isEmpty()   ? kNoScaleName
                                : texts[1].isEmpty() ? kNoScaleGrade
                                : texts[2].isEmpty() ? kNoScaleValue
                                                     : QString();
        if (!refusal.isEmpty()) {
            e.messages << refusal;
            e.after = [name, grade, value, texts] {
                return QStringList{name->text(), grade->text(), value->text()} == texts
                           ? QString()
                           : QStringLiteral("a refused grade lost its texts");
            };
            return;
        }
        // Same texts twice are simply stored twice; no duplicate is refused here.
        e.inserts[TScaleGrades].push_back({Text(texts[0]), Text(texts[1]), Text(texts[2])});
        e.after = [name, grade, value, texts] {
            if (name->text() != texts[0])
                return QStringLiteral("the scale's name was not kept");
            if (!grade->text().isEmpty() || !value->text().isEmpty())
                return QStringLiteral("grade and value were not emptied");
            return QString();
        };
    }

    void PredictIndicator(Expected& e, QWidget* w, const Snapshot& s)
    {
        auto* bench = Control<QLineEdit>(w, "Bench");
        auto* meas = Control<QComboBox>(w, "Meas");
        auto* benchMark = Control<QListWidget>(w, "BenchMark");
        auto* measures = Control<QListWidget>(w, "Measures");
        const QString text = bench->text();
        const QString scale = meas->currentText();
        const QString unit = Control<QComboBox>(w, "UnitName")->currentText();
        const qint64 id = StandardIdIn(s, Control<QComboBox>(w, "Standard")->currentText());
        const QStringList texts = Entries(benchMark), scales = Entries(measures);
        // Blank texts are refused by their trimmed form, so a lone tab in Bench gives
        // kNoIndicator, while stored texts keep their blanks.
        const QString refusal = text.trimmed().isEmpty()    ? kNoIndicator
                                : scale.trimmed().isEmpty() ? kNoScale
                                : unit.trimmed().isEmpty()  ? kNoUnitForTool
                                : id == 0                   ? kNoStandardForBenchMark
                                                            : QString();
        if (!refusal.isEmpty()) {
            e.messages << refusal;
            e.after = [=] {
                if (bench->text() != text || meas->currentText() != scale)
                    return QStringLiteral("a refused indicator lost its texts");
                if (Entries(benchMark) != texts || Entries(measures) != scales)
                    return QStringLiteral("a refused indicator changed the lists");
                return QString();
            };
            return;
        }
        const int row = SelectedRow(benchMark);
        QStringList wantTexts = texts, wantScales = scales;
        if (row >= 0) {
            // A selected entry whose stored row has gone or changed is written as a new row
            // instead of an update.
            const qint64 stored = ListedIndicator(s, benchMark->item(row));
            if (stored == 0) {
                e.inserts[TUnitStandards].push_back({Text(unit), Int(id), Text(text), Text(scale)});
            } else {
                // Only BenchMark and Scale change; the unit and standard stay as stored, whatever
                // the boxes now show.
                Row updated = s.tables[TUnitStandards].at(stored);
                updated[UBenchMark] = Text(text);
                updated[UScale] = Text(scale);
                e.updates[TUnitStandards][stored] = updated;
            }
            wantTexts[row] = text;
            // The list shows the scale trimmed, while the table keeps it as typed.
            wantScales[row] = scale.trimmed();
        } else {
            e.inserts[TUnitStandards].push_back({Text(unit), Int(id), Text(text), Text(scale)});
            wantTexts << text;
            wantScales << scale.trimmed();
        }
        // After storing, the lists must show the change, both boxes must be empty, and nothing may
        // stay selected.
        e.after = [=] {
            if (Entries(benchMark) != wantTexts || Entries(measures) != wantScales)
                return QStringLiteral("the lists do not show the indicator as stored");
            if (!bench->text().isEmpty() || !meas->currentText().isEmpty())
                return QStringLiteral("Bench and Meas were not emptied");
            if (SelectedRow(benchMark) >= 0)
                return QStringLiteral("an indicator is still selected");
            return QString();
        };
    }

    void PredictDelete(Expected& e, QWidget* w, const Snapshot& s)
    {
        auto* benchMark = Control<QListWidget>(w, "BenchMark");
        auto* measures = Control<QListWidget>(w, "Measures");
        const int row = SelectedRow(benchMark);
        if (row < 0) {
            e.messages << kNothingToDelete;
            return;
        }
        // Only an entry whose stored row still matches deletes a row; otherwise the entry leaves
        // the lists and nothing is written.
        if (const qint64 stored = ListedIndicator(s, benchMark->item(row)))
            e.deletes[TUnitStandards].insert(stored);
        QStringList texts = Entries(benchMark), scales = Entries(measures);
        texts.removeAt(row);
        scales.removeAt(row);
        e.after = [=] {
            if (Entries(benchMark) != texts || Entries(measures) != scales)
                return QStringLiteral("the deleted indicator was not taken off both lists");
            return QString();
        };
    }

    // Holds the starter file, the session folder, the export file and the step log; all of them go
    // when the walk is destroyed.
    QTemporaryDir dir_;
    QString template_;
    QString dbPath_;
    QString exportPath_;
    // Records what the program shows and asks, and supplies queued answers; Run clears it before
    // each step.
    ScriptedPrompter prompter_;
    MainScreen* main_ = nullptr;
    // The database after the last step that passed.
    Snapshot snapshot_;
    QString activeUnit_;  // what ActiveUnitName must be
    // Set by the program's end action and read once per step by Run.
    bool endRequested_ = false;
    // Only RandomSession keeps a step log; replays do not, so a replay does not overwrite the log
    // it came from.
    bool crashLog_ = false;
    std::FILE* log_ = nullptr;
    Figures figures_;
};

// ---------------------------------------------------------------------------
// Shrinking

using Oracle = std::function<std::optional<Failure>(const std::vector<Step>&)>;

// Delta debugging: the shortest list found (within the time allowed) that
// still fails the same way.
std::vector<Step> Shrink(std::vector<Step> steps, const Failure& original, const Oracle& fails, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    // A candidate counts only if it fails with the original kind; it then records the index of the
    // failing step.
    auto same = [&](const std::vector<Step>& candidate, int* at) {
        const std::optional<Failure> f = fails(candidate);
        if (!f || f->kind != original.kind)
            return false;
        *at = f->step;
        return true;
    };
    // Starts from the last index, in case no candidate is ever accepted.
    int at = int(steps.size()) - 1;
    int granularity = 2;
    while (steps.size() >= 2 && clock.elapsed() < seconds * 1000LL) {
        const int size = int(steps.size());
        // Rounded up so the chunks cover the whole list. For example, 10 steps at granularity 4
        // give chunks of 3, starting at 0, 3, 6 and 9.
        const int chunk = (size + granularity - 1) / granularity;
        bool reduced = false;
        for (int start = 0; start < size && !reduced && clock.elapsed() < seconds * 1000LL; start += chunk) {
            std::vector<Step> rest(steps.begin(), steps.begin() + start);
            rest.insert(rest.end(), steps.begin() + std::min(size, start + chunk), steps.end());
            if (!rest.empty() && same(rest, &at)) {
                // Steps after the failing one are not needed to fail, so they are dropped as well.
                rest.resize(at >= 0 ? at + 1 : rest.size());
                steps = rest;
                // After a success the chunks grow again, down to halves at the coarsest.
                granularity = std::max(granularity - 1, 2);
                reduced = true;
            }
        }
        if (!reduced) {
            // Once single steps have been tried and none can go, the list is as short as this
            // method makes it.
            if (granularity >= size)
                break;
            granularity = std::min(size, granularity * 2);
        }
    }
    return steps;
}

int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    // 0 is a valid value; only an unset or non-numeric variable gives the fallback.
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

quint64 EnvSeed()
{
    bool ok = false;
    // Read as unsigned 64-bit, so any seed the generator takes can be given.
    const quint64 seed = qEnvironmentVariable("MIZAN_WALK_SEED").toULongLong(&ok);
    return ok ? seed : 20240611;
}

QString Listing(const std::vector<Step>& steps)
{
    QString text;
    // Numbered from 1, as the failure report counts steps.
    for (size_t i = 0; i < steps.size(); ++i)
        text += QStringLiteral("  %1. %2\n").arg(i + 1).arg(Describe(steps[i]));
    text += QStringLiteral("As a replay file (MIZAN_WALK_REPLAY=<file> test_walk --gtest_filter=Walk.Replay):\n");
    for (const Step& step : steps)
        text += QStringLiteral("    ") + Encode(step) + QLatin1Char('\n');
    return text;
}

std::vector<Step> ReadSteps(const QString& path)
{
    std::vector<Step> steps;
    QFile file(path);
    // An unreadable file gives no steps, and the tests that call this fail on an empty list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return steps;
    QTextStream in(&file);
    while (!in.atEnd())
        if (std::optional<Step> step = Decode(in.readLine()))
            steps.push_back(*step);
    return steps;
}

void WriteSteps(const QString& path, const std::vector<Step>& steps, const QString& header)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    // The header starts with "# ", so Decode skips it when the file is read back.
    out << "# " << header << '\n';
    for (const Step& step : steps)
        out << Encode(step) << '\n';
}

// ---------------------------------------------------------------------------
// A crash: the process replaces itself with one that shrinks the steps of
// the session, replaying candidates in child processes.

namespace crash {
// Everything the handler needs is prepared in Install beforehand, so the handler calls only write,
// sigprocmask, execve and _exit, and neither allocates nor formats.
char self[4096];
char filter[] = "--gtest_filter=Walk.ShrinkCrash";
char* argv[] = {self, filter, nullptr};
// Owns the bytes of each variable; envp points into these buffers and ends with a null.
std::vector<QByteArray> envStore;
std::vector<char*> envp;

extern "C" void OnFatalSignal(int sig)
{
    static const char text[] = "\n*** the walk crashed; shrinking the steps of its session ***\n";
    (void)!write(2, text, sizeof text - 1);
    // The signal is blocked while its handler runs, and a blocked mask
    // survives execve: unblock it, or the shrinker's replays could not crash.
    sigset_t fatal;
    sigemptyset(&fatal);
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaddset(&fatal, s);
    sigprocmask(SIG_UNBLOCK, &fatal, nullptr);
    // The same test program starts again with only Walk.ShrinkCrash selected, and
    // MIZAN_WALK_SHRINK set to the step log.
    execve(self, argv, envp.data());
    // Reached only if execve fails; the exit code reports the signal.
    _exit(128 + sig);
}

void Install(const QString& stepLog)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own report is worth more than a shrunk list.
    Q_UNUSED(stepLog);
    return;
#else
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
    // The path is copied now, since the handler may not call Qt. qstrncpy cuts a path longer than
    // the buffer.
    qstrncpy(self, path.constData(), sizeof self);
    envStore.clear();
    for (char** e = environ; *e; ++e)
        if (qstrncmp(*e, "MIZAN_WALK_SHRINK=", 18) != 0)
            envStore.emplace_back(*e);
    envStore.push_back("MIZAN_WALK_SHRINK=" + QFile::encodeName(stepLog));
    envp.clear();
    // Pointers are taken only after the last push_back, so every buffer is already in place.
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // Each of the five signals restarts the process as the shrinker.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, OnFatalSignal);
#endif
}

void Uninstall()
{
    // Puts back the default handling, so a crash while shrinking an ordinary failure, or after the
    // walk, does not start the crash shrinker.
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, SIG_DFL);
}
}  // namespace crash

// ---------------------------------------------------------------------------
// Tests

TEST(Walk, RandomSession)
{
    const int total = EnvInt("MIZAN_WALK_STEPS", 3000);
    const quint64 seed = EnvSeed();
    // For example, 3000 steps give sessions at steps 0, 400, ... 2800: eight sessions, the last of
    // 200 steps.
    const int sessionLength = 400;
    std::printf("Walk: %d steps, seed %llu (MIZAN_WALK_STEPS, MIZAN_WALK_SEED)\n", total,
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    WatchWarnings warnings;
    Walk walk(true);
    Random random(seed);
    QElapsedTimer clock;
    clock.start();
    std::vector<Step> session;
    int sessionStart = 0;
    for (int i = 0; i < total; ++i) {
        if (i % sessionLength == 0) {
            // Done before the next session replaces the database, since only the current snapshot
            // is searched.
            if (i > 0)
                walk.NoteHostileStored();
            walk.StartSession(QStringLiteral("seed %1, session from step %2").arg(seed).arg(i));
            session.clear();
            sessionStart = i;
            // Installed once, after the step log exists; later sessions reuse the same log path.
            if (i == 0)
                crash::Install(walk.StepLogPath());
        }
        // The step number is the salt, so suffixed texts are unique across the whole walk.
        const Step step = walk.Generate(random, quint32(i));
        session.push_back(step);
        if (std::optional<Failure> failure = walk.Run(step)) {
            // Removed first, so a crash during the in-process replays below ends the process
            // instead of starting the crash shrinker.
            crash::Uninstall();
            // The index within the session, which is what Replay gives for the same steps.
            failure->step = int(session.size()) - 1;
            std::printf("Walk failed at step %d (seed %llu, step %d of the session that began at step %d):\n"
                        "  %s: %s\nShrinking...\n",
                        i, static_cast<unsigned long long>(seed), failure->step + 1, sessionStart,
                        failure->kind.toUtf8().constData(), failure->detail.toUtf8().constData());
            std::fflush(stdout);
            const std::vector<Step> shortest =
                Shrink(session, *failure, [&](const std::vector<Step>& s) { return walk.Replay(s); },
                       EnvInt("MIZAN_WALK_SHRINK_SECONDS", 300));
            // Replayed once more so the report can show how the shortest list fails now.
            const std::optional<Failure> last = walk.Replay(shortest);
            // Saved in the working directory under the seed, in the form Walk.Replay reads.
            const QString file = QDir::current().filePath(QStringLiteral("walk-failure-%1.steps").arg(seed));
            WriteSteps(file, shortest, QStringLiteral("seed %1").arg(seed));
            FAIL() << "Seed " << seed << ", step " << i << ": " << failure->kind.toStdString() << ": "
                   << failure->detail.toStdString() << "\nShortest list of steps that fails ("
                   << shortest.size() << " steps, last failure: "
                   << (last ? (last->kind + QStringLiteral(": ") + last->detail).toStdString() : std::string("none"))
                   << "):\n"
                   << Listing(shortest).toStdString() << "Saved as " << file.toStdString();
        }
        // Progress is printed only on walks of 20000 steps or more.
        if (total >= 20000 && (i + 1) % 20000 == 0) {
            std::printf("  %d steps, %.0f s\n", i + 1, clock.elapsed() / 1000.0);
            std::fflush(stdout);
        }
    }
    crash::Uninstall();
    walk.NoteHostileStored();
    const Figures& f = walk.Stats();
    // "rows lost: 0" is printed as text; a lost row would have failed the walk before reaching
    // here.
    std::printf("Walk done: %lld steps in %lld sessions, %lld program restarts, %.1f s\n"
                "  hostile texts typed or pasted: %lld; distinct hostile texts stored byte for byte: %zu of %d\n"
                "  actions refused with a message: %lld; rows written and verified: %lld; row comparisons: %lld; "
                "rows lost: 0\n",
                static_cast<long long>(f.steps), static_cast<long long>(f.sessions),
                static_cast<long long>(f.restarts), clock.elapsed() / 1000.0, static_cast<long long>(f.hostileTyped),
                f.hostileStored.size(), int(HostileTexts().size()), static_cast<long long>(f.refusals),
                static_cast<long long>(f.rowsWritten), static_cast<long long>(f.rowsCompared));
    std::printf("  rows inserted %lld, updated %lld, deleted %lld\n", static_cast<long long>(f.inserted),
                static_cast<long long>(f.updated), static_cast<long long>(f.deleted));
    // Lists each hostile text no session ever stored whole as a cell.
    for (int i = 0; i < HostileTexts().size(); ++i)
        if (!f.hostileStored.count(i))
            std::printf("  never stored whole: %s\n", Shorten(HostileTexts()[i]).toUtf8().constData());
    for (int t = 0; t < TableCount; ++t)
        std::printf("  rows written to %s: %lld\n", Tables()[t].name, static_cast<long long>(f.written[t]));
    for (const auto& [message, count] : f.messages)
        std::printf("  %lld x %s\n", static_cast<long long>(count), message.toUtf8().constData());
}

// The walk is only as good as its comparison: each kind of change made
// behind the model's back is noticed, and the change the model expects is
// accepted.
TEST(Walk, ComparisonNoticesEveryChangeBesidesTheExpectedOne)
{
    // Two rows of one unit, so rowids 1 and 2 exist for the cases to change.
    TestDatabase db;
    db.Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES "
            "('u', 1, 'a b', NULL), ('u', 1, 'c', 's');");
    const Snapshot before = Take();
    // Each case is a change made in SQL, the expectation handed to Compare, and whether Compare
    // must report a difference.
    const struct {
        const char* change;
        std::function<void(Expected&)> expect;
        bool noticed;
    } cases[] = {
        {"", [](Expected&) {}, false},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'd', NULL)", [](Expected&) {}, true},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'd', NULL)",
         [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, false},
        {"INSERT INTO UnitStandards VALUES ('u', '1', 'd', NULL)",
         [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, false},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'd', '')",
         [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, true},
        {"", [](Expected& e) { e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()}); }, true},
        {"INSERT INTO UnitStandards VALUES ('u', 1, 'e', NULL); INSERT INTO UnitStandards VALUES ('u', 1, 'd', NULL)",
         [](Expected& e) {
             // The expected order is 'd' then 'e', while the SQL writes 'e' first; new rows are
             // matched by position in rowid order, so this case must be noticed.
             e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("d"), Null()});
             e.inserts[TUnitStandards].push_back({Text("u"), Int(1), Text("e"), Null()});
         },
         true},
        {"DELETE FROM UnitStandards WHERE rowid = 1", [](Expected&) {}, true},
        {"DELETE FROM UnitStandards WHERE rowid = 1", [](Expected& e) { e.deletes[TUnitStandards].insert(1); }, false},
        {"DELETE FROM UnitStandards WHERE rowid = 2", [](Expected& e) { e.deletes[TUnitStandards].insert(1); }, true},
        {"UPDATE UnitStandards SET BenchMark = 'a' || char(160) || 'b' WHERE rowid = 1", [](Expected&) {}, true},
        {"UPDATE UnitStandards SET Scale = 's' WHERE rowid = 1",
         [](Expected& e) { e.updates[TUnitStandards][1] = {Text("u"), Int(1), Text("a b"), Text("s")}; },
         false},
        {"UPDATE UnitStandards SET Scale = 's ' WHERE rowid = 1",
         [](Expected& e) { e.updates[TUnitStandards][1] = {Text("u"), Int(1), Text("a b"), Text("s")}; },
         true},
        {"UPDATE ScaleGrades SET ScaleName = ScaleName", [](Expected&) {}, false},
        {"INSERT INTO Levels VALUES ('x')", [](Expected&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // One transaction per case; it rolls back when this iteration ends.
        Sql::Transaction transaction;
        if (*c.change)
            db.Exec(QString::fromLatin1(c.change));
        Expected expected;
        c.expect(expected);
        Figures figures;
        // Every case is compared with the same before-snapshot, taken once before the loop.
        const QString found = Compare(before, Take(), expected, figures);
        EXPECT_EQ(!found.isEmpty(), c.noticed) << found.toStdString();
        // The transaction rolls back: the next case starts from the same rows.
    }
}

// Replays a list of steps, as a failing walk prints it.
TEST(Walk, Replay)
{
    // The path of a file of steps, as RandomSession or ShrinkCrash saves it.
    const QString path = qEnvironmentVariable("MIZAN_WALK_REPLAY");
    if (path.isEmpty())
        GTEST_SKIP() << "set MIZAN_WALK_REPLAY to a file of steps";
    const std::vector<Step> steps = ReadSteps(path);
    ASSERT_FALSE(steps.empty()) << "no steps in " << path.toStdString();
    WatchWarnings warnings;
    Walk walk(false);
    // The steps are printed before they run, so the listing is there even if the replay crashes.
    for (size_t i = 0; i < steps.size(); ++i)
        std::printf("  %zu. %s\n", i + 1, Describe(steps[i]).toUtf8().constData());
    std::fflush(stdout);
    // Starts a fresh session and runs until the first failure.
    const std::optional<Failure> failure = walk.Replay(steps);
    ASSERT_FALSE(failure) << "step " << failure->step + 1 << ": " << failure->kind.toStdString() << ": "
                          << failure->detail.toStdString();
}

// Runs only in the process a crashed walk turns into.
TEST(Walk, ShrinkCrash)
{
    // Set only in the environment crash::Install hands to execve.
    const QString log = qEnvironmentVariable("MIZAN_WALK_SHRINK");
    if (log.isEmpty())
        GTEST_SKIP() << "runs only after a crash of the walk";
    QFile header(log);
    QString first;
    if (header.open(QIODevice::ReadOnly | QIODevice::Text))
        first = QString::fromUtf8(header.readLine()).trimmed();
    const std::vector<Step> steps = ReadSteps(log);
    ASSERT_FALSE(steps.empty());
    QTemporaryDir dir;
    const QString candidate = dir.filePath(QStringLiteral("candidate.steps"));
    // A candidate counts as crashing only if a child process running Walk.Replay ends by a signal.
    // Any other failure, or a pass, counts as not failing.
    const Oracle crashes = [&](const std::vector<Step>& s) -> std::optional<Failure> {
        WriteSteps(candidate, s, first);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed, so the child only replays and does not start shrinking in turn.
        env.remove(QStringLiteral("MIZAN_WALK_SHRINK"));
        env.insert(QStringLiteral("MIZAN_WALK_REPLAY"), candidate);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Walk.Replay")});
        child.waitForFinished(-1);
        if (child.exitStatus() == QProcess::CrashExit)
            return Failure{QStringLiteral("crash"), QStringLiteral("signal"), int(s.size()) - 1};
        return std::nullopt;
    };
    // The kind matches the oracle's, so Shrink keeps any candidate that still crashes.
    const Failure original{QStringLiteral("crash"), QString(), int(steps.size()) - 1};
    const std::vector<Step> shortest = Shrink(steps, original, crashes, EnvInt("MIZAN_WALK_SHRINK_SECONDS", 300));
    const QString file = QDir::current().filePath(QStringLiteral("walk-crash.steps"));
    WriteSteps(file, shortest, first);
    // The crashed walk left its folder behind: take away what it made there.
    QDir folder = QFileInfo(log).absoluteDir();
    QDir(folder.filePath(QStringLiteral("session"))).removeRecursively();
    for (const char* name : {"steps.log", "template.mdb", "Standards.xls"})
        folder.remove(QLatin1String(name));
    // Removes the folder only if it is now empty.
    folder.rmdir(folder.absolutePath());
    FAIL() << "The walk crashed (" << first.toStdString() << ").\nShortest list of steps that crashes ("
           << shortest.size() << " of " << steps.size() << "):\n"
           << Listing(shortest).toStdString() << "Saved as " << file.toStdString();
}

}  // namespace
