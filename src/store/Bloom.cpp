/*
 * Reads the verb and level tables, gives each indicator the level of the first table verb found in
 * it, and counts indicators per level.
 */
#include "store/Bloom.h"

#include "store/Normaliser.h"
#include "store/Store.h"

namespace Bloom {

QVector<Verb> Verbs()
{
    QVector<Verb> verbs;
    Sql::Rows rows = Store::Verbs();
    while (rows.next()) {
        const QString form = Normaliser::ForMatching(Sql::Text(rows, "ArabicName"));
        if (!form.isEmpty())
            verbs.append({form, Sql::Text(rows, "ArabicLevel")});
    }
    return verbs;
}

QStringList Levels()
{
    QStringList levels;
    Sql::Rows rows = Store::Levels();
    while (rows.next())
        levels << Sql::Text(rows, "ArabicLevel");
    return levels;
}

std::optional<QString> LevelOf(const QString& text, const QVector<Verb>& verbs)
{
    const QString form = Normaliser::ForMatching(text);
    for (const Verb& verb : verbs)
        if (form.contains(verb.form + QLatin1Char(' ')))
            return verb.level;
    return std::nullopt;
}

int Coverage::Total() const
{
    // Each indicator adds to exactly one counter, so the total is the number of indicators given
    // to CoverageOf.
    int total = withoutVerb;
    for (int count : counts)
        total += count;
    return total;
}

Coverage CoverageOf(const QStringList& indicators, const QStringList& levels, const QVector<Verb>& verbs)
{
    Coverage coverage;
    for (const QString& level : levels) {
        // A level repeated in the table is listed once, keeping counts one per level.
        if (!coverage.levels.contains(level)) {
            coverage.levels << level;
            coverage.counts << 0;
        }
    }
    for (const QString& indicator : indicators) {
        const std::optional<QString> level = LevelOf(indicator, verbs);
        if (!level) {
            ++coverage.withoutVerb;
            continue;
        }
        qsizetype at = coverage.levels.indexOf(*level);
        // For example, levels {A,B} and one indicator at level C give levels {A,B,C}, counts
        // {0,0,1}.
        if (at < 0) {
            coverage.levels << *level;
            coverage.counts << 0;
            at = coverage.levels.size() - 1;
        }
        ++coverage.counts[at];
    }
    return coverage;
}

}  // namespace Bloom
