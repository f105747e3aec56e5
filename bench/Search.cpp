#include "Search.h"

#include "Floor.h"

#include "store/CatalogueMatching.h"
#include "windows/catalogue/TotalStandards.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace SearchBench {

namespace {

struct Case {
    const char* name;
    const char* typed;  // as the teacher types it
    const char* match;  // the index's query the store makes of it
};

// Words of the generated catalogue: one in about four rows of every size, two
// in any order, a number found in a few rows, and a long word with a short one
// that each found row is compared with.
const Case kCases[] = {
    {"catalogue: search, a common word", "الطالب", "\"الطالب\""},
    {"catalogue: search, two words in any order", "الحياة المهارات", "\"الحياه\" AND \"المهارات\""},
    {"catalogue: search, a number", "٧٧٧", "\"777\""},
    {"catalogue: search, a short word beside a long one", "الظواهر في", "\"الظواهر\""},
};

void Settle()
{
    QCoreApplication::processEvents();
}

}  // namespace

void Register(TotalStandards* catalogue, sqlite3* floor)
{
    for (const Case& c : kCases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Typed into the open search: the results are found, listed with the
        // count of the rest, and painted.
        benchmark::RegisterBenchmark(c.name, [catalogue, typed](benchmark::State& state) {
            catalogue->OpenSearch();
            for (auto _ : state) {
                state.PauseTiming();
                catalogue->Search->clear();
                Settle();
                state.ResumeTiming();
                catalogue->Search->setText(typed);
                Settle();
            }
            if (catalogue->SearchResults->count() == 0)
                state.SkipWithError("the search found nothing");
            catalogue->CloseSearch();
        });
        benchmark::RegisterBenchmark((std::string(c.name) + " store").c_str(), [typed](benchmark::State& state) {
            for (auto _ : state) {
                const CatalogueMatching::Found found =
                    CatalogueMatching::Search(typed, TotalStandards::kShownResults);
                benchmark::DoNotOptimize(found.hits.size());
                if (found.more)
                    benchmark::DoNotOptimize(
                        CatalogueMatching::CountMatches(typed, TotalStandards::kCountedResults).count);
            }
        });
        // The engine alone: the first page of the index's rows with their
        // catalogue rows, and the count of the rest as far as the window counts.
        const std::string match = c.match;
        benchmark::RegisterBenchmark((std::string(c.name) + " floor").c_str(), [floor, match](benchmark::State& state) {
            Floor::Statement first(floor, "SELECT s.ID, s.GradeLevel, s.Subject, s.Domain, s.Standard, s.BenchMarks "
                                          "FROM CatalogueSearch AS f JOIN Standards AS s ON s.ID = f.rowid "
                                          "WHERE CatalogueSearch MATCH ? ORDER BY f.rowid LIMIT 51");
            Floor::Statement count(floor, "SELECT count(*) FROM (SELECT rowid FROM CatalogueSearch "
                                          "WHERE CatalogueSearch MATCH ? LIMIT 1001)");
            const QVariantList values = {QString::fromStdString(match)};
            for (auto _ : state) {
                first.Bind(values);
                benchmark::DoNotOptimize(first.ReadAll());
                count.Bind(values);
                benchmark::DoNotOptimize(count.ReadAll());
            }
        });
    }
}

}  // namespace SearchBench
