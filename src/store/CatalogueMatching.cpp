#include "store/CatalogueMatching.h"

#include "store/Normaliser.h"
#include "store/Sql.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <algorithm>

namespace CatalogueMatching {

namespace {

// Shorter words have no entry of their own in the index; they are compared
// with each row the longer ones found.
const int kIndexedLength = 3;

// How many rows a count compares with the short words at most; past them the
// count is a lower bound. Each comparison costs a read and a normalisation,
// so this keeps a count of any catalogue within a few milliseconds.
const qint64 kComparedRows = 1000;

// How many waiting rows are taken at a time.
const int kCatchUpBatch = 5000;

// The statements of matching, by name (listed with the store's own, so that
// measurements and query plans see them too).
const Store::Statement kHasMatching{"MatchingLayout",
                                    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'MatchPending'"};
const Store::Statement kAnyPending{"MatchPendingAny", "SELECT 1 FROM MatchPending"};
const Store::Statement kPending{"MatchPending",
                                "SELECT p.ID, p.Indexed, p.OldStandard, p.OldBenchMarks, s.ID, s.Standard, s.BenchMarks "
                                "FROM MatchPending AS p LEFT JOIN Standards AS s ON s.ID = p.ID ORDER BY p.ID LIMIT ?"};
const Store::Statement kForgetSearchText{"ForgetSearchText",
                                         "INSERT INTO CatalogueSearch (CatalogueSearch, rowid, Text) "
                                         "VALUES ('delete', ?, ?)"};
const Store::Statement kForgetKeys{"ForgetMatchKeys", "DELETE FROM MatchKeys WHERE ID = ?"};
const Store::Statement kKeepKeys{"KeepMatchKeys",
                                 "INSERT INTO MatchKeys (ID, StandardKey, BenchMarkKey) VALUES (?, ?, ?)"};
const Store::Statement kKeepSearchText{"KeepSearchText", "INSERT INTO CatalogueSearch (rowid, Text) VALUES (?, ?)"};
const Store::Statement kDonePending{"MatchPendingDone", "DELETE FROM MatchPending WHERE ID <= ?"};
const Store::Statement kStandardCandidates{"StandardCandidates",
                                           "SELECT s.Standard FROM MatchKeys AS m JOIN Standards AS s ON s.ID = m.ID "
                                           "WHERE m.StandardKey = ?"};
const Store::Statement kBenchMarkCandidates{"BenchMarkCandidates",
                                            "SELECT s.Standard, s.BenchMarks FROM MatchKeys AS m "
                                            "JOIN Standards AS s ON s.ID = m.ID "
                                            "WHERE m.StandardKey = ? AND m.BenchMarkKey = ?"};
const Store::Statement kFound{"SearchCatalogue",
                              "SELECT s.ID, s.GradeLevel, s.Subject, s.Domain, s.Standard, s.BenchMarks "
                              "FROM CatalogueSearch AS f JOIN Standards AS s ON s.ID = f.rowid "
                              "WHERE CatalogueSearch MATCH ? ORDER BY f.rowid"};
const Store::Statement kCountFound{"CountCatalogueMatches",
                                   "SELECT count(*) FROM (SELECT rowid FROM CatalogueSearch "
                                   "WHERE CatalogueSearch MATCH ? LIMIT ?)"};
const Store::Statement kFoundTexts{"CatalogueMatchTexts",
                                   "SELECT s.Standard, s.BenchMarks FROM CatalogueSearch AS f "
                                   "JOIN Standards AS s ON s.ID = f.rowid WHERE CatalogueSearch MATCH ?"};

QString Text(const Store::Statement& statement)
{
    return QString::fromUtf8(statement.text);
}

QString StoreText(const char* name)
{
    return QString::fromUtf8(Store::StatementText(name));
}

// True when the database has the matching keys (a database whose layout could
// not be brought up to date has not).
bool HasMatchingLayout()
{
    return Sql::HasRow(Text(kHasMatching));
}

// A stored text; a missing value, or bytes another tool stored as a blob
// (which no typed text equals), is no text.
std::optional<QString> TextOf(const QVariant& value)
{
    if (value.isNull() || value.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return value.toString();
}

bool SameForm(const QVariant& value, const QString& form)
{
    const std::optional<QString> text = TextOf(value);
    return text && Normaliser::ForMatching(*text) == form;
}

// What the search index holds for a row: the benchmark's text for a
// benchmark row, the standard's for a standard's own row; nothing for a row
// without either, or whose text has nothing left to find.
QString SearchTextOf(const std::optional<QString>& standard, const std::optional<QString>& benchMark)
{
    if (benchMark)
        return Normaliser::ForMatching(*benchMark);
    if (standard)
        return Normaliser::ForMatching(*standard);
    return QString();
}

QVariant KeyOf(const std::optional<QString>& text)
{
    return text ? QVariant(Normaliser::KeyOf(*text)) : QVariant();
}

struct Note {
    qint64 id = 0;
    bool indexed = false;
    std::optional<QString> oldStandard, oldBenchMark;
    bool present = false;
    std::optional<QString> standard, benchMark;
};

// Takes up to one batch of waiting rows; false when none was waiting.
bool CatchUpBatch()
{
    QVector<Note> notes;
    {
        Sql::Rows rows = Sql::Run(Text(kPending), {kCatchUpBatch});
        while (rows.next()) {
            Note note;
            note.id = rows.value(0).toLongLong();
            note.indexed = rows.value(1).toLongLong() != 0;
            note.oldStandard = TextOf(rows.value(2));
            note.oldBenchMark = TextOf(rows.value(3));
            note.present = !rows.value(4).isNull();
            note.standard = TextOf(rows.value(5));
            note.benchMark = TextOf(rows.value(6));
            notes.append(note);
        }
    }
    if (notes.isEmpty())
        return false;
    for (const Note& note : notes) {
        if (note.indexed) {
            // A contentless index forgets an entry only when given the very
            // text it was made from.
            const QString old = SearchTextOf(note.oldStandard, note.oldBenchMark);
            if (!old.isEmpty())
                Sql::Exec(Text(kForgetSearchText), {note.id, old});
        }
        Sql::Exec(Text(kForgetKeys), {note.id});
        if (!note.present)
            continue;
        Sql::Exec(Text(kKeepKeys), {note.id, KeyOf(note.standard), KeyOf(note.benchMark)});
        const QString text = SearchTextOf(note.standard, note.benchMark);
        if (!text.isEmpty())
            Sql::Exec(Text(kKeepSearchText), {note.id, text});
    }
    // The batch is every waiting row up to its last identifier: nothing here
    // wrote to Standards, so no row was noted meanwhile.
    Sql::Exec(Text(kDonePending), {notes.last().id});
    return true;
}

// The search words split into those the index looks up and the rest.
struct Query {
    QString match;       // the index's query: every long word as a phrase
    QStringList others;  // the short words, compared with each found row
};

Query QueryOf(const QString& typed)
{
    Query query;
    QStringList phrases;
    for (const QString& word : SearchWords(typed)) {
        if (word.size() >= kIndexedLength)
            phrases << QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                           QLatin1Char('"');
        else
            query.others << word;
    }
    query.match = phrases.join(QStringLiteral(" AND "));
    return query;
}

bool HoldsEvery(const QString& form, const QStringList& words)
{
    for (const QString& word : words)
        if (!form.contains(word))
            return false;
    return true;
}

void CatchUpIfPossible()
{
    // A search works on what the index holds when the file is busy.
    try {
        CatchUp();
    } catch (const StoreError& error) {
        qInfo("The search index is caught up later: %s", qUtf8Printable(error.text()));
    }
}

}  // namespace

void CatchUp()
{
    if (!HasMatchingLayout() || !Sql::HasRow(Text(kAnyPending)))
        return;
    if (Sql::InTransaction()) {
        while (CatchUpBatch()) {
        }
        return;
    }
    Sql::Transaction transaction;
    while (CatchUpBatch()) {
    }
    transaction.Commit();
}

bool StandardIsFiled(const QString& standard)
{
    if (!HasMatchingLayout())
        return Sql::HasRow(StoreText("StandardFiled"), {standard});
    CatchUp();
    const QString form = Normaliser::ForMatching(standard);
    // The fingerprint finds the candidates; the texts decide.
    Sql::Rows rows = Sql::Run(Text(kStandardCandidates), {Normaliser::Fingerprint(form)});
    while (rows.next())
        if (SameForm(rows.value(0), form))
            return true;
    return false;
}

bool BenchMarkIsFiled(const QString& standard, const QString& benchMark)
{
    if (!HasMatchingLayout())
        return Sql::HasRow(StoreText("BenchMarkFiled"), {standard, benchMark});
    CatchUp();
    const QString standardForm = Normaliser::ForMatching(standard);
    const QString benchMarkForm = Normaliser::ForMatching(benchMark);
    Sql::Rows rows = Sql::Run(Text(kBenchMarkCandidates),
                              {Normaliser::Fingerprint(standardForm), Normaliser::Fingerprint(benchMarkForm)});
    while (rows.next())
        if (SameForm(rows.value(0), standardForm) && SameForm(rows.value(1), benchMarkForm))
            return true;
    return false;
}

bool FileStandard(const QString& gradeLevel, const QString& subject, const QString& domain, const QString& standard)
{
    // Inside the caller's transaction (an import of many rows), or one of its own.
    std::optional<Sql::Transaction> transaction;
    if (!Sql::InTransaction())
        transaction.emplace();
    const bool filed = StandardIsFiled(standard);
    if (!filed) {
        Sql::Exec(StoreText("FileStandard"), {gradeLevel, standard, subject, domain});
        CatchUp();
    }
    if (transaction)
        transaction->Commit();
    return !filed;
}

bool FileBenchMark(const QString& gradeLevel, const QString& subject, const QString& domain,
                   const QString& standard, const QString& benchMark)
{
    std::optional<Sql::Transaction> transaction;
    if (!Sql::InTransaction())
        transaction.emplace();
    const bool filed = BenchMarkIsFiled(standard, benchMark);
    if (!filed) {
        Sql::Exec(StoreText("FileBenchMark"), {gradeLevel, standard, subject, domain, benchMark});
        CatchUp();
    }
    if (transaction)
        transaction->Commit();
    return !filed;
}

QStringList SearchWords(const QString& typed)
{
    return Normaliser::ForMatching(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool Searchable(const QString& typed)
{
    for (const QString& word : SearchWords(typed))
        if (word.size() >= kIndexedLength)
            return true;
    return false;
}

Found Search(const QString& typed, int limit)
{
    Found found;
    const Query query = QueryOf(typed);
    if (query.match.isEmpty() || limit < 0)
        return found;
    if (!HasMatchingLayout())
        throw StoreError(QStringLiteral("البحث غير متاح بعد: لم يمكن تجهيز قاعدة البيانات له لأن برنامجا آخر "
                                        "كان يستخدم الملف. أغلق البرنامج الآخر ثم أعد تشغيل البرنامج."));
    CatchUpIfPossible();
    Sql::Rows rows = Sql::Run(Text(kFound), {query.match});
    while (rows.next()) {
        Hit hit;
        hit.id = rows.value(0).toLongLong();
        hit.gradeLevel = Sql::Text(rows, "GradeLevel");
        hit.subject = Sql::Text(rows, "Subject");
        hit.domain = Sql::Text(rows, "Domain");
        hit.standard = Sql::Text(rows, "Standard");
        hit.benchMark = TextOf(rows.value(5));
        if (!query.others.isEmpty() && !HoldsEvery(SearchTextOf(TextOf(rows.value(4)), hit.benchMark), query.others))
            continue;
        if (found.hits.size() == limit) {
            found.more = true;
            break;
        }
        found.hits.append(hit);
    }
    return found;
}

Count CountMatches(const QString& typed, qint64 cap)
{
    Count count;
    const Query query = QueryOf(typed);
    if (query.match.isEmpty() || !HasMatchingLayout())
        return count;
    if (query.others.isEmpty()) {
        // The index alone answers; one more than the cap tells that it is
        // passed.
        count.count = Sql::Scalar(Text(kCountFound), {query.match, cap + 1})
                          .toLongLong();
        if (count.count > cap) {
            count.count = cap;
            count.capped = true;
        }
        return count;
    }
    // Each row the index finds is compared with the short words; after a
    // number of rows the count so far is a lower bound.
    Sql::Rows rows = Sql::Run(Text(kFoundTexts), {query.match});
    qint64 examined = 0;
    while (rows.next()) {
        if (examined++ == std::min(cap, kComparedRows) || count.count == cap) {
            count.capped = true;
            break;
        }
        if (HoldsEvery(SearchTextOf(TextOf(rows.value(0)), TextOf(rows.value(1))), query.others))
            ++count.count;
    }
    return count;
}

const std::vector<Store::Statement>& Statements()
{
    static const std::vector<Store::Statement> all = {
        kHasMatching,         kAnyPending, kPending,    kForgetSearchText, kForgetKeys,
        kKeepKeys,            kKeepSearchText, kDonePending, kStandardCandidates,
        kBenchMarkCandidates, kFound,      kCountFound, kFoundTexts};
    return all;
}

}  // namespace CatalogueMatching
