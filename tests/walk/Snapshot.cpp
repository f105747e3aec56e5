/*
 * Reads the whole database into a Snapshot, and compares two snapshots with the rows a click was
 * predicted to write. Take fetches each table of Tables() by rowid, keeping every cell's storage
 * type and raw bytes, so cells compare exactly rather than after Qt conversions. Text, Int and
 * Null build predicted cells in that same form, so predicted and stored rows compare by plain
 * equality. The lookups answer the model's questions about duplicates and listed entries. Compare
 * checks every kept, lost and new row against the expectation and adds the predicted writes to the
 * figures.
 */
#include "walk/Snapshot.h"

#include "store/Normaliser.h"
#include "store/Sql.h"
#include "walk/Texts.h"

#include <QListWidgetItem>

namespace walk {

const std::array<TableDef, TableCount>& Tables()
{
    // Column order matters: indexes such as SStandard and UBenchMark, and the cell order of
    // predicted rows, follow these lists.
    static const std::array<TableDef, TableCount> defs = {{
        {"Standards", {"GradeLevel", "Subject", "Domain", "Standard", "BenchMarks"}},
        {"UnitStandards", {"UnitName", "Standard", "BenchMark", "Scale"}},
        {"ScaleGrades", {"ScaleName", "ScaleGrade", "ScaleValue"}},
        {"Levels", {"ArabicLevel"}},
        {"Verbs", {"ArabicName", "ArabicLevel", "ArabicLevelNotes"}},
    }};
    return defs;
}

Cell Text(const QString& text)
{
    // A string with unpaired surrogates is not valid UTF-16. Each lone surrogate is replaced by
    // U+FFFD while valid pairs are stepped over intact, so the cell holds well-formed UTF-8.
    if (text.isValidUtf16())
        return {'t', text.toUtf8()};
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
    // An integer is kept as its decimal text, which is what SQLite gives when an integer is cast
    // to a blob.
    return {'i', QByteArray::number(value)};
}

Cell Null()
{
    return {};
}

namespace {

QString Show(const Cell& cell)
{
    switch (cell.type) {
    case 'n':
        return QStringLiteral("NULL");
    case 't':
        // Texts are shortened for display; integers and other types are shown as their raw bytes.
        return Shorten(QString::fromUtf8(cell.bytes));
    default:
        return QString::fromLatin1(cell.bytes);
    }
}

}  // namespace

namespace {

QString Show(const Row& row)
{
    QStringList cells;
    for (const Cell& cell : row)
        cells << Show(cell);
    return QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace

Snapshot Take()
{
    Snapshot snapshot;
    for (int t = 0; t < TableCount; ++t) {
        const TableDef& def = Tables()[t];
        QStringList fields{QStringLiteral("rowid")};
        // Each column is fetched twice. typeof gives its storage class, whose first letter becomes
        // the cell type ('n' null, 'i' integer, 't' text), and CAST AS BLOB gives its bytes
        // without conversion.
        for (const char* column : def.columns)
            fields << QStringLiteral("typeof(%1)").arg(QLatin1String(column))
                   << QStringLiteral("CAST(%1 AS BLOB)").arg(QLatin1String(column));
        Sql::Rows query = Sql::Run(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                       .arg(fields.join(QStringLiteral(", ")), QLatin1String(def.name)));
        while (query.next()) {
            Row row;
            row.reserve(def.columns.size());
            for (int c = 0; c < int(def.columns.size()); ++c) {
                const QByteArray type = query.value(1 + 2 * c).toByteArray();
                // Column c sits at positions 1 + 2c for its type and 2 + 2c for its bytes, after
                // rowid at 0; an empty type falls back to 'n'.
                row.push_back({type.isEmpty() ? 'n' : type.at(0), query.value(2 + 2 * c).toByteArray()});
            }
            snapshot.tables[t].emplace(query.value(0).toLongLong(), std::move(row));
        }
    }
    return snapshot;
}

qint64 StandardIdIn(const Snapshot& s, const QString& text)
{
    // This matches the exact encoded text, unlike the normalised duplicate tests, and returns the
    // lowest matching rowid because the table is ordered by rowid.
    const Cell wanted = Text(text);
    for (const auto& [id, row] : s.tables[TStandards])
        if (row[SStandard] == wanted)
            return id;
    return 0;
}

// Whether a stored cell is a text of this matching form: the duplicate
// rules compare texts as the normaliser gives them.
static bool SameForm(const Cell& cell, const QString& form)
{
    return cell.type == 't' && Normaliser::ForMatching(QString::fromUtf8(cell.bytes)) == form;
}

bool BenchMarkFiled(const Snapshot& s, const QString& standard, const QString& benchMark)
{
    const QString st = Normaliser::ForMatching(standard), bm = Normaliser::ForMatching(benchMark);
    for (const auto& [id, row] : s.tables[TStandards])
        if (SameForm(row[SStandard], st) && SameForm(row[SBenchMarks], bm))
            return true;
    return false;
}

bool StandardFiled(const Snapshot& s, const QString& standard)
{
    const QString form = Normaliser::ForMatching(standard);
    for (const auto& [id, row] : s.tables[TStandards])
        if (SameForm(row[SStandard], form))
            return true;
    return false;
}

qint64 ListedIndicator(const Snapshot& s, const QListWidgetItem* entry)
{
    // The entry carries its rowid in Qt::UserRole. The result is 0 when that row is gone or its
    // stored benchmark no longer equals the entry's text exactly.
    const qint64 rowid = entry->data(Qt::UserRole).toLongLong();
    const auto found = s.tables[TUnitStandards].find(rowid);
    if (found == s.tables[TUnitStandards].end() || found->second[UBenchMark] != Text(entry->text()))
        return 0;
    return rowid;
}

QStringList StoredTexts(const Snapshot& s)
{
    QStringList texts;
    // Only text cells under 200 bytes are collected, counting UTF-8 bytes rather than characters.
    for (const Table& table : s.tables)
        for (const auto& [rowid, row] : table)
            for (const Cell& cell : row)
                if (cell.type == 't' && cell.bytes.size() < 200)
                    texts << QString::fromUtf8(cell.bytes);
    return texts;
}

QString Compare(const Snapshot& before, const Snapshot& after, const Expected& expected, Figures& figures)
{
    for (int t = 0; t < TableCount; ++t) {
        const char* name = Tables()[t].name;
        const Table& was = before.tables[t];
        const Table& now = after.tables[t];
        // The table map is ordered by rowid, so its last key is the largest rowid before the
        // click; every new row must come after it.
        const qint64 lastRowid = was.empty() ? 0 : was.rbegin()->first;
        std::vector<std::pair<qint64, const Row*>> added;
        // A row present in both snapshots must match its predicted update if there is one, or else
        // its old contents. A row that survives while a delete was predicted is reported first.
        for (const auto& [rowid, row] : now) {
            auto it = was.find(rowid);
            if (it == was.end()) {
                added.emplace_back(rowid, &row);
                continue;
            }
            figures.rowsCompared++;
            auto update = expected.updates[t].find(rowid);
            const Row& want = update != expected.updates[t].end() ? update->second : it->second;
            if (expected.deletes[t].count(rowid))
                return QStringLiteral("%1 row %2 should have been deleted: %3").arg(name).arg(rowid).arg(Show(row));
            if (row != want)
                return QStringLiteral("%1 row %2 is %3, expected %4").arg(name).arg(rowid).arg(Show(row), Show(want));
        }
        // Every row that vanished must be a predicted delete.
        for (const auto& [rowid, row] : was) {
            if (now.count(rowid))
                continue;
            if (!expected.deletes[t].count(rowid))
                return QStringLiteral("%1 row %2 was lost: %3").arg(name).arg(rowid).arg(Show(row));
        }
        // These two loops check the model itself: a predicted delete or update must name a row
        // that existed before the click.
        for (qint64 rowid : expected.deletes[t])
            if (!was.count(rowid))
                return QStringLiteral("%1: the model deletes row %2, which was not there").arg(name).arg(rowid);
        for (const auto& [rowid, row] : expected.updates[t])
            if (!was.count(rowid))
                return QStringLiteral("%1: the model updates row %2, which was not there").arg(name).arg(rowid);
        const std::vector<Row>& inserts = expected.inserts[t];
        // New rows are paired with predicted inserts one for one, in rowid order, so the model
        // must predict inserts in the order they are written; when the counts differ, the first
        // surplus row on either side is reported.
        for (size_t i = 0; i < std::max(added.size(), inserts.size()); ++i) {
            if (i >= added.size())
                return QStringLiteral("%1: row %2 was not stored").arg(name, Show(inserts[i]));
            if (i >= inserts.size())
                return QStringLiteral("%1: unexpected row %2 stored as rowid %3")
                    .arg(name, Show(*added[i].second))
                    .arg(added[i].first);
            if (*added[i].second != inserts[i])
                return QStringLiteral("%1: stored %2, expected %3").arg(name, Show(*added[i].second), Show(inserts[i]));
            if (added[i].first <= lastRowid)
                return QStringLiteral("%1: new row took rowid %2, not after the last one (%3)")
                    .arg(name)
                    .arg(added[i].first)
                    .arg(lastRowid);
        }
        // Written sums the predicted inserts, updates and deletes, so each changed row counts
        // once; these figures are added only for tables that passed every check.
        const qint64 written = qint64(inserts.size() + expected.updates[t].size() + expected.deletes[t].size());
        figures.rowsWritten += written;
        figures.written[t] += written;
        figures.inserted += qint64(inserts.size());
        figures.updated += qint64(expected.updates[t].size());
        figures.deleted += qint64(expected.deletes[t].size());
    }
    return {};
}

}  // namespace walk
