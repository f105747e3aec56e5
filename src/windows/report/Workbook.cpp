/*
 * Builds the unit's measurement tool as an xlsx workbook and returns its bytes: a right-to-left
 * rating table, then a class record of thirty student rows with one column per indicator and a
 * summed total. Writer wraps the xlsxwriter workbook, keeps alive the UTF-8 texts the library
 * points at, and turns each library error into a StoreError. The rating sheet is added first and
 * made active, and the record sheet second. Validations adds a third, hidden values sheet only
 * when some scale's grades cannot go into an inline list. Every cell text passes through CellText,
 * and texts the library writes raw pass through PlainXmlText.
 */
#include "windows/report/Workbook.h"

#include "store/StoreError.h"
#include "windows/report/MeasurementTool.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <deque>
#include <vector>

QString RatingSheetName()
{
    return QStringLiteral("أداة القياس");
}

QString RecordSheetName()
{
    return QStringLiteral("سجل الطلاب");
}

// Splits a text into pieces of at most limit characters, never between the two halves of a
// surrogate pair. An empty text still gives one empty piece, so callers may always take first().
QStringList CellPieces(const QString& text, int limit)
{
    QStringList pieces;
    qsizetype start = 0;
    do {
        qsizetype length = std::min<qsizetype>(limit, text.size() - start);
        // When the cut would fall inside a pair, the piece ends one character early and the whole
        // pair starts the next piece.
        if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate() &&
            text.at(start + length).isLowSurrogate())
            --length;
        pieces << text.mid(start, length);
        start += length;
    } while (start < text.size());
    return pieces;
}

namespace {

bool IsHex(QChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A cell's text as the workbook's XML can carry it. The library writes the
// control characters as _xHHHH_ escapes, which a spreadsheet turns back into
// the characters; the two non-characters U+FFFE and U+FFFF are given the
// same escape here (XML cannot hold them at all, and written raw they would
// spoil the whole file), and a text that itself looks like such an escape
// has its "_" escaped, so that it is read back as typed. Half of a surrogate
// pair becomes U+FFFD.
QByteArray CellText(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A literal "_x0041_" is written as "_x005F_x0041_": only its leading "_" is replaced, and
        // the rest is copied on the following steps.
        if (c == '_' && i + 6 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && IsHex(text[i + 2]) &&
            IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5]) && text[i + 6] == '_') {
            safe += QLatin1String("_x005F_");
        } else if (c.unicode() == 0xfffe || c.unicode() == 0xffff) {
            // For example U+FFFE becomes "_xFFFE_", the same form the library uses for controls.
            safe += QStringLiteral("_x") + QString::number(c.unicode(), 16).toUpper() + QLatin1Char('_');
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
        } else if (c.isSurrogate()) {
            safe += QChar::ReplacementCharacter;
        } else {
            safe += c;
        }
    }
    return safe.toUtf8();
}

// A text for a place the library writes without escapes (the document's
// title, the items of a list): every character XML cannot hold, controls
// included, becomes U+FFFD.
QByteArray PlainXmlText(const QString& text)
{
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const char16_t c = safe[i].unicode();
        // Tab, LF and CR are allowed in XML text and are kept.
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        const bool paired = safe[i].isHighSurrogate() && i + 1 < safe.size() && safe[i + 1].isLowSurrogate();
        // Skipping the low half keeps a valid pair from being taken for a lone surrogate on the
        // next step.
        if (paired)
            ++i;
        else if (control || c == 0xfffe || c == 0xffff || safe[i].isSurrogate())
            safe[i] = QChar::ReplacementCharacter;
    }
    return safe.toUtf8();
}

const QString kValuesSheet = QStringLiteral("القيم");
// The class record always has this many student rows, whatever the tool holds.
const int kStudents = 30;
// Column widths in characters.
const double kNumberWidth = 6;
const double kScaleWidth = 13;
const double kNameWidth = 28;

