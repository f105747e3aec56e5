/*
 * Holds the benchmark's shared state and helpers: the global prompter and world, Settle to drain
 * the event loop, drivers for combo boxes and lists, and a generator of distinct texts. Other
 * functions put the catalogue and builder windows at a place and trim rows added past the recorded
 * tops. Four registrars follow: ActionBench times a window action plus Settle, StoreBench times
 * store calls, and the floor registrars time the same SQL through Floor statements on world.floor.
 */
#include "Harness.h"

#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/TotalStandards.h"
#include "store/Layout.h"
#include "store/MyDefs.h"
#include "store/Store.h"
#include "store/Sql.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <stdexcept>

QuietPrompter prompter;
World world;

const QString kFloorUnit = QStringLiteral("وحدة الحد الأدنى");
qint64 floorRow = 0;
QString floorText;

QString QuietPrompter::Input(QWidget*, const QString&)
{
    return QStringLiteral("وحدة القياس");
}

namespace {

// Counts the events delivered to any object of the program.
class EventCounter : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++seen;
        return false;
    }
};

}  // namespace

void Settle()
{
    // Installed once on the application, the counter sees every event delivered to any object;
    // returning false lets each event through unchanged.
    static EventCounter* counter = [] {
        auto* watcher = new EventCounter;
        QCoreApplication::instance()->installEventFilter(watcher);
        return watcher;
    }();
    int quiet = 0;
    // A pass that delivers any event resets the quiet count. The loop stops only after two empty
    // passes in a row, or after 10,000 passes.
    for (int pass = 0; pass < 10000 && quiet < 2; ++pass) {
        counter->seen = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = counter->seen == 0 ? quiet + 1 : 0;
    }
}

void SendActivation(QWidget* window)
{
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
}

void SendMoveTo(QWidget* widget)
{
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

int IndexOf(QComboBox* list, const QString& text)
{
    const int index = list->findText(text, Qt::MatchExactly);
    if (index < 0)
        throw std::runtime_error("not listed: " + text.toStdString());
    return index;
}

void Choose(QComboBox* list, const QString& text)
{
    list->setCurrentIndex(IndexOf(list, text));
}

void Unchoose(QComboBox* list)
{
    // Signals are blocked, so the cleared index runs no handler. The next Choose is then a real
    // change and emits even when it picks the entry shown before.
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(-1);
}

int RowOf(QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == text)
            return row;
    throw std::runtime_error("not listed: " + text.toStdString());
}

QString Unique(const char* lead)
{
    // Words in a fresh order and a fresh length each time, so that no two
    // written texts share more than a teacher's texts would.
    static const char* const kWords[] = {
        "يقيس", "قدرة", "الطالب", "على", "توظيف", "ما", "تعلمه", "في", "مواقف", "جديدة", "ويفسر",
        "النتائج", "بالأدلة", "ويقارن", "بين", "الحلول", "المختلفة", "ويعرض", "أفكاره", "بوضوح", "أمام", "زملائه"};
    static qint64 serial = 0;
    static quint64 state = 20261213;
    // A 64-bit linear congruential step; the top 31 bits are taken modulo bound, giving 0 to bound
    // - 1.
    auto next = [](unsigned bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return unsigned(state >> 33) % bound;
    };
    QString text = QString::fromUtf8(lead);
    // next(141) gives 0 to 140, so the target length is 60 to 200 characters; words are added
    // until it is reached or passed.
    const int length = 60 + int(next(141));
    while (text.size() < length)
        text += QLatin1Char(' ') + QString::fromUtf8(kWords[next(sizeof kWords / sizeof *kWords)]);
    // The serial suffix keeps texts distinct within one process even if the words repeat; e.g. the
    // third call ends in " (3)".
    return text + QStringLiteral(" (%1)").arg(++serial);
}

void CheckQuiet(benchmark::State& state)
{
    // Runs after all iterations: any message gathered fails the benchmark, and the list is cleared
    // so the next benchmark starts empty.
    if (!prompter.messages.isEmpty()) {
        state.SkipWithError(("the action said: " + prompter.messages.join(QStringLiteral(" | ")).toStdString()).c_str());
        prompter.messages.clear();
    }
}

QString FirstField(const char* sql, const QVariantList& values)
{
    Floor::Statement statement(world.floor->Handle(), sql);
    statement.Bind(values);
    const std::vector<QString> fields = statement.FirstFields();
    if (fields.empty())
        throw std::runtime_error(std::string("no row: ") + sql);
    return fields.front();
}

void ShowPlace(const QString& subject, const QString& domain, const QString& standard, const QString& grade)
{
    TotalStandards* w = world.catalogue;
    const QString g = grade.isEmpty() ? world.grade : grade;
    // Clearing the grade without signals makes the following Choose a change, so the grade's
    // handlers run even when the grade is the same.
    Unchoose(w->GradeLevel);
    Choose(w->GradeLevel, g);
    w->GradeLevel->setFocus(Qt::TabFocusReason);
    w->Subject->setFocus(Qt::TabFocusReason);
    Choose(w->Subject, subject);
    w->Domain->setFocus(Qt::TabFocusReason);
    Choose(w->Domain, domain);
    if (!standard.isEmpty())
        w->Standards->setCurrentRow(RowOf(w->Standards, standard));
    Settle();
    if (w->Subject->currentText() != subject || w->Domain->currentText() != domain)
        throw std::runtime_error("the catalogue did not fill its lists");
}

