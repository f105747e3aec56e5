/*
 * Reads, through the store's current connection, the unit names, whether a unit has rows, and
 * every scale's grades grouped by scale name.
 */
#include "store/Documents.h"

#include "store/Sql.h"

namespace Store {

QStringList UnitNames()
{
    QStringList names;
    Sql::Rows rows = Sql::Run(QStringLiteral("SELECT UnitName FROM UnitGrouped"));
    while (rows.next()) {
        const QVariant name = rows.value(0);
        if (!name.isNull())
            names << name.toString();
    }
    return names;
}

bool UnitExists(const QString& unitName)
{
    // Asks UnitStandards, not UnitGrouped; LIMIT 1 stops at the first matching row.
    return Sql::HasRow(QStringLiteral("SELECT 1 FROM UnitStandards WHERE UnitName = ? LIMIT 1"), {unitName});
}

QHash<QString, QVector<ScaleGrade>> ScaleGradesByName()
{
    QHash<QString, QVector<ScaleGrade>> scales;
    Sql::Rows rows =
        Sql::Run(QStringLiteral("SELECT ScaleName, ScaleGrade, ScaleValue FROM ScaleGrades ORDER BY rowid"));
    while (rows.next()) {
        const QVariant name = rows.value(0);
        if (name.isNull())
            continue;
        // A null grade or value converts to the empty text.
        scales[name.toString()].append({rows.value(1).toString(), rows.value(2).toString()});
    }
    return scales;
}

}  // namespace Store
