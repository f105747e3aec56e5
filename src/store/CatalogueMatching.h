#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "store/Store.h"

#include <vector>
#include <optional>

// The catalogue as the program matches it: the duplicate rules and the
// search, both through the normaliser (store/Normaliser.h), so that a text
// typed with short vowels, another form of alif, a tatweel or other digits
// is the same text. Every function reads and writes the open database.
namespace CatalogueMatching {

// Brings the matching keys and the search index up to date with every row
// of Standards written, changed or removed since the last look, by this
// program or by any other tool. Runs inside the caller's transaction when
// one is open, or else in a transaction of its own. Cheap when nothing is
// waiting. Does nothing on a database of an earlier layout.
void CatchUp();

// The duplicate rules. A standard text is filed when any row of Standards,
// whatever its grade level, subject and domain, a standard's own row or a
// benchmark row, carries a standard text with the same matching form.
bool StandardIsFiled(const QString& standard);
// A benchmark text is filed for a standard when any row of Standards
// carries a standard and a benchmark with the same matching forms as these,
// whatever its grade level, subject and domain.
bool BenchMarkIsFiled(const QString& standard, const QString& benchMark);

// Files a new standard (its own row, no benchmark) unless StandardIsFiled;
// false when it is a duplicate and nothing was written. The check and the
// row are one transaction: the caller's when one is open (an import filing
// many rows at once), or else one of their own.
bool FileStandard(const QString& gradeLevel, const QString& subject, const QString& domain, const QString& standard);
// Files a benchmark row under a standard unless BenchMarkIsFiled; false when
// it is a duplicate and nothing was written.
bool FileBenchMark(const QString& gradeLevel, const QString& subject, const QString& domain,
                   const QString& standard, const QString& benchMark);

// One row of the catalogue found by the search: a standard (its own row) or
// one of its benchmarks. A missing text reads as the empty text.
struct Hit {
    qint64 id = 0;
    QString gradeLevel;
    QString subject;
    QString domain;
    QString standard;
    std::optional<QString> benchMark;  // nothing for a standard's own row
};

// The words of a typed search: its matching form cut at the blanks.
QStringList SearchWords(const QString& typed);

// The words a search can look up in the index: at least one word of three
// characters or more is needed (the index knows every three characters).
bool Searchable(const QString& typed);

// The first `limit` rows, in filing order, whose text (the standard's own
// text for its row, the benchmark's for a benchmark row) holds every word of
// the typed text, in any order, in any part of a word. `more` says whether
// further rows match. Nothing is found for a text that is not Searchable.
// Throws StoreError when the database cannot be searched.
struct Found {
    QVector<Hit> hits;
    bool more = false;
};
Found Search(const QString& typed, int limit);

// How many rows match in all, counted up to `cap` (when shorter words must
// be compared row by row, a few thousand rows are compared at most). When
// `capped`, the count is a lower bound: there are at least that many.
struct Count {
    qint64 count = 0;
    bool capped = false;
};
Count CountMatches(const QString& typed, qint64 cap);

// Every statement behind the functions above, by name (Store::Statements
// lists them with the store's own).
const std::vector<Store::Statement>& Statements();

}  // namespace CatalogueMatching
