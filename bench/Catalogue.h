#pragma once

#include <QString>

// A realistic curriculum catalogue for the benchmark, written beside the
// starter contents: 12 grade levels x 8 subjects x 8 domains, each standard
// a row of its own followed by 4 benchmarks, one standard of 50 benchmarks
// in the first domain of every grade level, texts of 60 to 200 Arabic
// characters; 300 units of 40 rows each, one unit of 500 rows, and 20 scales.
// The same size always gives the same file.
namespace Catalogue {

constexpr int kGradeLevels = 12;
constexpr int kSubjects = 8;
constexpr int kDomains = 8;
constexpr int kUnits = 300;
constexpr int kScales = 20;

// The place whose standards the benchmark lists: it holds this many
// standards at every size, so that the list a teacher sees stays the same
// while the catalogue around it grows.
constexpr int kListedGradeLevel = 6;
constexpr int kListedSubject = 3;
constexpr int kListedDomain = 4;
constexpr int kListedStandards = 40;

QString GradeLevelName(int i);
QString SubjectName(int i);
QString DomainName(int i);
QString UnitName(int i);
QString ScaleName(int i);
// The unit of 500 rows that the export and the review read.
QString LargeUnitName();

// Creates the database at path (which must not exist) with about this many
// catalogue rows.
void Make(const QString& path, int rows);

}  // namespace Catalogue
