#pragma once

#include "store/Bloom.h"

#include <QWidget>

// A unit's Bloom coverage at a glance: one bar per level of the taxonomy, in
// the order of the levels, each as long as the share of the unit's
// indicators that ask for that level, drawn from the right; and apart from
// them the indicators with no verb of the table. The counts are also its
// accessible description, so that a screen reader reads them.
class BloomCoverageChart : public QWidget {
    Q_OBJECT
public:
    explicit BloomCoverageChart(QWidget* parent = nullptr);

    void SetCoverage(const Bloom::Coverage& coverage);
    // No unit shown: no bars.
    void Clear();
    const Bloom::Coverage& Shown() const { return coverage_; }
    bool HasUnit() const { return shown_; }

    // Where the bar of a row is drawn: rows 0 to levels-1 are the levels, the
    // row after them the indicators with no verb. Empty for a count of 0.
    QRect BarRect(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int RowCount() const;
    int CountOf(int row) const;
    QRect RowRect(int row) const;
    QRect BarArea(int row) const;

    Bloom::Coverage coverage_;
    bool shown_ = false;
};