// The message joins a fixed sentence with the library's own text for the error.
[[noreturn]] void Fail(lxw_error error)
{
    throw StoreError(QStringLiteral("تعذر إنشاء ملف الجدول (xlsx): ") + QString::fromUtf8(lxw_strerror(error)));
}

void Check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        Fail(error);
}

// The height of a row whose wrapped text fills a cell this many characters
// wide: the lines it will take, about 15 points each, as much as a row may be.
double WrappedHeight(const QString& text, double widthChars, double lineHeight = 15)
{
    // About 1.15 characters fit per unit of column width. For a 28-wide column a line holds 32.2
    // characters, so a 70-character line takes 3 lines: 3 × 15 + 3 = 48 points.
    const double perLine = std::max(1.0, widthChars * 1.15);
    double lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines += std::max(1.0, std::ceil(line.size() / perLine));
    // 409 points is the tallest row a spreadsheet allows; an empty text gets one line, 18 points.
    return std::min(409.0, std::max(1.0, lines) * lineHeight + 3);
}

// A number when the whole text is one (so the spreadsheet can add it up).
std::optional<double> AsNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Rejects infinities and NaN, so only a finite value becomes a number cell; " 3 " gives 3.
    if (!ok || !std::isfinite(value) || text.trimmed().isEmpty())
        return std::nullopt;
    return value;
}

class Writer {
public:
    // The workbook's file, and the folder for the library's own temporary
    // files.
    Writer(const QString& path, const QString& scratch)
    {
        // Both byte arrays live as long as the Writer, because the library is handed pointers into
        // them.
        path_ = path.toUtf8();
        scratch_ = scratch.toUtf8();
        lxw_workbook_options options{};
        options.tmpdir = scratch_.data();
        book_ = workbook_new_opt(path_.constData(), &options);
        if (!book_)
            throw StoreError(QStringLiteral("تعذر إنشاء ملف الجدول (xlsx)"));
    }
    ~Writer()
    {
        // Reached only when Close was not called, for example while an exception unwinds; any
        // error of this close is ignored.
        if (book_)
            workbook_close(book_);
    }
    void Close()
    {
        lxw_workbook* book = book_;
        // The member is cleared before closing, so the destructor never closes the same workbook
        // again, even when Check throws.
        book_ = nullptr;
        Check(workbook_close(book));
    }

    lxw_workbook* book() const { return book_; }

    // A text kept for the library until the workbook is closed.
    const char* Keep(const QString& text)
    {
        // A deque keeps earlier elements where they are when a new one is added, so each returned
        // pointer stays valid until the Writer goes away.
        kept_.push_back(text.toUtf8());
        return kept_.back().constData();
    }

