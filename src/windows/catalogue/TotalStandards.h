#pragma once

#include "kit/PictureWindow.h"

#include "store/CatalogueMatching.h"

#include <QPointer>
#include <QVector>

class QComboBox;
class QKeyEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The catalogue: the teacher narrows it by grade level, subject and domain
// down to one standard and its benchmarks, files a new benchmark under the
// chosen standard, opens the new-standard window, and places the chosen
// standard with its listed benchmarks into the unit being prepared.
//
// The lists form a cascade that is refreshed only by these events:
//   activation               fills GradeLevel
//   a grade level is chosen  clears the choices below it
//   Subject gets the focus   fills Subject
//   Domain gets the focus    fills Domain
//   a domain is chosen       fills Standards
//   a standard is chosen     fills BenchMarks
//
// Ctrl+F or the small search button opens a search over the whole catalogue
// in a panel laid over the lists; choosing a result chooses its grade level,
// subject, domain, standard (and benchmark) in the lists, just as the
// teacher would, and closes the panel.
class TotalStandards : public PictureWindow {
    Q_OBJECT
public:
    explicit TotalStandards(QWidget* parent = nullptr);
    static PictureLayout Layout();

    QComboBox* GradeLevel = nullptr;
    QComboBox* Subject = nullptr;
    QComboBox* Domain = nullptr;
    QListWidget* Standards = nullptr;
    QListWidget* BenchMarks = nullptr;
    QLineEdit* BenchMark = nullptr;

    QPushButton* SearchButton = nullptr;
    QFrame* SearchPanel = nullptr;
    QLineEdit* Search = nullptr;
    QListWidget* SearchResults = nullptr;
    QLabel* SearchCount = nullptr;
    QPushButton* SearchClose = nullptr;

    // The most results the search shows; the rest are counted.
    static const int kShownResults = 50;
    // How far the results are counted; past it the count says "at least".
    static const int kCountedResults = 1000;

    void OpenSearch();
    void CloseSearch();

protected:
    void formActivate() override;
    void image1Click(int i) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selected texts: the chosen entry of a drop-down list, the selected
    // entry of Standards, or the empty text when there is none.
    QString SelectedGrade() const;
    QString SelectedSubject() const;
    QString SelectedDomain() const;
    QString SelectedStandard() const;

    void FillGradeLevels();
    void FillSubjects();
    void FillDomains();
    void FillStandards();
    void FillBenchMarks();
    void ResetBelowGradeLevel();

    void AddBenchMark();
    void PlaceStandardIntoUnit();

    void BuildSearch();
    void RunSearch();
    void ChooseResult(int row);
    bool SearchKey(QObject* watched, QKeyEvent* event);

    QVector<CatalogueMatching::Hit> hits_;
    QPointer<QWidget> focusBeforeSearch_;
};