void AtPlace(const QString& subject, const QString& domain, const QString& standard, const QString& grade)
{
    TotalStandards* w = world.catalogue;
    const QListWidgetItem* chosen = w->Standards->currentItem();
    if (w->GradeLevel->currentText() != (grade.isEmpty() ? world.grade : grade) ||
        w->Subject->currentText() != subject || w->Domain->currentText() != domain ||
        (!standard.isEmpty() && (!chosen || !chosen->isSelected() || chosen->text() != standard)))
        ShowPlace(subject, domain, standard, grade);
}

void AtStandard(const QString& subject, const QString& domain, const QString& standard, int most,
                const QString& grade)
{
    AtPlace(subject, domain, standard, grade);
    // More rows than most means earlier runs added some. Rows of this standard with an ID above
    // catalogueTop are deleted and the place is shown afresh.
    if (world.catalogue->BenchMarks->count() > most) {
        Sql::Exec(Layout::WithTextKeys(QStringLiteral("DELETE FROM Standards WHERE TextKey(Standard) = TextKey(?1) "
                                                      "AND +Standard = ?1 AND ID > ?2")),
                  {standard, world.catalogueTop});
        world.catalogue->Standards->clearSelection();
        ShowPlace(subject, domain, standard, grade);
    }
}

void AtBuilderStandard(const QString& unit, const QString& standard, int most)
{
    Rubricon* w = world.builder;
    // This unit's rows past unitsTop are the benchmark's own and are deleted. The standard is then
    // cleared without signals, so choosing it again is a change that emits.
    if (w->BenchMark->count() > most) {
        Sql::Exec(QStringLiteral("DELETE FROM UnitStandards WHERE UnitName = ? AND rowid > ?"),
                  {unit, world.unitsTop});
        Unchoose(w->Standard);
    }
    if (w->UnitName->currentText() != unit)
        Choose(w->UnitName, unit);
    if (w->Standard->currentText() != standard)
        Choose(w->Standard, standard);
}

void PrepareFloorRow(const QString& standard)
{
    floorText = Unique("أن يستنتج الطالب");
    // floorRow keeps what AddIndicator returns for this row, which the next change or deletion
    // works on.
    floorRow = Store::AddIndicator(kFloorUnit, MyDefs::StandardIdOf(standard), floorText, QString());
}

void ActionBench(const std::string& name, std::function<void()> prepare, std::function<void()> action,
                 int iterations)
{
    auto* bench = benchmark::RegisterBenchmark(name.c_str(), [prepare, action](benchmark::State& state) {
        for (auto _ : state) {
            // Preparation and the Settle after it are untimed, so only the action and the events
            // it causes count.
            state.PauseTiming();
            prepare();
            Settle();
            state.ResumeTiming();
            action();
            Settle();
        }
        CheckQuiet(state);
    });
    if (iterations > 0)
        bench->Iterations(iterations);
}

void StoreBench(const std::string& name, std::function<void()> prepare, std::function<void()> store,
                int iterations)
{
    auto* bench =
        benchmark::RegisterBenchmark((name + " store").c_str(), [prepare, store](benchmark::State& state) {
            for (auto _ : state) {
                if (prepare) {
                    state.PauseTiming();
                    prepare();
                    state.ResumeTiming();
                }
                store();
            }
        });
    if (iterations > 0)
        bench->Iterations(iterations);
}

void ReadFloorBench(const std::string& name, std::function<Statements()> statements)
{
    benchmark::RegisterBenchmark((name + " floor").c_str(), [statements](benchmark::State& state) {
        // Statements are prepared once before the timing loop; each iteration only binds and steps
        // them.
        const Statements list = statements();
        std::vector<std::unique_ptr<Floor::Statement>> prepared;
        for (const auto& [sql, values] : list)
            prepared.push_back(std::make_unique<Floor::Statement>(world.floor->Handle(), sql));
        for (auto _ : state)
            for (size_t i = 0; i < prepared.size(); ++i) {
                prepared[i]->Bind(list[i].second);
                benchmark::DoNotOptimize(prepared[i]->ReadAll());
            }
    });
}

void WriteFloorBench(const std::string& name, const char* sql, std::function<std::vector<QVariantList>()> values,
                     std::function<void()> rowPrepare, int iterations)
{
    benchmark::RegisterBenchmark((name + " floor").c_str(), [sql, values, rowPrepare](benchmark::State& state) {
        Floor::Statement statement(world.floor->Handle(), sql);
        Floor::Statement begin(world.floor->Handle(), "BEGIN");
        Floor::Statement commit(world.floor->Handle(), "COMMIT");
        for (auto _ : state) {
            state.PauseTiming();
            // rowPrepare runs before values(), so the values can name a row it has just made, such
            // as floorRow.
            if (rowPrepare)
                rowPrepare();
            const std::vector<QVariantList> rows = values();
            state.ResumeTiming();
            // Several rows go in one transaction; a single row is committed on its own by
            // autocommit.
            if (rows.size() > 1)
                begin.Run();
            for (const QVariantList& row : rows) {
                statement.Bind(row);
                statement.Run();
            }
            if (rows.size() > 1)
                commit.Run();
        }
    })->Iterations(iterations);
}
