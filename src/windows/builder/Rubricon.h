#pragma once

#include "kit/PicturePainter.h"
#include "kit/ProgramWindow.h"

#include <QImage>
#include "store/Rows.h"

class ChoiceBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The measurement-tool builder. The teacher chooses a unit and one of its
// standards, writes the standard's measurement indicators with their scales
// (BenchMark and Measures are parallel lists: entry i of Measures is the
// scale of entry i of BenchMark), and checks the standard's verb against the
// levels of Bloom's taxonomy in the left panel.
class Rubricon : public ProgramWindow {
    Q_OBJECT
public:
    explicit Rubricon(QWidget* parent = nullptr);

    // The painted background: the two panels and the captions of the fields.
    static PictureLayout Layout();

    ChoiceBox* UnitName = nullptr;
    ChoiceBox* Standard = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* Valuation = nullptr;
    ChoiceBox* Level = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* ArabicLevelNotes = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    ChoiceBox* Meas = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* Bench = nullptr;
    QPushButton* Command1 = nullptr;
    QListWidget* ArabicName = nullptr;
    QListWidget* Measures = nullptr;
    QListWidget* BenchMark = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;

    // True while an indicator is shown selected: "اضف" then updates it
    // instead of adding a new one.
    bool EditingIndicator = false;
    // The result of the query this window ran last.
    Sql::Rows WorkingRecordset;

protected:
    void formActivate() override;
    void paintEvent(QPaintEvent* event) override;
    // Escape presses "خروج".
    void escapePressed() override;

private:
    void formLoad();
    void unitNameClick();
    void standardClick();
    void indicatorSelectionChanged(QListWidget* list);
    void selectIndicator(int row, QListWidget* other);
    void command1Click();
    void command5Click();
    void command4Click();
    void levelClick();
    void arabicNameClick();

    // Stores a new indicator; returns the identity of its row.
    qint64 addIndicator(const QString& unit, qint64 standard, const QString& text, const QString& scale);
    void updateIndicator(const QString& unit, qint64 standard, const QString& text, const QString& scale);
    // Both lists without a selected entry, and no indicator being edited.
    void leaveIndicator();
    int selectedIndicator() const;
    void showLevelVerbs();
    // The check's result in Valuation, also for a screen reader.
    void showValuation(const QString& text);

    QImage backdrop_;
    // Set while the window itself changes the lists' selection, so that the
    // selection handlers do not run again for it.
    bool syncing_ = false;
};