    lxw_worksheet* Sheet(const QString& name)
    {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, Keep(name));
        if (!sheet)
            throw StoreError(QStringLiteral("تعذر إنشاء ورقة في ملف الجدول: ") + name);
        // Every sheet is right to left and set to paper size 9, which the library numbers as A4.
        worksheet_right_to_left(sheet);
        worksheet_set_paper(sheet, 9);  // A4
        return sheet;
    }

    // Texts always go in as texts: one that starts with "=" stays a text.
    static void Text(lxw_worksheet* sheet, int row, int col, const QString& text, lxw_format* format)
    {
        Check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), CellText(text).constData(), format));
    }
    static void Number(lxw_worksheet* sheet, int row, int col, double value, lxw_format* format)
    {
        Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), value, format));
    }
    static void Blank(lxw_worksheet* sheet, int row, int col, lxw_format* format)
    {
        Check(worksheet_write_blank(sheet, lxw_row_t(row), lxw_col_t(col), format));
    }
    // A text across several cells of one row (or the one cell when there is
    // only one).
    static void Across(lxw_worksheet* sheet, int row, int first, int last, const QString& text, lxw_format* format)
    {
        // Merged only across two or more columns; a single cell is written as plain text.
        if (last > first)
            Check(worksheet_merge_range(sheet, lxw_row_t(row), lxw_col_t(first), lxw_row_t(row), lxw_col_t(last),
                                        CellText(text).constData(), format));
        else
            Text(sheet, row, first, text, format);
    }
    static void Height(lxw_worksheet* sheet, int row, double points)
    {
        Check(worksheet_set_row(sheet, lxw_row_t(row), points, nullptr));
    }
    static void Width(lxw_worksheet* sheet, int first, int last, double chars)
    {
        Check(worksheet_set_column(sheet, lxw_col_t(first), lxw_col_t(last), chars, nullptr));
    }

    // A cell format: right to left, vertically centred, wrapped.
    lxw_format* Format(double size, bool bold, lxw_color_t fill, bool border, uint8_t align = LXW_ALIGN_NONE)
    {
        lxw_format* format = workbook_add_format(book_);
        format_set_font_name(format, "Arial");
        format_set_font_size(format, size);
        // Reading order 2 is right to left.
        format_set_reading_order(format, 2);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        // A horizontal alignment, when given, is set alongside the vertical one.
        if (align != LXW_ALIGN_NONE)
            format_set_align(format, align);
        format_set_text_wrap(format);
        if (bold)
            format_set_bold(format);
        // White means no fill at all, so plain cells carry no background pattern.
        if (fill != LXW_COLOR_WHITE) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, fill);
        }
        if (border)
            format_set_border(format, LXW_BORDER_THIN);
        return format;
    }

private:
    QByteArray path_;
    QByteArray scratch_;
    lxw_workbook* book_ = nullptr;
    std::deque<QByteArray> kept_;
};

struct Formats {
    lxw_format* title;
    lxw_format* blanks;
    lxw_format* columnHeading;
    lxw_format* subject;
    lxw_format* domain;
    lxw_format* standard;
    lxw_format* scaleHeading;
    lxw_format* number;
    lxw_format* text;
    lxw_format* tick;
    lxw_format* smallText;
    lxw_format* note;
};

Formats MakeFormats(Writer& w)
{
    // Each format is created once per workbook and shared by every cell of its kind on both
    // sheets.
    Formats f;
    f.title = w.Format(16, true, LXW_COLOR_WHITE, false, LXW_ALIGN_CENTER);
    f.blanks = w.Format(11, false, LXW_COLOR_WHITE, false);
    f.columnHeading = w.Format(11, true, 0xD9E7E8, true, LXW_ALIGN_CENTER);
    f.subject = w.Format(13, true, 0x1F5F66, true);
    // The subject heading has a dark fill, so its text is white.
    format_set_font_color(f.subject, LXW_COLOR_WHITE);
    f.domain = w.Format(12, true, 0xBFD9DA, true);
    f.standard = w.Format(11, true, 0xF2EBD9, true);
    f.scaleHeading = w.Format(10, true, 0xF7F3E8, true, LXW_ALIGN_CENTER);
    f.number = w.Format(11, false, LXW_COLOR_WHITE, true, LXW_ALIGN_CENTER);
    f.text = w.Format(11, false, LXW_COLOR_WHITE, true);
    f.tick = w.Format(11, false, LXW_COLOR_WHITE, true, LXW_ALIGN_CENTER);
    f.smallText = w.Format(9, false, LXW_COLOR_WHITE, true);
    f.note = w.Format(10, false, LXW_COLOR_WHITE, false);
    format_set_italic(f.note);
    return f;
}

// The indicator's column width on the rating table: as wide as its texts
// need, within reason.
double IndicatorWidth(const MeasurementTool& tool)
{
    // At least 20 characters count. A longest indicator of 40 characters gives 36; the result
    // never goes below 30 or above 50.
    qsizetype longest = 20;
    for (const ToolLine& line : tool.lines)
        if (line.kind == ToolLine::Indicator)
            longest = std::max(longest, line.text.size());
    return std::clamp(double(longest) * 0.9, 30.0, 50.0);
}

