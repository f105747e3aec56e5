#include "kit/EntryLists.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QTextOption>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

// Paints one-line entries from texts shaped once: the list repaints all its
// entries on screen after each change, and shaping an Arabic sentence again
// for every repaint would cost more than the change itself.
class LineEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem entry = option;
        initStyleOption(&entry, index);
        const QWidget* widget = entry.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &entry, widget);
        const QString text = entry.text;
        // The panel, the selection and the focus frame as the style draws
        // them; the text from the shaped copy.
        entry.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, widget);
        if (text.isEmpty())
            return;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect lineArea = textArea.adjusted(margin, 0, -margin, 0);
        const QStaticText& shaped = Shaped(text, entry, lineArea.width());
        const QSizeF size = shaped.size();
        const QPalette::ColorGroup group = !(entry.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (entry.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        painter->save();
        painter->setFont(entry.font);
        painter->setPen(entry.palette.color(
            group, entry.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setClipRect(lineArea);
        const Qt::Alignment align = QStyle::visualAlignment(entry.direction, entry.displayAlignment);
        qreal x = lineArea.left();
        if (align & Qt::AlignRight)
            x = lineArea.right() + 1 - size.width();
        else if (align & Qt::AlignHCenter)
            x = lineArea.left() + (lineArea.width() - size.width()) / 2;
        const qreal y = lineArea.top() + (lineArea.height() - size.height()) / 2;
        painter->drawStaticText(QPointF(x, y), shaped);
        painter->restore();
    }

private:
    // The text cut to the width as the style cuts it, shaped once and kept
    // (a few thousand entries at most: the cache starts afresh beyond that).
    const QStaticText& Shaped(const QString& text, const QStyleOptionViewItem& entry, int width) const
    {
        auto found = shaped_.find(text);
        if (found != shaped_.end() && found->width == width && found->font == entry.font &&
            found->direction == entry.direction)
            return found->text;
        if (shaped_.size() > 4096)
            shaped_.clear();
        const QString shown = QFontMetrics(entry.font).elidedText(text, entry.textElideMode, width);
        Line line{QStaticText(shown), width, entry.font, entry.direction};
        line.text.setTextFormat(Qt::PlainText);
        QTextOption option;
        option.setTextDirection(entry.direction);
        option.setWrapMode(QTextOption::NoWrap);
        line.text.setTextOption(option);
        line.text.prepare(QTransform(), entry.font);
        return shaped_.insert(text, line)->text;
    }

    struct Line {
        QStaticText text;
        int width;
        QFont font;
        Qt::LayoutDirection direction;
    };
    mutable QHash<QString, Line> shaped_;
};

}  // namespace

LineList::LineList(QWidget* parent) : QListWidget(parent)
{
    // Laid out from the size of one entry: adding, changing or removing an
    // entry measures none of the others.
    setUniformItemSizes(true);
    setItemDelegate(new LineEntryDelegate(this));
}

bool LineList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const QListWidgetItem* entry = itemAt(help->pos()); entry && !entry->text().isEmpty())
            QToolTip::showText(help->globalPos(), entry->text(), viewport(), visualItemRect(entry));
        else
            QToolTip::hideText();
        return true;
    }
    return QListWidget::viewportEvent(event);
}

class WrappedEntryDelegate : public QStyledItemDelegate {
public:
    explicit WrappedEntryDelegate(WrappedList* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(list_->TextAreaWidth(), list_->EntryHeight(option, index));
    }

    // The height the style gives the entry: its text shaped and broken into
    // lines at the list's width.
    int Measure(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem atWidth(option);
        atWidth.rect.setWidth(list_->TextAreaWidth());
        return QStyledItemDelegate::sizeHint(atWidth, index).height();
    }

private:
    WrappedList* list_;
};

namespace {

// A sentence of the catalogue's kind, for the width of an average character.
const char16_t* const kSample = u"أن يستنتج الطالب العلاقات بين الظواهر المختلفة من خلال أنشطة تعاونية متنوعة";

}  // namespace

