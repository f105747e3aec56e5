#pragma once

// The benchmark's set-up: the catalogue open as the program's database, the
// floor's connection beside it, every window of the program open, and the
// means to drive the windows and to time an action to the moment nothing is
// left for the program to do.
#include "Floor.h"

#include "kit/Prompter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

class MainScreen;
class TotalStandards;
class StandardAdd;
class Rubricon;
class SelectedStandards;
class QComboBox;
class QListWidget;
class QWidget;

// Message and input boxes answer at once; a message in a timed action means
// the action did not do what it is measured for, and the run fails.
class QuietPrompter : public Prompter {
public:
    void Message(QWidget*, const QString& text) override { messages << text; }
    QString Input(QWidget*, const QString&) override;
    QStringList messages;
};

extern QuietPrompter prompter;

// What the teacher waits for: the handler has run; now every event it
// caused is delivered (posted events, the lists' deferred layouts, timers
// due, update requests and the paints they bring) until two passes of the
// event loop in a row find nothing to deliver.
void Settle();

void SendActivation(QWidget* window);
void SendMoveTo(QWidget* widget);
int IndexOf(QComboBox* list, const QString& text);
void Choose(QComboBox* list, const QString& text);
void Unchoose(QComboBox* list);
int RowOf(QListWidget* list, const QString& text);
// A text no run has written before.
QString Unique(const char* lead);
void CheckQuiet(benchmark::State& state);

// The benchmark's world.
struct World {
    QString path;
    std::unique_ptr<Floor> floor;
    MainScreen* menu = nullptr;
    TotalStandards* catalogue = nullptr;
    StandardAdd* standardAdd = nullptr;
    Rubricon* builder = nullptr;
    SelectedStandards* review = nullptr;

    // The catalogue's listed place (a domain like any other), a standard of
    // 4 benchmarks in it, and a standard of 50 benchmarks in the first
    // domain of the same grade level.
    QString grade;
    QString subject;
    QString domain;
    QString standard4;
    QString largeSubject;
    QString largeDomain;
    QString standard50;
    // Two units of 40 rows (the builder chooses between them); the unit of
    // 500 rows and a standard of 50 indicators in it, which the builder's
    // writes work on.
    QString unitA;
    QString unitB;
    QString builderUnit;
    QString builderStandard;
    // The last rows of the catalogue and of the units as made: what the
    // benchmark adds after them is taken away again now and then, so that
    // the lists stay the size a teacher sees.
    qint64 catalogueTop = 0;
    qint64 unitsTop = 0;
};

extern World world;

// The first field of a query's first row, through the floor's connection.
QString FirstField(const char* sql, const QVariantList& values);

// The catalogue showing a place of the listed grade level (or the grade
// level given), optionally a standard chosen in it; AtPlace does nothing
// when it shows it already.
void ShowPlace(const QString& subject, const QString& domain, const QString& standard = {},
               const QString& grade = {});
void AtPlace(const QString& subject, const QString& domain, const QString& standard = {}, const QString& grade = {});
// The catalogue showing a standard with at most this many benchmarks
// listed: the benchmarks the benchmark added are taken away beyond that.
void AtStandard(const QString& subject, const QString& domain, const QString& standard, int most,
                const QString& grade = {});
// The builder showing this unit's standard with at most this many
// indicators listed.
void AtBuilderStandard(const QString& unit, const QString& standard, int most);

// The unit in which the store's share and the floor of the builder's writes
// add, change and delete rows; PrepareFloorRow stores a row of the builder's
// standard there for the next change or deletion.
extern const QString kFloorUnit;
extern qint64 floorRow;
extern QString floorText;
void PrepareFloorRow(const QString& standard);

// What each benchmark reads or writes: statements with their values.
using Statements = std::vector<std::pair<const char*, QVariantList>>;

// The action as the teacher does it: prepare() sets the windows up (not
// timed), then the action's handler runs and everything it caused settles.
void ActionBench(const std::string& name, std::function<void()> prepare, std::function<void()> action,
                 int iterations);
// The store's share: the statements the window runs, through the program's
// store functions, without the windows.
void StoreBench(const std::string& name, std::function<void()> prepare, std::function<void()> store,
                int iterations);
// The floor of a read: the statements through one prepared statement each
// of SQLite's C API on the floor's connection, every row stepped and every
// field read.
void ReadFloorBench(const std::string& name, std::function<Statements()> statements);
// The floor of a write: the same rows written and committed by the engine
// alone (several in one transaction).
void WriteFloorBench(const std::string& name, const char* sql, std::function<std::vector<QVariantList>()> values,
                     std::function<void()> rowPrepare, int iterations);

constexpr int kWriteIterations = 200;
