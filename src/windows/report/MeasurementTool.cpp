/*
 * Turns a unit's stored rows and the scales' grades into a measurement tool's list of lines, and
 * writes an outline as right-to-left HTML. BuildMeasurementTool walks the rows in order. It
 * appends a heading whenever the subject, domain or standard changes, and a scale heading whenever
 * an indicator's scale differs from the last one headed. ReadMeasurementTool feeds it from the
 * store. Both outline writers drive HtmlOutline, which keeps consecutive numbered entries in one
 * list and closes it before any other output.
 */
#include "windows/report/MeasurementTool.h"

#include "store/Store.h"

#include <QRegularExpression>

namespace {

// A missing value never counts as a change, as in the unit report.
bool Differs(const std::optional<QString>& value, const QString& remembered)
{
    // Because a missing value is never a change, a row with no Subject keeps the previous subject
    // and adds no heading.
    return value && *value != remembered;
}

}  // namespace

int MeasurementTool::indicatorCount() const
{
    int count = 0;
    // Only indicators count; headings and scale headers are lines but not indicators.
    for (const ToolLine& line : lines)
        count += line.kind == ToolLine::Indicator;
    return count;
}

MeasurementTool BuildMeasurementTool(const QString& unitName, const QVector<UnitStandRow>& rows,
                                     const ScaleGrades& scales)
{
    MeasurementTool tool;
    tool.unitName = unitName;
    QString subject;
    QString domain;
    QString standard;
    // Stays empty until the first standard heading, so indicators before any standard carry no
    // number.
    std::optional<int> counter;
    // The scale whose grade heading the next indicator sits under; none at
    // the start and after every heading.
    std::optional<QString> headedScale;
    for (const UnitStandRow& row : rows) {
        if (Differs(row.Subject, subject)) {
            subject = *row.Subject;
            tool.lines.append({ToolLine::Subject, subject, {}, {}, {}, {}});
            // Clearing the headed scale makes the next indicator repeat its grade heading under
            // the new heading, even when its scale is unchanged.
            headedScale.reset();
        }
        if (Differs(row.Domain, domain)) {
            domain = *row.Domain;
            tool.lines.append({ToolLine::Domain, domain, {}, {}, {}, {}});
            headedScale.reset();
        }
        if (Differs(row.Standard, standard)) {
            standard = *row.Standard;
            tool.lines.append({ToolLine::Standard, standard, {}, {}, {}, {}});
            headedScale.reset();
            counter = 1;
        }
        // The indicator takes the counter's value before the increment below; a standard followed
        // by three rows numbers them 1, 2, 3, and the next standard restarts at 1.
        ToolLine indicator{ToolLine::Indicator, row.BenchMark.value_or(QString()), counter,
                           row.Scale.value_or(QString()), {}, {}};
        // An unknown or empty scale name yields no grades, so that indicator has no grades and
        // adds no grade columns.
        for (const ScaleGrade& grade : scales.value(indicator.scale)) {
            indicator.grades << grade.Grade;
            indicator.values << grade.Value;
        }
        tool.gradeColumns = std::max(tool.gradeColumns, int(indicator.grades.size()));
        // An empty optional never equals a text. For scales X, X, Y under one standard, this gives
        // header X, two indicators, then header Y and one indicator.
        if (headedScale != indicator.scale) {
            tool.lines.append({ToolLine::ScaleHeader, indicator.scale, {}, indicator.scale, indicator.grades,
                               indicator.values});
            headedScale = indicator.scale;
        }
        tool.lines.append(indicator);
        if (counter)
            ++*counter;
    }
    return tool;
}

ScaleGrades ReadScaleGrades()
{
    ScaleGrades scales;
    Sql::Rows rows = Store::ScaleGrades();
    while (rows.next()) {
        const QVariant name = rows.value("ScaleName");
        // Grades with no scale name are dropped; the others keep the order the query returns.
        if (name.isNull())
            continue;
        scales[name.toString()].append({Sql::Text(rows, "ScaleGrade"), Sql::Text(rows, "ScaleValue")});
    }
    return scales;
}