WrappedList::WrappedList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new WrappedEntryDelegate(this));
    // The scroll bar counts entries: the first entry shown is the one the
    // bar stands at, so the entries to measure are known before a layout.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QAbstractItemModel* entries = model();
    connect(entries, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (first <= int(heights_.size()))
            heights_.insert(heights_.begin() + first, size_t(last - first + 1), 0);
        else
            heights_.assign(size_t(count()), 0);
    });
    connect(entries, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (last < int(heights_.size()))
            heights_.erase(heights_.begin() + first, heights_.begin() + last + 1);
        else
            heights_.assign(size_t(count()), 0);
    });
    connect(entries, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    Forget(topLeft.row(), bottomRight.row());
            });
    const auto forgetAll = [this] { heights_.assign(size_t(count()), 0); };
    connect(entries, &QAbstractItemModel::modelReset, this, forgetAll);
    connect(entries, &QAbstractItemModel::layoutChanged, this, forgetAll);
    connect(entries, &QAbstractItemModel::rowsMoved, this, forgetAll);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &WrappedList::LayOutAfterScroll);
}

void WrappedList::Forget(int first, int last)
{
    for (int row = std::max(first, 0); row <= last && row < int(heights_.size()); ++row)
        heights_[size_t(row)] = 0;
}

int WrappedList::FirstShownRow() const
{
    return std::clamp(verticalScrollBar()->value(), 0, std::max(count() - 1, 0));
}

bool WrappedList::ShownEntriesMeasured() const
{
    const int enough = 2 * viewport()->height();
    int filled = 0;
    for (int row = FirstShownRow(); row < count() && filled < enough; ++row) {
        if (row >= int(heights_.size()) || heights_[size_t(row)] == 0)
            return false;
        filled += heights_[size_t(row)];
    }
    return true;
}

void WrappedList::doItemsLayout()
{
    if (laying_) {
        QListWidget::doItemsLayout();
        return;
    }
    // A layout can move the first entry shown (the list got shorter, the
    // bar's range shrank): then the entries now on screen are measured and
    // the list laid out once more.
    for (int pass = 0; pass < 3; ++pass) {
        laying_ = true;
        firstShown_ = FirstShownRow();
        shownHeight_ = 0;
        QListWidget::doItemsLayout();
        laying_ = false;
        if (ShownEntriesMeasured())
            break;
    }
}

void WrappedList::LayOutAfterScroll()
{
    if (laying_ || ShownEntriesMeasured())
        return;
    doItemsLayout();
    viewport()->update();
}

int WrappedList::EntryHeight(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const int row = index.row();
    const int width = TextAreaWidth();
    if (width != width_) {
        // Lines break elsewhere at another width: every height is measured anew.
        width_ = width;
        std::fill(heights_.begin(), heights_.end(), 0);
        lineEntryHeight_ = 0;
    }
    if (heights_.size() != size_t(count()))
        heights_.resize(size_t(count()), 0);

    const bool onScreen = !laying_ || (row >= firstShown_ && shownHeight_ < 2 * viewport()->height());
    int height = row < int(heights_.size()) ? heights_[size_t(row)] : 0;
    if (height == 0 && onScreen) {
        height = static_cast<WrappedEntryDelegate*>(itemDelegate())->Measure(option, index);
        ++measured_;
        if (row < int(heights_.size()))
            heights_[size_t(row)] = std::max(height, 1);
    }
    if (height == 0) {
        // Reckoned from the text's length: lines of the list's width, each
        // as high as a line of the font, around them the margins a one-line
        // entry has.
        if (lineEntryHeight_ == 0) {
            const QFontMetricsF metrics(option.font);
            lineSpacing_ = qCeil(metrics.lineSpacing());
            lineEntryHeight_ = qCeil(metrics.height()) + 2;
            const QString sample = QString::fromUtf16(kSample);
            charWidth_ = metrics.horizontalAdvance(sample) / sample.size();
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        const qreal textWidth = std::max(width - 8, 1);
        const int lines = std::max(1, int(std::ceil(text.size() * charWidth_ / textWidth)));
        height = lineEntryHeight_ + (lines - 1) * lineSpacing_;
    }
    if (laying_ && row >= firstShown_)
        shownHeight_ += height + spacing();
    return height;
}
