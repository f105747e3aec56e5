#pragma once

#include "store/Rows.h"

#include <QString>
#include <QStringList>

#include <vector>

// Everything the windows ask of the curriculum database, each a named
// function; the SQL behind them is the store's own. A list comes as a record
// set whose fields are read by name, in the order of its table or saved
// query. Every function throws StoreError when the engine fails.
namespace Store {

// The catalogue.
Sql::Rows GradeLevelGrouped();                                   // GradeLevel
Sql::Rows SubjectGrouped(const QString& gradeLevel);             // Subject
Sql::Rows DomainGrouped(const QString& gradeLevel, const QString& subject);  // Domain
Sql::Rows StandardGrouped(const QString& gradeLevel, const QString& subject,
                          const QString& domain);                // Standard
// The benchmarks of a standard at its place, in the order they were filed.
Sql::Rows BenchMarksOf(const QString& gradeLevel, const QString& subject, const QString& domain,
                       const QString& standard);                 // BenchMarks
// Files a benchmark under a standard; false, with nothing written, when the
// standard's text carries that benchmark already (at whatever place). A
// blank benchmark is refused (TextRules::Refused, nothing written).
bool FileBenchMark(const QString& gradeLevel, const QString& subject, const QString& domain,
                   const QString& standard, const QString& benchMark);
// Files a new standard; false, with nothing written, when a standard of the
// same text is filed already (at whatever place). A blank standard text is
// refused (TextRules::Refused, nothing written).
bool FileStandard(const QString& gradeLevel, const QString& subject, const QString& domain,
                  const QString& standard);
// Places a standard into a unit: one unit row per benchmark, all or none.
void PlaceStandard(const QString& unitName, const QString& standard, const QStringList& benchMarks);

// The builder.
Sql::Rows Levels();                                              // ArabicLevel
Sql::Rows UnitGrouped();                                         // UnitName
Sql::Rows ScaleGrouped();                                        // ScaleName
// The standards of a unit, by identifier.
Sql::Rows UnitStandardGrouped(const QString& unitName);          // Standard
// A unit's indicators of one standard in the order they were written, each
// with the identity of its stored row.
Sql::Rows Indicators(const QString& unitName, qint64 standard);  // RowId, BenchMark, Scale
// Stores a new indicator; returns the identity of its row.
qint64 AddIndicator(const QString& unitName, qint64 standard, const QString& benchMark, const QString& scale);
// Gives the indicator row of this identity a new text and scale. The row is
// known by its identity and the text it was listed with; false, with
// nothing written, when no such row is stored any more.
bool UpdateIndicator(qint64 rowId, const QString& listedText, const QString& benchMark, const QString& scale);
// Deletes the indicator row of this identity and listed text, if stored.
void DeleteIndicator(qint64 rowId, const QString& listedText);
// The verbs of one level with the level's notes, and every verb with its level.
Sql::Rows VerbsOfLevel(const QString& arabicLevel);              // ArabicName, ArabicLevelNotes
Sql::Rows Verbs();                                               // ArabicName, ArabicLevel

// The scales.
void SaveScaleGrade(const QString& scaleName, const QString& scaleGrade, const QString& scaleValue);

// The unit report: the saved query UnitStand for one unit.
Sql::Rows UnitStand(const QString& unitName);  // Subject, Domain, Standard, BenchMark, Scale

// The unit's documents (the workbook, the printed tool, the command line).
// True when at least one row carries this unit name.
bool UnitExists(const QString& unitName);
// Every scale's grades, each scale's in the order they were entered.
Sql::Rows ScaleGrades();  // ScaleName, ScaleGrade, ScaleValue

// Every statement behind the functions above (and the identifier lookups of
// MyDefs), by name, so that measurements and query plans run exactly what
// the program runs.
struct Statement {
    const char* name;
    const char* text;
};
const std::vector<Statement>& Statements();
// The text of the statement of this name; throws std::out_of_range when
// there is none.
const char* StatementText(const char* name);

}  // namespace Store
