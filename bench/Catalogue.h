#pragma once

#include <QString>

// A realistic curriculum catalogue for the benchmark, written beside the
// starter contents: 12 grade levels x 8 subjects x 8 domains, each standard
// a row of its own followed by 4 benchmarks, one standard of 50 benchmarks
// in the first domain of every grade level, texts of 60 to 200 Arabic
// characters; 300 units of 40 rows each, one unit of 500 rows, and 20 scales.
// The same size always gives the same file.
//
// The catalogue of the scale cases adds, under a subject of its own, the
// lists a teacher meets at their largest: a domain of 1,000 standards (the
// first of them with 1,000 benchmarks), a domain of 5,000 standards, and a
// domain of 40 standards of 2,000 characters (the first with 50 benchmarks
// of 1,000 characters); a unit with a standard of 1,000 indicators, a unit
// of 5,000 rows, and 2,000 units in all.
namespace Catalogue {

constexpr int kGradeLevels = 12;
constexpr int kSubjects = 8;
constexpr int kDomains = 8;
constexpr int kUnits = 300;
constexpr int kScales = 20;

// The place whose standards the benchmark lists: a domain like every other,
// as many standards as the catalogue's size gives each domain.
constexpr int kListedGradeLevel = 6;
constexpr int kListedSubject = 3;
constexpr int kListedDomain = 4;

// The scale cases (Make with scale = true).
constexpr int kScaleUnits = 2000;
constexpr int kWideDomainStandards = 1000;
constexpr int kWiderDomainStandards = 5000;
constexpr int kManyBenchMarks = 1000;
constexpr int kLongStandards = 40;
constexpr int kLongStandardLength = 2000;
constexpr int kLongBenchMarks = 50;
constexpr int kLongBenchMarkLength = 1000;
constexpr int kLargeUnitRows = 5000;
QString ScaleSubject();
QString WideDomain();     // 1,000 standards
QString WiderDomain();    // 5,000 standards
QString LongDomain();     // 40 standards of 2,000 characters
QString ManyIndicatorsUnit();  // one standard of 1,000 indicators
QString LargestUnitName();     // 5,000 rows

QString GradeLevelName(int i);
QString SubjectName(int i);
QString DomainName(int i);
QString UnitName(int i);
QString ScaleName(int i);
// The unit of 500 rows that the export and the review read.
QString LargeUnitName();

// Creates the database at path (which must not exist) with about this many
// catalogue rows.
void Make(const QString& path, int rows, bool scale = false);

}  // namespace Catalogue
