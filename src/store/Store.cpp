/*
 * Gives each window operation its own named function over a fixed table of statements, each a name
 * paired with its SQL text. Reads return Sql::Rows for the caller to step through. Writes return
 * nothing, the new rowid, or whether a row changed. Every statement is run through Sql::Run or
 * Sql::Exec by its text, so each one is prepared once and reused while the database stays open.
 * Filing a benchmark or standard checks its text rules first and then hands the work to
 * CatalogueMatching. Statements() gathers this file's table together with CatalogueMatching's, and
 * StatementText looks a text up by its name.
 */
#include "store/Store.h"

#include "store/Layout.h"
#include "store/CatalogueMatching.h"

#include "store/MyDefs.h"
#include "store/Sql.h"
#include "store/TextRules.h"

#include <cstring>
#include <stdexcept>

namespace Store {

namespace {

// The statements, each written once. Benchmarks and the builder's rows come
// in writing order (rowid); every other order is that of the saved query.
const Statement kGradeLevels{"GradeLevelGrouped", "SELECT * FROM GradeLevelGrouped"};
// Plain ? placeholders take the values in list order, so SubjectGrouped(grade) binds grade to
// GradeLevel.
const Statement kSubjects{"SubjectGrouped", "SELECT * FROM SubjectGrouped WHERE GradeLevel = ?"};
const Statement kDomains{"DomainGrouped", "SELECT * FROM DomainGrouped WHERE GradeLevel = ? AND Subject = ?"};
// The three filters must come in this order: grade, subject, domain, matching the values list
// built in StandardGrouped.
const Statement kStandards{"StandardGrouped",
                           "SELECT * FROM StandardGrouped WHERE GradeLevel = ? AND Subject = ? AND Domain = ?"};
// Look-ups by a long text ask for the text's key, which the index holds, and
// compare the text itself (written +X, so that the engine does not put the
// value into the key's expression and lose the index; see data/layout.sql).
const Statement kBenchMarks{
    "BenchMarksOf", Layout::WithTextKeys("SELECT * FROM Standards WHERE GradeLevel = ?1 AND Subject = ?2 AND Domain = ?3 "
                                         "AND TextKey(Standard) = TextKey(?4) AND +Standard = ?4 "
                                         "AND BenchMarks IS NOT NULL ORDER BY rowid")};
// Numbered parameters take the values by position, not by where they appear in the text, so the
// list gives the standard first (?1) and the benchmark second (?2), each bound once but compared
// twice.
const Statement kBenchMarkFiled{
    "BenchMarkFiled", Layout::WithTextKeys("SELECT * FROM Standards WHERE TextKey(BenchMarks) = TextKey(?2) "
                                           "AND +BenchMarks = ?2 AND +Standard = ?1 LIMIT 1")};
const Statement kFileBenchMark{"FileBenchMark",
                               "INSERT INTO Standards (GradeLevel, Standard, Subject, Domain, BenchMarks) "
                               "VALUES (?, ?, ?, ?, ?)"};
const Statement kStandardFiled{
    "StandardFiled", Layout::WithTextKeys("SELECT * FROM Standards WHERE TextKey(Standard) = TextKey(?1) AND +Standard = ?1 LIMIT 1")};
const Statement kFileStandard{"FileStandard",
                              "INSERT INTO Standards (GradeLevel, Standard, Subject, Domain) VALUES (?, ?, ?, ?)"};
// The rows of one key come in the order of their identifiers: the first that
// carries the text is the one.
const Statement kStandardIdOf{
    "StandardIdOf", Layout::WithTextKeys("SELECT ID FROM Standards WHERE TextKey(Standard) = TextKey(?1) "
                                         "AND +Standard = ?1 ORDER BY ID LIMIT 1")};
const Statement kStandardNameOf{"StandardNameOf", "SELECT Standard FROM Standards WHERE ID = ?"};
// The Standard column here receives the standard's numeric identifier from StandardIdOf, not its
// text.
const Statement kPlaceRow{"PlaceStandard", "INSERT INTO UnitStandards (UnitName, Standard, BenchMark) VALUES (?, ?, ?)"};
const Statement kLevels{"Levels", "SELECT ArabicLevel FROM Levels ORDER BY rowid"};
const Statement kUnits{"UnitGrouped", "SELECT UnitName FROM UnitGrouped"};
const Statement kScales{"ScaleGrouped", "SELECT ScaleName FROM ScaleGrouped"};
const Statement kUnitStandards{"UnitStandardGrouped", "SELECT Standard FROM UnitStandardGrouped WHERE UnitName = ?"};
// rowid is exposed as RowId so the builder can later pass it back to UpdateIndicator and
// DeleteIndicator.
const Statement kIndicators{"Indicators",
                            "SELECT rowid AS RowId, BenchMark, Scale FROM UnitStandards "
                            "WHERE UnitName = ? AND Standard = ? ORDER BY rowid"};
const Statement kAddIndicator{"AddIndicator",
                              "INSERT INTO UnitStandards (Scale, UnitName, Standard, BenchMark) VALUES (?, ?, ?, ?)"};
// The row changes only while its BenchMark still equals the text the window listed, so a row
// edited elsewhere since it was read is left alone and ChangedRows reports 0.
const Statement kUpdateIndicator{"UpdateIndicator",
                                 "UPDATE UnitStandards SET Scale = ?, BenchMark = ? WHERE rowid = ? AND BenchMark IS ?"};
const Statement kDeleteIndicator{"DeleteIndicator", "DELETE FROM UnitStandards WHERE rowid = ? AND BenchMark IS ?"};
const Statement kVerbsOfLevel{"VerbsOfLevel",
                              "SELECT ArabicName, ArabicLevelNotes FROM Verbs WHERE ArabicLevel = ? ORDER BY rowid"};
const Statement kVerbs{"Verbs", "SELECT ArabicName, ArabicLevel FROM Verbs ORDER BY rowid"};
const Statement kSaveScaleGrade{"SaveScaleGrade",
                                "INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES (?, ?, ?)"};
const Statement kUnitStand{"UnitStand", "SELECT * FROM UnitStand WHERE UnitName = ?"};
const Statement kUnitExists{"UnitExists", "SELECT 1 FROM UnitStandards WHERE UnitName = ? LIMIT 1"};
const Statement kScaleGrades{"ScaleGrades", "SELECT ScaleName, ScaleGrade, ScaleValue FROM ScaleGrades ORDER BY rowid"};

// Statement texts are UTF-8 character arrays. Each run converts the text again, and the kept
// prepared statements are found by this converted text.
QString TextOf(const Statement& statement)
{
    return QString::fromUtf8(statement.text);
}

// The empty default serves statements with no parameters, such as kLevels.
Sql::Rows Run(const Statement& statement, const QVariantList& values = {})
{
    return Sql::Run(TextOf(statement), values);
}

void Exec(const Statement& statement, const QVariantList& values)
{
    Sql::Exec(TextOf(statement), values);
}

}  // namespace

Sql::Rows GradeLevelGrouped()
{
    return Run(kGradeLevels);
}

Sql::Rows SubjectGrouped(const QString& gradeLevel)
{
    return Run(kSubjects, {gradeLevel});
}

Sql::Rows DomainGrouped(const QString& gradeLevel, const QString& subject)
{
    return Run(kDomains, {gradeLevel, subject});
}

Sql::Rows StandardGrouped(const QString& gradeLevel, const QString& subject, const QString& domain)
{
    return Run(kStandards, {gradeLevel, subject, domain});
}

Sql::Rows BenchMarksOf(const QString& gradeLevel, const QString& subject, const QString& domain,
                       const QString& standard)
{
    return Run(kBenchMarks, {gradeLevel, subject, domain, standard});
}

// The duplicate rules compare the texts through the normaliser: see
// store/CatalogueMatching.h.
bool FileBenchMark(const QString& gradeLevel, const QString& subject, const QString& domain,
                   const QString& standard, const QString& benchMark)
{
    // The text rules are checked before the catalogue is touched, so a rejected text reaches no
    // query.
    TextRules::RequireBenchMarkText(benchMark);
    return CatalogueMatching::FileBenchMark(gradeLevel, subject, domain, standard, benchMark);
}

bool FileStandard(const QString& gradeLevel, const QString& subject, const QString& domain,
                  const QString& standard)
{
    TextRules::RequireStandardText(standard);
    return CatalogueMatching::FileStandard(gradeLevel, subject, domain, standard);
}

void PlaceStandard(const QString& unitName, const QString& standard, const QStringList& benchMarks)
{
    // All rows of one placement are committed together; if the look-up or any insert throws, the
    // transaction's destructor rolls everything back. An empty benchMarks list commits with
    // nothing written.
    Sql::Transaction transaction;
    // A text no row carries yields 0, and that 0 is what the inserts below then store.
    const qint64 id = MyDefs::StandardIdOf(standard);
    for (const QString& benchMark : benchMarks)
        Exec(kPlaceRow, {unitName, id, benchMark});
    transaction.Commit();
}

Sql::Rows Levels()
{
    return Run(kLevels);
}

Sql::Rows UnitGrouped()
{
    return Run(kUnits);
}

Sql::Rows ScaleGrouped()
{
    return Run(kScales);
}

Sql::Rows UnitStandardGrouped(const QString& unitName)
{
    return Run(kUnitStandards, {unitName});
}

Sql::Rows Indicators(const QString& unitName, qint64 standard)
{
    return Run(kIndicators, {unitName, standard});
}

qint64 AddIndicator(const QString& unitName, qint64 standard, const QString& benchMark, const QString& scale)
{
    // Read straight after the insert on the same connection, LastInsertedRow is the rowid of the
    // indicator just written.
    Exec(kAddIndicator, {scale, unitName, standard, benchMark});
    return Sql::LastInsertedRow();
}

bool UpdateIndicator(qint64 rowId, const QString& listedText, const QString& benchMark, const QString& scale)
{
    Exec(kUpdateIndicator, {scale, benchMark, rowId, listedText});
    // False when the rowid is gone or its benchmark no longer matches listedText.
    return Sql::ChangedRows() > 0;
}

void DeleteIndicator(qint64 rowId, const QString& listedText)
{
    // With the same guard as the update, a changed or missing row is simply not deleted, and no
    // error is raised.
    Exec(kDeleteIndicator, {rowId, listedText});
}

Sql::Rows VerbsOfLevel(const QString& arabicLevel)
{
    return Run(kVerbsOfLevel, {arabicLevel});
}

Sql::Rows Verbs()
{
    return Run(kVerbs);
}

void SaveScaleGrade(const QString& scaleName, const QString& scaleGrade, const QString& scaleValue)
{
    Exec(kSaveScaleGrade, {scaleName, scaleGrade, scaleValue});
}

Sql::Rows UnitStand(const QString& unitName)
{
    return Run(kUnitStand, {unitName});
}

bool UnitExists(const QString& unitName)
{
    // HasRow only asks whether a first row exists; LIMIT 1 stops the engine after one match.
    return Sql::HasRow(TextOf(kUnitExists), {unitName});
}

Sql::Rows ScaleGrades()
{
    return Run(kScaleGrades);
}

const std::vector<Statement>& Statements()
{
    // Built once, on the first call, by the static initialiser. This file's statements come first
    // and CatalogueMatching's follow.
    static const std::vector<Statement> all = [] {
        std::vector<Statement> list = {
            kGradeLevels, kSubjects,       kDomains,      kStandards,     kBenchMarks,      kBenchMarkFiled,
            kFileBenchMark, kStandardFiled, kFileStandard, kStandardIdOf, kStandardNameOf,  kPlaceRow,
            kLevels,       kUnits,          kScales,       kUnitStandards, kIndicators,      kAddIndicator,
            kUpdateIndicator, kDeleteIndicator, kVerbsOfLevel, kVerbs,    kSaveScaleGrade,  kUnitStand,
            kUnitExists,   kScaleGrades};
        // The duplicate rules and the catalogue search.
        const std::vector<Statement>& matching = CatalogueMatching::Statements();
        // The matching statements are copied in, so the list holds its own copies of each pair of
        // name and text.
        list.insert(list.end(), matching.begin(), matching.end());
        return list;
    }();
    return all;
}

const char* StatementText(const char* name)
{
    // The search is linear, and the first statement carrying the name wins.
    for (const Statement& statement : Statements())
        if (std::strcmp(statement.name, name) == 0)
            return statement.text;
    // An unknown name throws std::out_of_range, whose message is the name itself.
    throw std::out_of_range(name);
}

}  // namespace Store
