#pragma once

#include "kit/PictureWindow.h"
#include "windows/report/UnitReport.h"

class BloomCoverageChart;
class QComboBox;
class QPlainTextEdit;

// Shows a unit's outline and copies it to the clipboard. The teacher picks
// a unit from the stored ones, may edit the outline, and copies it whole to
// paste it into a unit plan.
class SelectedStandards : public PictureWindow {
    Q_OBJECT
public:
    explicit SelectedStandards(QWidget* parent = nullptr);
    static PictureLayout Layout();

    QComboBox* UnitName = nullptr;
    QPlainTextEdit* Standards = nullptr;
    // How the shown unit's indicators spread over the levels of Bloom's
    // taxonomy, in the free column under the outline's caption.
    BloomCoverageChart* Coverage = nullptr;

protected:
    void formActivate() override;
    void image1Click(int i) override;

private:
    void unitNameClick();
    void copyToClipboard();
    void printPreview();

    // The list entry whose outline Standards shows, untouched since; -1 when
    // none.
    int shownIndex_ = -1;
    // The unit whose outline was shown last, and its rows.
    QString shownUnit_;
    QVector<UnitStandRow> shownRows_;
};