MeasurementTool ReadMeasurementTool(const QString& unitName)
{
    return BuildMeasurementTool(unitName, UnitStandRows(unitName), ReadScaleGrades());
}

QString HtmlEscaped(const QString& text)
{
    QString escaped = text.toHtmlEscaped();  // <, >, & and "
    // toHtmlEscaped leaves the apostrophe as it is, so it is escaped here.
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    // A line break inside a text stays a line break when pasted.
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return escaped;
}

namespace {

// Writes headings and list entries; a run of entries is one numbered list.
class HtmlOutline {
public:
    void Heading(int level, const QString& text)
    {
        CloseList();
        body_ += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(HtmlEscaped(text));
    }
    void Entry(std::optional<int> number, const QString& text)
    {
        // An unnumbered entry ends any open list and is written as a paragraph that starts with
        // "-".
        if (!number) {
            CloseList();
            body_ += QStringLiteral("<p>-%1</p>\n").arg(HtmlEscaped(text));
            return;
        }
        if (!inList_) {
            body_ += QStringLiteral("<ol>\n");
            inList_ = true;
        }
        // The value attribute keeps each entry's own number even when the list does not start at
        // 1.
        body_ += QStringLiteral("<li value=\"%1\">%2</li>\n").arg(*number).arg(HtmlEscaped(text));
    }
    void Paragraph(const QString& text)
    {
        CloseList();
        body_ += QStringLiteral("<p>%1</p>\n").arg(HtmlEscaped(text));
    }
    QString Document(const QString& title)
    {
        // Closing the list here lets a tool that ends on indicators still produce a closed list.
        CloseList();
        return QStringLiteral("<!DOCTYPE html>\n<html dir=\"rtl\" lang=\"ar\">\n<head>\n<meta charset=\"utf-8\">\n"
                              "<title>%1</title>\n</head>\n<body dir=\"rtl\" style=\"direction: rtl; text-align: right\">\n"
                              "%2</body>\n</html>\n")
            .arg(HtmlEscaped(title), body_);
    }

private:
    void CloseList()
    {
        if (inList_)
            body_ += QStringLiteral("</ol>\n");
        inList_ = false;
    }
    QString body_;
    bool inList_ = false;
};

}  // namespace

QString OutlineHtml(const MeasurementTool& tool)
{
    HtmlOutline html;
    for (const ToolLine& line : tool.lines) {
        switch (line.kind) {
        case ToolLine::Subject:
            html.Heading(2, line.text);
            break;
        case ToolLine::Domain:
            html.Heading(3, line.text);
            break;
        case ToolLine::Standard:
            html.Heading(4, line.text);
            break;
        case ToolLine::ScaleHeader:
            // Scale headers belong to the printed table only and add nothing to the outline.
            break;
        case ToolLine::Indicator:
            html.Entry(line.number, line.text);
            break;
        }
    }
    return html.Document(tool.unitName);
}

QString OutlineHtmlFromText(const QString& text)
{
    // The digits may be empty. In "-text", the number fails to parse and the line becomes an
    // unnumbered entry; "12-Reads." becomes entry 12, "Reads".
    static const QRegularExpression numbered(QStringLiteral("^([0-9]*)-(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    HtmlOutline html;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : lines.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = numbered.match(line);
        if (match.hasMatch()) {
            QString entry = match.captured(2);
            if (entry.endsWith(QLatin1Char('.')))
                entry.chop(1);
            bool ok = false;
            const int number = match.captured(1).toInt(&ok);
            html.Entry(ok ? std::optional<int>(number) : std::nullopt, entry);
        } else if (line.endsWith(QLatin1Char(':'))) {
            html.Heading(3, line.chopped(1));
        } else if (line.endsWith(QLatin1Char('.'))) {
            html.Heading(4, line.chopped(1));
        } else {
            html.Paragraph(line);
        }
    }
    return html.Document(QString());
}