double GradeWidth(const MeasurementTool& tool)
{
    // Grade names of 6 characters or fewer count as 6. A 14-character grade gives 14 / 2 + 3 = 10,
    // kept between 8 and 12.
    qsizetype longest = 6;
    for (const ToolLine& line : tool.lines)
        for (const QString& grade : line.grades)
            longest = std::max(longest, grade.size());
    return std::clamp(double(longest) / 2 + 3, 8.0, 12.0);
}

// Columns of the rating table, from the right: number, indicator, scale,
// then the grades.
void WriteRatingSheet(Writer& w, const Formats& f, const MeasurementTool& tool)
{
    lxw_worksheet* sheet = w.Sheet(RatingSheetName());
    // At least one grade column, so the performance-levels heading and the boxes always have a
    // place.
    const int gradeColumns = std::max(1, tool.gradeColumns);
    // The grades start at column 3; with 4 grade columns, last is 6 and the grades fill columns 3
    // to 6.
    const int last = 3 + gradeColumns - 1;
    const double textWidth = IndicatorWidth(tool);
    const double gradeWidth = GradeWidth(tool);
    // The whole table's width, used to size the heights of the texts that span it.
    const double tableWidth = kNumberWidth + textWidth + kScaleWidth + gradeColumns * gradeWidth;
    Writer::Width(sheet, 0, 0, kNumberWidth);
    Writer::Width(sheet, 1, 1, textWidth);
    Writer::Width(sheet, 2, 2, kScaleWidth);
    Writer::Width(sheet, 3, last, gradeWidth);

    int row = 0;
    // A text across the whole table, continued in further rows when longer
    // than a cell holds.
    auto wide = [&](const QString& text, lxw_format* format) {
        // Each piece gets its own merged row, sized with 18-point lines.
        for (const QString& piece : CellPieces(text)) {
            Writer::Across(sheet, row, 0, last, piece, format);
            Writer::Height(sheet, row, WrappedHeight(piece, tableWidth, 18));
            ++row;
        }
    };
    wide(tool.unitName, f.title);
    // Blank lines for the teacher, the class and the date, across the whole table.
    Writer::Across(sheet, row, 0, last,
                   QStringLiteral("المعلم: ....................    الصف: ..........    التاريخ: ....../....../......"),
                   f.blanks);
    Writer::Height(sheet, row++, 24);

    // This row is repeated on every printed page and the panes freeze just below it.
    const int headingRow = row++;
    Writer::Text(sheet, headingRow, 0, QStringLiteral("م"), f.columnHeading);
    Writer::Text(sheet, headingRow, 1, QStringLiteral("المؤشر"), f.columnHeading);
    Writer::Text(sheet, headingRow, 2, QStringLiteral("التدريج"), f.columnHeading);
    Writer::Across(sheet, headingRow, 3, last, QStringLiteral("مستويات الأداء"), f.columnHeading);
    Writer::Height(sheet, headingRow, 20);

    for (const ToolLine& line : tool.lines) {
        switch (line.kind) {
        case ToolLine::Subject:
            wide(line.text, f.subject);
            break;
        case ToolLine::Domain:
            wide(line.text, f.domain);
            break;
        case ToolLine::Standard:
            wide(line.text, f.standard);
            break;
        case ToolLine::ScaleHeader: {
            Writer::Blank(sheet, row, 0, f.scaleHeading);
            Writer::Blank(sheet, row, 1, f.scaleHeading);
            const QStringList names = CellPieces(line.text);
            // Only the first piece of the scale's name is written, and only the first piece of
            // each grade name.
            Writer::Text(sheet, row, 2, names.first(), f.scaleHeading);
            double height = 18;
            for (int g = 0; g < gradeColumns; ++g) {
                const QString grade = g < line.grades.size() ? CellPieces(line.grades[g]).first() : QString();
                // Columns past this scale's own grades are left unwritten, except the first one,
                // which gets an empty heading cell when the scale has no grades.
                if (g < line.grades.size() || g == 0)
                    Writer::Text(sheet, row, 3 + g, grade, f.scaleHeading);
                height = std::max(height, WrappedHeight(grade, gradeWidth));
            }
            Writer::Height(sheet, row, std::max(height, WrappedHeight(names.first(), kScaleWidth)));
            ++row;
            break;
        }
        case ToolLine::Indicator: {
            const QStringList pieces = CellPieces(line.text);
            const QStringList scale = CellPieces(line.scale);
            // An indicator whose text or scale is longer than a cell continues on further rows, as
            // many as the longer of the two needs; value() gives an empty text past the end of the
            // shorter list.
            for (int p = 0; p < std::max(pieces.size(), scale.size()); ++p) {
                // Only the first row shows the indicator's number; its other rows and an indicator
                // without a number get a bordered blank.
                if (p == 0 && line.number)
                    Writer::Number(sheet, row, 0, *line.number, f.number);
                else
                    Writer::Blank(sheet, row, 0, f.number);
                Writer::Text(sheet, row, 1, pieces.value(p), f.text);
                Writer::Text(sheet, row, 2, scale.value(p), f.text);
                // Boxes are drawn for this indicator's own grades only (at least one), not for
                // every grade column of the table.
                const int ticks = std::max<int>(1, line.grades.size());
                for (int g = 0; g < ticks; ++g)
                    Writer::Blank(sheet, row, 3 + g, f.tick);
                Writer::Height(sheet, row,
                               std::max(WrappedHeight(pieces.value(p), textWidth),
                                        WrappedHeight(scale.value(p), kScaleWidth)));
                ++row;
            }
            break;
        }
        }
    }
    if (tool.lines.isEmpty())
        Writer::Across(sheet, row++, 0, last, QStringLiteral("لا توجد مؤشرات مخزنة لهذه الوحدة"), f.note);

    // The heading row repeats on each printed page. Fitting to 1 page wide and 0 tall lets the
    // table run over as many pages as it needs, and the footer prints page / pages.
    Check(worksheet_repeat_rows(sheet, lxw_row_t(headingRow), lxw_row_t(headingRow)));
    worksheet_set_portrait(sheet);
    worksheet_set_margins(sheet, 0.5, 0.5, 0.6, 0.7);
    worksheet_fit_to_pages(sheet, 1, 0);
    Check(worksheet_set_footer(sheet, "&C&P / &N"));
    worksheet_freeze_panes(sheet, lxw_row_t(headingRow + 1), 0);
    // Makes the rating table the sheet the workbook opens on.
    worksheet_activate(sheet);
}

