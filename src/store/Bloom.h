#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The levels of Bloom's taxonomy and their verbs, as the tables Levels and
// Verbs hold them, and the rule that gives a text its level.
namespace Bloom {

struct Verb {
    QString form;   // the verb's matching form (Normaliser::ForMatching)
    QString level;  // its level, as stored
};

// The verbs of the table Verbs in table order, each in its matching form. A
// verb with no letters left is no verb: its pattern would be a bare blank,
// so it is left out.
QVector<Verb> Verbs();

// The levels of the table Levels in table order.
QStringList Levels();

// The level of a text: that of the first verb of the table that occurs in
// the text followed by a blank, anywhere in it, both compared in their
// matching forms; nothing when no verb occurs. A verb that ends the text is
// not followed by a blank and does not count.
std::optional<QString> LevelOf(const QString& text, const QVector<Verb>& verbs);

// How many of a unit's indicators belong to each level, in the order of the
// levels, and how many have no verb of the table. An indicator whose verb
// belongs to a level the table Levels does not list is counted with the
// levels after them, under the level's own name.
struct Coverage {
    QStringList levels;
    QVector<int> counts;  // one per level
    int withoutVerb = 0;
    int Total() const;
};
Coverage CoverageOf(const QStringList& indicators, const QStringList& levels, const QVector<Verb>& verbs);

}  // namespace Bloom
