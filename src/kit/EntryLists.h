#pragma once

#include <QListWidget>
#include <vector>

// The two kinds of list the windows show. Both cost the time of the entries
// on screen, whatever the number of entries listed: laying a list out asks
// for the height of every entry, and measuring a wrapped Arabic sentence
// means shaping it, so neither list measures an entry it does not show.

// A list of one-line entries (the builder's indicators, scales and verbs):
// every entry is as high as the others, so the list is laid out from one of
// them. An entry too long for the list shows whole in its tooltip.
class LineList : public QListWidget {
    Q_OBJECT
public:
    explicit LineList(QWidget* parent = nullptr);

protected:
    bool viewportEvent(QEvent* event) override;
};

// A list of sentences wrapped over as many lines as they need (the
// catalogue's standards and benchmarks). Each entry's height is measured
// when the entry comes on screen, or a page before, and kept until its text
// or the list's width changes; the entries further off stand in with a
// height reckoned from their length. Scrolling measures the entries it
// brings on screen, and the list is laid out again from the kept heights,
// which takes no measuring.
class WrappedList : public QListWidget {
    Q_OBJECT
public:
    explicit WrappedList(QWidget* parent = nullptr);

    // How many entries have been measured since the list was made (for the
    // benchmark and the tests: it stays near the number on screen).
    int MeasuredCount() const { return measured_; }

    void doItemsLayout() override;

private:
    friend class WrappedEntryDelegate;

    // The width an entry's lines break at: the list's, less the space
    // around the entries.
    int TextAreaWidth() const { return viewport()->width() - 2 * spacing(); }
    // The height of an entry for a layout pass, measured or reckoned.
    int EntryHeight(const QStyleOptionViewItem& option, const QModelIndex& index);
    // True when every entry from the first shown one down to a page below
    // the list's bottom has its measured height.
    bool ShownEntriesMeasured() const;
    int FirstShownRow() const;
    void Forget(int first, int last);
    void LayOutAfterScroll();

    // Per entry: its measured height, or 0 when it has none.
    std::vector<int> heights_;
    // The text width the measured heights are for.
    int width_ = -1;
    // During a layout pass: the entries from firstShown_ on are measured
    // until their heights fill the list twice over.
    int firstShown_ = 0;
    int shownHeight_ = 0;
    bool laying_ = false;
    int measured_ = 0;
    // The height of a one-line entry and the width of an average character,
    // for the reckoned heights; taken at the first measure for a width.
    int lineEntryHeight_ = 0;
    int lineSpacing_ = 0;
    qreal charWidth_ = 0;
};