// Each scale's values as the class record's cells may hold them.
struct Validation {
    // Exactly one of the two is used: a non-empty source means the range, otherwise the items.
    std::vector<QByteArray> items;      // an inline list...
    QByteArray source;                  // ...or a range of the values sheet
};

class Validations {
public:
    Validations(Writer& w) : w_(w) {}

    // How the cells of an indicator of this scale are limited; none when the
    // scale has no grades.
    std::optional<Validation> For(const ToolLine& line)
    {
        // A scale without values gets no rule, and its cells take anything.
        if (line.values.isEmpty())
            return std::nullopt;
        // Indicators sharing the same list of values share one rule, and at most one column of the
        // values sheet.
        const auto found = known_.constFind(line.values);
        if (found != known_.constEnd())
            return found.value();

        Validation v;
        int total = 0;
        bool inline_ = true;
        for (const QString& value : line.values) {
            // Counts each value plus its separating comma; the last comma is taken off below. The
            // values "1", "2", "3" give 6 − 1 = 5, well within the 255 an inline list may hold.
            total += value.size() + 1;
            // An empty value, a comma, a quote, or a character PlainXmlText would change rules out
            // the inline list, because the library writes it without escapes.
            if (value.isEmpty() || value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                PlainXmlText(value) != value.toUtf8())
                inline_ = false;
        }
        if (inline_ && total - 1 <= 255) {
            for (const QString& value : line.values)
                v.items.push_back(PlainXmlText(value));
        } else {
            // A column of the hidden values sheet.
            if (!values_) {
                // The hidden sheet is made on the first scale that needs it; since this runs while
                // the record sheet is being written, it comes after that sheet.
                values_ = w_.Sheet(kValuesSheet);
                worksheet_hide(values_);
            }
            // Each scale that needs one gets the next free column, from column 0 to the right.
            const int col = column_++;
            for (int i = 0; i < line.values.size(); ++i) {
                const QString value = CellPieces(line.values[i]).first();
                // A value that is a whole number is stored as a number, otherwise as text; only
                // the first piece of a long value is kept.
                if (const std::optional<double> number = AsNumber(value))
                    Writer::Number(values_, i, col, *number, nullptr);
                else
                    Writer::Text(values_, i, col, value, nullptr);
            }
            char first[LXW_MAX_CELL_NAME_LENGTH];
            char last[LXW_MAX_CELL_NAME_LENGTH];
            // Absolute references such as $A$1:$A$3, so the range does not shift from cell to
            // cell.
            lxw_rowcol_to_cell_abs(first, 0, lxw_col_t(col), 1, 1);
            lxw_rowcol_to_cell_abs(last, lxw_row_t(line.values.size() - 1), lxw_col_t(col), 1, 1);
            // The sheet name is quoted because it is not made of plain letters.
            v.source = (QStringLiteral("='%1'!").arg(kValuesSheet) + QString::fromLatin1(first) + QLatin1Char(':') +
                        QString::fromLatin1(last))
                           .toUtf8();
        }
        known_.insert(line.values, v);
        return v;
    }

private:
    Writer& w_;
    lxw_worksheet* values_ = nullptr;
    int column_ = 0;
    QMap<QStringList, Validation> known_;  // by the scale's values
};

