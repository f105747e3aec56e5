#pragma once

#include <QHash>
#include "windows/report/UnitReport.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// One grade of a scale, as the teacher entered it in the scales window.
struct ScaleGrade {
    QString Grade;  // its name, e.g. "ممتاز"
    QString Value;  // what it counts, e.g. "3"
};
using ScaleGrades = QHash<QString, QVector<ScaleGrade>>;

// Every scale's grades by scale name, each scale's in the order they were
// entered; a missing grade or value reads as the empty text.
ScaleGrades ReadScaleGrades();

// A unit's measurement tool as the workbook and the printed page show it:
// the unit report's outline, line by line, with each indicator's scale and
// the grades a teacher ticks.
struct ToolLine {
    enum Kind {
        Subject,      // a subject heading
        Domain,       // a domain heading
        Standard,     // a standard heading
        ScaleHeader,  // the grade names heading the indicators of one scale
        Indicator,    // a benchmark or indicator with its number
    };
    Kind kind = Indicator;
    QString text;               // the heading's or indicator's text; the scale's name for a ScaleHeader
    std::optional<int> number;  // an indicator's number; none before the first standard heading
    QString scale;              // an indicator's scale as stored (empty when missing)
    QStringList grades;         // the grade names of the scale (ScaleHeader and Indicator)
    QStringList values;         // what each grade counts, in the same order
};

struct MeasurementTool {
    QString unitName;
    QVector<ToolLine> lines;
    // The most grades any scale of the unit has: the tables' grade columns.
    int gradeColumns = 0;
    int indicatorCount() const;
};

// Builds the tool from the unit's rows (in the order UnitStand gives them)
// with the headings the unit report writes for them: the same comparisons,
// the same numbering. Within a standard, every change of scale starts with a
// heading of that scale's grades, so each indicator's grades are named right
// above it.
MeasurementTool BuildMeasurementTool(const QString& unitName, const QVector<UnitStandRow>& rows,
                                     const ScaleGrades& scales);

// Reads the unit and the scales from the database and builds its tool.
MeasurementTool ReadMeasurementTool(const QString& unitName);

// The outline as HTML written right to left, for pasting into a word
// processor: a heading for each subject, domain and standard, the
// indicators as a numbered list. Every text is escaped.
QString OutlineHtml(const MeasurementTool& tool);

// The same for an outline text the teacher may have edited (the review
// window's text): numbered lines become list entries, lines ending in ":"
// and the other lines ending in "." headings, anything else a paragraph.
QString OutlineHtmlFromText(const QString& text);

// A text escaped for HTML, quotes included.
QString HtmlEscaped(const QString& text);
