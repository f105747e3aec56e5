#include "windows/report/PrintedTool.h"

#include "kit/Appearance.h"
#include "store/StoreError.h"
#include "windows/report/MeasurementTool.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace {

const QColor kInk(0x1d, 0x3b, 0x40);
const QColor kGrid(0x6b, 0x7b, 0x7e);

// A text's line breaks (CR LF, LF, CR, paragraph separators) as the line
// separators a text layout breaks at; each line starts and ends with a
// right-to-left mark. The marks keep a full stop or a bracket at a line's end
// on the left even where the text is laid out again left to right, as the
// print preview does when it shows a page.
QString LinesOf(QString text)
{
    const QChar mark(0x200f);
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    for (const QChar c : {QChar('\n'), QChar('\r'), QChar(QChar::ParagraphSeparator)})
        text.replace(c, QChar::LineSeparator);
    text.replace(QChar::LineSeparator, QString(mark) + QChar::LineSeparator + mark);
    return mark + text + mark;
}

// A text laid out right to left in a box of a given width.
class Block {
public:
    Block() = default;
    Block(const QString& text, const QFont& font, QPaintDevice* device, qreal width,
          Qt::Alignment align = Qt::AlignRight)
        : layout_(std::make_unique<QTextLayout>(LinesOf(text), font, device))
    {
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(align | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
        layout_->setCacheEnabled(true);
        layout_->beginLayout();
        qreal y = 0;
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            line.setLineWidth(std::max<qreal>(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout_->endLayout();
        height_ = y;
    }
    qreal height() const { return height_; }
    qreal naturalWidth() const { return layout_ && layout_->lineCount() ? layout_->lineAt(0).naturalTextWidth() : 0; }
    int lineCount() const { return layout_ ? layout_->lineCount() : 0; }
    qreal lineTop(int i) const { return layout_->lineAt(i).y(); }
    qreal lineBottom(int i) const { return layout_->lineAt(i).y() + layout_->lineAt(i).height(); }
    // Draws the lines [first, last) with the first one's top at top.
    void draw(QPainter& p, const QPointF& topLeft, int first = 0, int last = -1) const
    {
        if (!layout_)
            return;
        if (last < 0)
            last = layout_->lineCount();
        const qreal shift = first < last ? lineTop(first) : 0;
        for (int i = first; i < last; ++i)
            layout_->lineAt(i).draw(&p, topLeft - QPointF(0, shift));
    }

private:
    std::unique_ptr<QTextLayout> layout_;
    qreal height_ = 0;
};

// A row's cells laid out. Rows are laid out when they are measured and kept
// for painting up to a budget of characters; past it a row is laid out again
// when it is painted, so that a unit of thousands of long texts never holds
// all their layouts at once.
struct Cells {
    Block number;
    Block text;                 // the heading's or indicator's text
    std::vector<Block> grades;  // grade names (scale heading)
};

// One row of the table: its line, its height.
struct Row {
    const ToolLine* line = nullptr;
    ToolLine::Kind kind = ToolLine::Indicator;
    int ticks = 0;        // boxes to tick (indicator)
    qreal height = 0;
    bool oneLine = true;  // its text is a single line
    int header = -1;      // the grade heading above an indicator
    std::shared_ptr<const Cells> kept;  // its cells, when kept
};

// How many characters of laid-out text are kept between measuring and
// painting (about 40 bytes each).
const qsizetype kKeptCharacters = 1000000;

class Painter {
public:
    Painter(QPagedPaintDevice* device, const MeasurementTool& tool) : device_(device), tool_(tool) {}

    void Run()
    {
        QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
        device_->setPageLayout(page);
        QPainter painter;
        if (!painter.begin(device_))
            throw StoreError(QStringLiteral("تعذر بدء رسم الصفحات"));
        painter.setLayoutDirection(Qt::RightToLeft);
        p_ = &painter;
        dpi_ = device_->logicalDpiY();
        width_ = device_->width();
        bottom_ = device_->height() - mm(10);  // room for the page number
        Prepare();
        Paginate(false);
        pages_ = page_;
        Paginate(true);
        painter.end();
    }

private:
    qreal mm(qreal millimetres) const { return millimetres * dpi_ / 25.4; }

    void Prepare()
    {
        const qreal pad = mm(1.5);
        gradeColumns_ = std::max(1, tool_.gradeColumns);
        numberWidth_ = mm(10);
        gradeWidth_ = std::min(mm(17), mm(80) / gradeColumns_);
        textWidth_ = width_ - numberWidth_ - gradeColumns_ * gradeWidth_;

        title_ = Block(tool_.unitName, TitleFont(17), device_, width_, Qt::AlignHCenter);
        // The teacher, the class and the date: each a label with a dotted
        // line to write on, the teacher's field the widest.
        const qreal shares[] = {0.45, 0.25, 0.30};
        const QString labels[] = {QStringLiteral("المعلم:"), QStringLiteral("الصف:"), QStringLiteral("التاريخ:")};
        qreal right = width_;
        for (int i = 0; i < 3; ++i) {
            const qreal width = width_ * shares[i];
            fields_.push_back({Block(labels[i], ArabicFont(11), device_, width), right - width, width});
            right -= width;
        }
        int header = -1;
        qsizetype kept = kKeptCharacters;
        for (const ToolLine& line : tool_.lines) {
            Row row;
            row.line = &line;
            row.kind = line.kind;
            auto made = std::make_shared<const Cells>(MakeCells(line));
            const Cells& cells = *made;
            row.oneLine = cells.text.lineCount() <= 1;
            const qsizetype size = line.text.size() + line.grades.join(QString()).size() + 8;
            if (size <= kept) {
                row.kept = made;
                kept -= size;
            }
            switch (line.kind) {
            case ToolLine::Subject:
            case ToolLine::Domain:
            case ToolLine::Standard:
                row.height = cells.text.height() + 2 * pad;
                break;
            case ToolLine::ScaleHeader:
                row.height = std::max(cells.number.height(), cells.text.height());
                for (const Block& grade : cells.grades)
                    row.height = std::max(row.height, grade.height());
                row.height += 2 * pad;
                header = int(rows_.size());
                break;
            case ToolLine::Indicator:
                row.ticks = std::max<int>(1, line.grades.size());
                row.height = std::max(mm(8), std::max(cells.number.height(), cells.text.height()) + 2 * pad);
                row.header = header;
                break;
            }
            rows_.push_back(row);
        }
    }

    Cells MakeCells(const ToolLine& line) const
    {
        const qreal pad = mm(1.5);
        const QFont body = ArabicFont(10.5);
        const QFont small = ArabicFont(8.5, true);
        Cells cells;
        switch (line.kind) {
        case ToolLine::Subject:
        case ToolLine::Domain:
        case ToolLine::Standard: {
            const qreal size = line.kind == ToolLine::Subject ? 13 : line.kind == ToolLine::Domain ? 12 : 11;
            cells.text = Block(line.text, ArabicFont(size, true), device_, width_ - 2 * pad);
            break;
        }
        case ToolLine::ScaleHeader: {
            cells.number = Block(QStringLiteral("م"), small, device_, numberWidth_ - 2 * pad, Qt::AlignHCenter);
            const QString caption = line.text.isEmpty() ? QStringLiteral("المؤشر")
                                                        : QStringLiteral("المؤشر - التدريج: %1").arg(line.text);
            cells.text = Block(caption, small, device_, textWidth_ - 2 * pad);
            for (const QString& grade : line.grades)
                cells.grades.emplace_back(grade, small, device_, gradeWidth_ - 2 * pad, Qt::AlignHCenter);
            break;
        }
        case ToolLine::Indicator:
            cells.number = Block(line.number ? QString::number(*line.number) : QString(), body, device_,
                                 numberWidth_ - 2 * pad, Qt::AlignHCenter);
            cells.text = Block(line.text, body, device_, textWidth_ - 2 * pad);
            break;
        }
        return cells;
    }

    void NewPage(bool paint)
    {
        if (paint) {
            Footer();
            device_->newPage();
        }
        ++page_;
        y_ = 0;
    }

    void Footer()
    {
        p_->save();
        p_->setPen(kInk);
        p_->setFont(ArabicFont(9));
        const QRectF foot(0, device_->height() - mm(7), width_, mm(7));
        p_->drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("\u200fصفحة %1 من %2\u200f").arg(page_).arg(pages_));
        p_->restore();
    }

    void Paginate(bool paint)
    {
        page_ = 1;
        y_ = 0;
        if (paint)
            title_.draw(*p_, QPointF(0, 0));
        y_ += title_.height() + mm(3);
        qreal fieldsHeight = 0;
        for (const Field& field : fields_) {
            fieldsHeight = std::max(fieldsHeight, field.label.height());
            if (!paint)
                continue;
            field.label.draw(*p_, QPointF(field.left, y_));
            QPen dots(kInk, mm(0.3), Qt::DotLine);
            p_->save();
            p_->setPen(dots);
            const qreal baseline = y_ + field.label.height() - mm(1.2);
            p_->drawLine(QPointF(field.left + mm(3), baseline),
                         QPointF(field.left + field.width - field.label.naturalWidth() - mm(2), baseline));
            p_->restore();
        }
        y_ += fieldsHeight + mm(5);

        if (rows_.empty() && paint) {
            p_->setFont(ArabicFont(11));
            p_->drawText(QRectF(0, y_, width_, mm(10)), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                         QStringLiteral("لا توجد مؤشرات مخزنة لهذه الوحدة"));
        }
        for (size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            // A heading keeps the headings under it and the first
            // indicator after them on its page.
            qreal needed = row.height;
            if (row.kind != ToolLine::Indicator) {
                size_t next = i + 1;
                while (next < rows_.size() && rows_[next].kind != ToolLine::Indicator)
                    needed += rows_[next++].height;
                if (next < rows_.size())
                    needed += std::min(rows_[next].height, bottom_ / 2);
            }
            if (y_ > 0 && y_ + needed > bottom_) {
                NewPage(paint);
                // The indicators of a scale go on under its grade names.
                if (row.kind == ToolLine::Indicator && row.header >= 0) {
                    DrawRow(rows_[size_t(row.header)], paint);
                }
            }
            DrawRow(row, paint);
        }
        if (paint)
            Footer();
    }

    // Draws a row at y_ (splitting its text over pages only when it is
    // taller than a page) and moves y_ below it.
    void DrawRow(const Row& row, bool paint)
    {
        const qreal pad = mm(1.5);
        if (y_ + row.height <= bottom_ || row.oneLine) {
            if (paint && row.kept)
                PaintRow(row, *row.kept, y_, row.height, 0, -1);
            else if (paint)
                PaintRow(row, MakeCells(*row.line), y_, row.height, 0, -1);
            y_ += row.height;
            return;
        }
        // Taller than the room left on a fresh page: its lines continue on
        // the next pages.
        const std::shared_ptr<const Cells> cells =
            row.kept ? row.kept : std::make_shared<const Cells>(MakeCells(*row.line));
        const Block& text = cells->text;
        int first = 0;
        while (first < text.lineCount()) {
            int last = first;
            while (last < text.lineCount() && y_ + (text.lineBottom(last) - text.lineTop(first)) + 2 * pad <= bottom_)
                ++last;
            if (last == first) {
                if (y_ > 0) {
                    NewPage(paint);
                    continue;
                }
                last = first + 1;  // a line taller than a page: drawn as it is
            }
            const qreal height = text.lineBottom(last - 1) - text.lineTop(first) + 2 * pad;
            if (paint)
                PaintRow(row, *cells, y_, height, first, last);
            y_ += height;
            first = last;
            if (first < text.lineCount())
                NewPage(paint);
        }
    }

    // x of a column's left edge, counted from the right: the number, the
    // text, then the grades.
    qreal Right(int column) const
    {
        if (column == 0)
            return width_;
        if (column == 1)
            return width_ - numberWidth_;
        return width_ - numberWidth_ - textWidth_ - (column - 2) * gradeWidth_;
    }

    void PaintRow(const Row& row, const Cells& cells, qreal top, qreal height, int first, int last)
    {
        QPainter& p = *p_;
        const qreal pad = mm(1.5);
        p.save();
        QPen grid(kGrid);
        grid.setWidthF(mm(0.25));
        p.setPen(grid);
        switch (row.kind) {
        case ToolLine::Subject:
        case ToolLine::Domain:
        case ToolLine::Standard: {
            const QColor fill = row.kind == ToolLine::Subject  ? QColor(0x1f, 0x5f, 0x66)
                                : row.kind == ToolLine::Domain ? QColor(0xbf, 0xd9, 0xda)
                                                               : QColor(0xf2, 0xeb, 0xd9);
            const QRectF whole(0, top, width_, height);
            p.fillRect(whole, fill);
            p.drawRect(whole);
            p.setPen(row.kind == ToolLine::Subject ? Qt::white : kInk);
            cells.text.draw(p, QPointF(pad, top + pad), first, last);
            break;
        }
        case ToolLine::ScaleHeader:
        case ToolLine::Indicator: {
            const bool header = row.kind == ToolLine::ScaleHeader;
            const int boxes = header ? std::max<int>(1, int(cells.grades.size())) : row.ticks;
            const QRectF number(Right(1), top, numberWidth_, height);
            const QRectF text(Right(2), top, textWidth_, height);
            const QRectF shaded(Right(3 + boxes - 1), top, width_ - Right(3 + boxes - 1), height);
            if (header)
                p.fillRect(shaded, QColor(0xf7, 0xf3, 0xe8));
            p.drawRect(number);
            p.drawRect(text);
            for (int g = 0; g < boxes; ++g)
                p.drawRect(QRectF(Right(3 + g), top, gradeWidth_, height));
            p.setPen(kInk);
            if (first == 0)
                cells.number.draw(p, QPointF(number.left() + pad, top + pad));
            cells.text.draw(p, QPointF(text.left() + pad, top + pad), first, last);
            for (size_t g = 0; g < cells.grades.size(); ++g)
                cells.grades[g].draw(p, QPointF(Right(3 + int(g)) + pad, top + pad));
            break;
        }
        }
        p.restore();
    }

    QPagedPaintDevice* device_;
    const MeasurementTool& tool_;
    QPainter* p_ = nullptr;
    qreal dpi_ = 72;
    qreal width_ = 0;
    qreal bottom_ = 0;
    int gradeColumns_ = 1;
    qreal numberWidth_ = 0, textWidth_ = 0, gradeWidth_ = 0;
    Block title_;
    struct Field {
        Block label;
        qreal left;
        qreal width;
    };
    std::vector<Field> fields_;
    std::vector<Row> rows_;
    int page_ = 1;
    int pages_ = 1;
    qreal y_ = 0;
};

}  // namespace

void PaintMeasurementTool(QPagedPaintDevice* device, const MeasurementTool& tool)
{
    Painter(device, tool).Run();
}

QByteArray PdfBytes(const MeasurementTool& tool)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(tool.unitName);
        writer.setCreator(QStringLiteral("ميزان"));
        PaintMeasurementTool(&writer, tool);
    }
    if (bytes.isEmpty())
        throw StoreError(QStringLiteral("تعذر إنشاء ملف PDF"));
    return bytes;
}