// Columns of the class record, from the right: the student's number and
// name, one column per indicator, the total.
void WriteRecordSheet(Writer& w, const Formats& f, const MeasurementTool& tool, Validations& validations)
{
    lxw_worksheet* sheet = w.Sheet(RecordSheetName());
    QVector<const ToolLine*> indicators;
    QVector<QString> standards;  // each indicator's standard
    QString standard;
    for (const ToolLine& line : tool.lines) {
        // Each indicator takes the text of the last standard before it, or the empty text when
        // none came before.
        if (line.kind == ToolLine::Standard)
            standard = line.text;
        if (line.kind == ToolLine::Indicator) {
            indicators << &line;
            standards << standard;
        }
    }
    // The widest a sheet is: the columns past it are left out, and the sheet
    // says so.
    const int room = LXW_COL_MAX - 3;
    const bool cut = indicators.size() > room;
    if (cut) {
        indicators.resize(room);
        standards.resize(room);
    }
    // Indicators start at column 2 and the total follows them: with 5 indicators they fill columns
    // 2 to 6 and the total is in column 7.
    const int first = 2;
    const int total = first + int(indicators.size());
    const double indicatorWidth = 9;

    Writer::Width(sheet, 0, 0, kNumberWidth - 1);
    Writer::Width(sheet, 1, 1, kNameWidth);
    if (!indicators.isEmpty())
        Writer::Width(sheet, first, total - 1, indicatorWidth);
    Writer::Width(sheet, total, total, 10);

    // The unit's name over the table (the start of a very long one; the
    // whole name is on the rating table).
    auto shortened = [](const QString& text, int room = kCellTextLimit) {
        // A text longer than room becomes its first room − 1 characters and an ellipsis, so
        // exactly room characters.
        return text.size() > room ? text.left(room - 1) + QChar(0x2026) : text;
    };
    QString title = QStringLiteral(" - ") + RecordSheetName();
    if (cut)
        title += QStringLiteral(" (يضم هذا السجل أول %1 مؤشرا فقط، وهو أقصى ما تتسع له ورقة الجدول)")
                     .arg(indicators.size());
    // The name is shortened by the length of the suffix, so the name and the suffix together fit
    // one cell.
    Writer::Across(sheet, 0, 0, total, shortened(tool.unitName, kCellTextLimit - int(title.size())) + title, f.title);
    Writer::Height(sheet, 0, 26);

    // Three heading rows: the standard over its indicators, the indicator's
    // number, its text.
    const int standardRow = 1, numberRow = 2, textRow = 3, firstStudent = 4;
    // The number, name and total columns each span the three heading rows as one merged cell.
    for (int r = standardRow; r <= textRow; ++r) {
        Writer::Blank(sheet, r, 0, f.columnHeading);
        Writer::Blank(sheet, r, 1, f.columnHeading);
        Writer::Blank(sheet, r, total, f.columnHeading);
    }
    Check(worksheet_merge_range(sheet, standardRow, 0, textRow, 0, "م", f.columnHeading));
    Check(worksheet_merge_range(sheet, standardRow, 1, textRow, 1, "اسم الطالب", f.columnHeading));
    Check(worksheet_merge_range(sheet, standardRow, lxw_col_t(total), textRow, lxw_col_t(total), "المجموع",
                                f.columnHeading));
    double textHeight = 30;
    double standardHeight = 30;
    for (int i = 0; i < indicators.size();) {
        int j = i;
        // Runs of neighbouring indicators with the same standard share one merged cell: the
        // standards A, A, B give columns 2–3 for A and column 4 for B.
        while (j + 1 < indicators.size() && standards[j + 1] == standards[i])
            ++j;
        Writer::Across(sheet, standardRow, first + i, first + j, shortened(standards[i]), f.standard);
        // The height comes from the full standard over the run's combined width, not from its
        // shortened text.
        standardHeight = std::max(standardHeight, WrappedHeight(standards[i], (j - i + 1) * indicatorWidth, 15));
        i = j + 1;
    }
    for (int i = 0; i < indicators.size(); ++i) {
        const ToolLine& line = *indicators[i];
        if (line.number)
            Writer::Number(sheet, numberRow, first + i, *line.number, f.columnHeading);
        else
            Writer::Blank(sheet, numberRow, first + i, f.columnHeading);
        Writer::Text(sheet, textRow, first + i, shortened(line.text), f.smallText);
        textHeight = std::max(textHeight, WrappedHeight(line.text, indicatorWidth, 12));
    }
    // The two wrapped heading rows are capped at 120 and 160 points.
    Writer::Height(sheet, standardRow, std::min(standardHeight, 120.0));
    Writer::Height(sheet, textRow, std::min(textHeight, 160.0));

    const int lastStudent = firstStudent + kStudents - 1;
    char from[LXW_MAX_CELL_NAME_LENGTH];
    char to[LXW_MAX_CELL_NAME_LENGTH];
    for (int s = 0; s < kStudents; ++s) {
        const int row = firstStudent + s;
        Writer::Number(sheet, row, 0, s + 1, f.number);
        Writer::Blank(sheet, row, 1, f.text);
        for (int i = 0; i < indicators.size(); ++i)
            Writer::Blank(sheet, row, first + i, f.tick);
        // With no indicators there is nothing to add up, and the total cell is left blank.
        if (indicators.isEmpty()) {
            Writer::Blank(sheet, row, total, f.tick);
            continue;
        }
        // For sheet row 4 with 5 indicators this gives =SUM(C5:G5) in column H.
        lxw_rowcol_to_cell(from, lxw_row_t(row), lxw_col_t(first));
        lxw_rowcol_to_cell(to, lxw_row_t(row), lxw_col_t(total - 1));
        const QByteArray formula = QByteArray("=SUM(") + from + ':' + to + ')';
        Check(worksheet_write_formula(sheet, lxw_row_t(row), lxw_col_t(total), formula.constData(), f.tick));
    }

    for (int i = 0; i < indicators.size(); ++i) {
        const std::optional<Validation> v = validations.For(*indicators[i]);
        if (!v)
            continue;
        lxw_data_validation rule{};
        // The null-terminated list points into v, which lives until the end of this iteration,
        // after the rule has been added.
        std::vector<char*> items;
        if (v->source.isEmpty()) {
            for (const QByteArray& item : v->items)
                items.push_back(const_cast<char*>(item.constData()));
            items.push_back(nullptr);
            rule.validate = LXW_VALIDATION_TYPE_LIST;
            rule.value_list = items.data();
        } else {
            rule.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
            rule.value_formula = const_cast<char*>(v->source.constData());
        }
        // The stop type rejects a typed value that is not in the list and shows this title and
        // message.
        rule.error_type = LXW_VALIDATION_ERROR_TYPE_STOP;
        rule.error_title = const_cast<char*>("قيمة غير مقبولة");
        rule.error_message = const_cast<char*>("اختر قيمة من قيم تدريج هذا المؤشر");
        // The rule covers the thirty student rows, sheet rows 4 to 33, of this indicator's column.
        Check(worksheet_data_validation_range(sheet, firstStudent, lxw_col_t(first + i), lxw_row_t(lastStudent),
                                              lxw_col_t(first + i), &rule));
    }

    // The headings and the number and name columns repeat on every printed page.
    Check(worksheet_repeat_rows(sheet, standardRow, textRow));
    Check(worksheet_repeat_columns(sheet, 0, 1));
    worksheet_set_landscape(sheet);
    worksheet_set_margins(sheet, 0.4, 0.4, 0.6, 0.7);
    // A class of a few indicators prints on one page; a wider one keeps a
    // readable size over several.
    if (indicators.size() <= 20)
        worksheet_fit_to_pages(sheet, 1, 1);
    Check(worksheet_set_footer(sheet, "&C&P / &N"));
    // The panes freeze below the headings and beside the name column, so both stay in view while
    // scrolling.
    worksheet_freeze_panes(sheet, lxw_row_t(firstStudent), 2);
}

}  // namespace

