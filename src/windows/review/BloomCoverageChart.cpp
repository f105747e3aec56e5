#include "windows/review/BloomCoverageChart.h"

#include "kit/Appearance.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

const int kHeading = 34;     // the heading's band
const int kRowHeight = 30;   // one level, while all fit
const int kNameWidth = 64;   // the level's name, at the right
const int kCountWidth = 30;  // room for the count beyond the longest bar
const int kMargin = 6;

QString Heading()
{
    return QStringLiteral("تغطية مستويات بلوم");
}

QString WithoutVerbCaption()
{
    return QStringLiteral("بلا فعل");
}

}  // namespace

BloomCoverageChart::BloomCoverageChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BloomCoverage"));
    setAccessibleName(Heading());
    // Reachable by the keyboard, so that a screen reader reads the counts.
    setFocusPolicy(Qt::TabFocus);
    Clear();
}

void BloomCoverageChart::SetCoverage(const Bloom::Coverage& coverage)
{
    coverage_ = coverage;
    shown_ = true;
    QStringList parts;
    for (int i = 0; i < coverage_.levels.size(); ++i)
        parts << QStringLiteral("%1: %2").arg(coverage_.levels.at(i)).arg(coverage_.counts.at(i));
    parts << QStringLiteral("%1: %2").arg(WithoutVerbCaption()).arg(coverage_.withoutVerb);
    setAccessibleDescription(parts.join(QStringLiteral("، ")));
    setToolTip(accessibleDescription());
    update();
}

void BloomCoverageChart::Clear()
{
    coverage_ = Bloom::Coverage();
    shown_ = false;
    setAccessibleDescription(QStringLiteral("لم تختر وحدة بعد"));
    setToolTip(QString());
    update();
}

int BloomCoverageChart::RowCount() const
{
    return shown_ ? int(coverage_.levels.size()) + 1 : 0;
}

int BloomCoverageChart::CountOf(int row) const
{
    return row < coverage_.counts.size() ? coverage_.counts.at(row) : coverage_.withoutVerb;
}

// The rows stand under the heading; the row of the indicators with no verb
// stands a little apart from the levels.
QRect BloomCoverageChart::RowRect(int row) const
{
    const int gap = row >= coverage_.levels.size() ? 8 : 0;
    // A long table of levels shares the height out.
    const int height = std::clamp((this->height() - kHeading - 8) / std::max(1, RowCount()), 16, kRowHeight);
    return QRect(0, kHeading + row * height + gap, width(), height);
}

// The bars start at the right, beside the level's name, and grow to the left.
QRect BloomCoverageChart::BarArea(int row) const
{
    const QRect r = RowRect(row);
    const int inset = r.height() / 4;
    return QRect(kMargin + kCountWidth, r.top() + inset, width() - 2 * kMargin - kNameWidth - kCountWidth - 4,
                 r.height() - 2 * inset);
}

QRect BloomCoverageChart::BarRect(int row) const
{
    if (row < 0 || row >= RowCount())
        return QRect();
    int most = coverage_.withoutVerb;
    for (int count : coverage_.counts)
        most = std::max(most, count);
    const int count = CountOf(row);
    if (count <= 0 || most <= 0)
        return QRect();
    const QRect area = BarArea(row);
    const int length = std::max(4, int(qint64(area.width()) * count / most));
    return QRect(area.right() - length + 1, area.top(), length, area.height());
}

void BloomCoverageChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    if (hasFocus()) {
        p.setPen(QPen(Palette::Gold, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }

    // Texts are placed at absolute sides: the window reads from the right.
    const int right = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;

    p.setPen(Palette::Teal);
    p.setFont(ArabicFont(13, true));
    p.drawText(QRect(kMargin, 0, width() - 2 * kMargin, kHeading - 6), right, Heading());
    p.setPen(QPen(Palette::Gold, 2));
    p.drawLine(QPointF(width() - kMargin - 150, kHeading - 4), QPointF(width() - kMargin, kHeading - 4));

    if (!shown_) {
        p.setPen(Palette::Frame);
        p.setFont(ArabicFont(11));
        p.drawText(QRect(kMargin, kHeading + 4, width() - 2 * kMargin, kRowHeight), right,
                   QStringLiteral("اختر وحدة لترى مستويات مؤشراتها"));
        return;
    }

    for (int row = 0; row < RowCount(); ++row) {
        const bool apart = row >= coverage_.levels.size();
        const QRect r = RowRect(row);
        if (apart) {
            p.setPen(QPen(Palette::Frame, 1, Qt::DashLine));
            p.drawLine(QPointF(kMargin, r.top() - 4), QPointF(width() - kMargin, r.top() - 4));
        }
        // The level's name, at the right.
        p.setPen(apart ? Palette::Frame.darker(140) : Palette::Ink);
        p.setFont(ArabicFont(11, !apart));
        const QRect name(width() - kMargin - kNameWidth, r.top(), kNameWidth, r.height());
        const QString caption = apart ? WithoutVerbCaption() : coverage_.levels.at(row);
        p.drawText(name, right, p.fontMetrics().elidedText(caption, Qt::ElideLeft, kNameWidth));

        // A faint track, then the bar in the colours of the program's buttons.
        const QRect area = BarArea(row);
        QPainterPath track;
        track.addRoundedRect(QRectF(area), 4, 4);
        p.fillPath(track, Palette::PaperShade);
        const QRect bar = BarRect(row);
        if (!bar.isEmpty()) {
            QPainterPath path;
            path.addRoundedRect(QRectF(bar), 4, 4);
            QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
            if (apart) {
                fill.setColorAt(0, Palette::Gold.lighter(115));
                fill.setColorAt(1, Palette::Gold);
            } else {
                fill.setColorAt(0, Palette::TealLight);
                fill.setColorAt(1, Palette::Teal);
            }
            p.fillPath(path, fill);
        }
        // The count just beyond the bar's end, on the left.
        p.setPen(Palette::Ink);
        p.setFont(ArabicFont(11, true));
        const int end = bar.isEmpty() ? area.right() : bar.left();
        p.drawText(QRect(end - kCountWidth - 3, r.top(), kCountWidth, r.height()), right,
                   QString::number(CountOf(row)));
    }
}
