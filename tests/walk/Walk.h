#pragma once

// The walk: the program started on a fresh copy of a starter database, one
// step after the other as a teacher would take them, and after each step
// every check of what it was meant to do.

#include "walk/Shrink.h"
#include "walk/Snapshot.h"
#include "walk/Steps.h"
#include "support/Fixtures.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <vector>

class MainScreen;


namespace walk {

// Qt's warnings while it lives fail the step they came in (see Driver.cpp).
struct WatchWarnings {
    WatchWarnings();
    ~WatchWarnings();
};

class Walk {
public:
    explicit Walk(bool crashLog);
    ~Walk();
    QString StepLogPath() const { return dir_.filePath(QStringLiteral("steps.log")); }
    Figures& Stats() { return figures_; }

    // A fresh program on a fresh copy of the starter database.
    void StartSession(const QString& header = {});

    // Runs the steps of one session from its start; the first failure, if any.
    std::optional<Failure> Replay(const std::vector<Step>& steps);

    // A step a teacher could take now.
    Step Generate(Random& random, quint32 salt);

    // The next step of a teacher who means to get something stored in the
    // window: fill what is still empty, then press the button that stores.
    // False when there is nothing in particular to do.
    bool Purpose(Step& s, Random& random) const;

    // Runs one step and checks everything after it.
    std::optional<Failure> Run(const Step& step);
    void NoteHostileStored();

private:
    QWidget* Find(Win w) const;
    template <class T>
    T* Control(QWidget* window, const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }

    void StartProgram();
    void StopProgram();

    // The teacher's click into a window that is not in front activates it
    // first.
    void BringToFront(QWidget* window);

    // The text a typing step enters.
    QString TextFor(const Step& step) const;
    void Perform(const Step& step, QWidget* window);
    void Choose(const Step& step, QWidget* control);
    void Type(const Step& step, QWidget* control);

    // The builder's two lists stand side by side, entry for entry, and an
    // indicator is being edited exactly when one is shown selected.
    QString CheckBuilderLists() const;

    // What a click is meant to do, from the controls' texts now.
    Expected Predict(const Step& step, QWidget* window);
    void PredictExport(Expected& e);
    void PredictAddBenchMark(Expected& e, QWidget* w, const Snapshot& s);
    void PredictPlacement(Expected& e, QWidget* w, const Snapshot& s, const Step& step);
    void PredictNewStandard(Expected& e, QWidget* w, const Snapshot& s);
    void PredictScale(Expected& e, QWidget* w);
    void PredictIndicator(Expected& e, QWidget* w, const Snapshot& s);
    void PredictDelete(Expected& e, QWidget* w, const Snapshot& s);
    QTemporaryDir dir_;
    QString template_;
    QString dbPath_;
    QString exportPath_;
    ScriptedPrompter prompter_;
    MainScreen* main_ = nullptr;
    Snapshot snapshot_;
    QString activeUnit_;  // what ActiveUnitName must be
    bool endRequested_ = false;
    bool crashLog_ = false;
    std::FILE* log_ = nullptr;
    Figures figures_;
};

}  // namespace walk