QByteArray WorkbookBytes(const MeasurementTool& tool)
{
    // The library writes to a file: one in a folder of this run's own,
    // read back whole and removed with the folder.
    QTemporaryDir scratch;
    // Creates a fresh temporary folder; when none can be made, the error carries the system's
    // text.
    if (!scratch.isValid())
        throw StoreError(QStringLiteral("تعذر إنشاء مجلد مؤقت لملف الجدول: ") + scratch.errorString());
    const QString path = scratch.filePath(QStringLiteral("Standards.xlsx"));
    {
        Writer w(path, scratch.path());
        lxw_doc_properties properties{};
        // The title property is cut to 255 characters and stripped of what XML cannot hold,
        // because the library writes it raw.
        const QByteArray title = PlainXmlText(tool.unitName.left(255));
        properties.title = const_cast<char*>(title.constData());
        workbook_set_properties(w.book(), &properties);
        // Formats are made before any sheet, and the rating sheet is added before the record
        // sheet, which sets the order of the sheets.
        const Formats f = MakeFormats(w);
        WriteRatingSheet(w, f, tool);
        Validations validations(w);
        WriteRecordSheet(w, f, tool, validations);
        // A failing close throws here; the temporary folder is then removed, and no bytes are
        // returned.
        w.Close();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("تعذر قراءة ملف الجدول المؤقت: ") + file.errorString());
    // The bytes are read before returning, since the folder and its file are removed when scratch
    // goes out of scope.
    return file.readAll();
}
