#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// What the unit's documents (the workbook, the printed tool, the command
// line) read besides the unit's own rows.
namespace Store {

// One grade of a scale, as the teacher entered it in the scales window.
struct ScaleGrade {
    QString Grade;  // its name, e.g. "ممتاز"
    QString Value;  // what it counts, e.g. "3"
};

// The names of the stored units, in the order the unit lists show them; a
// row without a unit name is left out (no name to ask for it by).
QStringList UnitNames();

// True when at least one row carries this unit name.
bool UnitExists(const QString& unitName);

// Every scale's grades, by scale name, each scale's grades in the order they
// were entered. A missing grade or value reads as the empty text.
QHash<QString, QVector<ScaleGrade>> ScaleGradesByName();

}  // namespace Store
