#include "walk/Walk.h"

#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "windows/scales/StandardScale.h"
#include "program/MainScreen.h"
#include "program/Export.h"
#include "windows/report/UnitReport.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "walk/Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>

#include <set>

namespace walk {

namespace {

// How the generator picks a step: relative weights, and chances from 0 to 1.
namespace Weights {
// A window among the open ones: the main menu, and each working window.
constexpr double kMainWindow = 1.5;
constexpr double kWorkingWindow = 2.0;
// The chance that a step stays in the active window (a teacher works in one
// window for a while).
constexpr double kStayInWindow = 0.8;
// The chance that a step goes on with the window's task (Walk::Purpose).
constexpr double kPurposeful = 0.6;
// A text of 64 KiB drawn is kept one time in this many, so that the tables
// stay small enough to compare after every step.
constexpr quint32 kLongTextOneIn = 4;
// The acts, in the order of Act: activate, close, hover, click, choose,
// focus, type. The main menu has no lists or boxes.
const std::vector<double> kMainActs = {1, 0.05, 2, 10, 0, 0, 0};
const std::vector<double> kWindowActs = {1.5, 0.3, 0.7, 8, 10, 2, 8};
// The buttons of each window (in the order of Win), by their index: the
// main menu's exit button and every window's own exit button rarely.
const std::array<std::vector<double>, int(Win::Count)> kClicks = {{
    {4, 4, 3, 2, 0.08},
    {1, 0.5, 4, 4},
    {5, 0.6},
    {6, 0.4, 0.8, 2, 3},
    {5, 0.6},
    {3, 0.6},
}};
}  // namespace Weights

// Starter contents besides the seed: rows a long-used database may hold
// (missing fields, quotes, a unit row whose standard has gone, scales with
// blanks).
const char* const kExtraRows = R"(
INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 ('G''1', 'Math "A"', 'Num\bers', 'S''1 100%', NULL),
 ('G''1', 'Math "A"', 'Num\bers', 'S''1 100%', 'b_1'),
 ('G''1', 'Math "A"', 'Num\bers', 'S''1 100%', ''),
 ('G''1', NULL, 'Loose', 'S9', NULL),
 (NULL, NULL, NULL, NULL, NULL);
INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
 ('وحدة ''قديمة''', 53, 'b_1', ' سلم ثلاثي '),
 ('وحدة ''قديمة''', 53, 'b_1', NULL),
 ('وحدة ''قديمة''', 9999, 'يتيم', NULL),
 (NULL, 0, NULL, NULL);
INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES
 (' سلم ثلاثي ', '1', 'x'), ('%', '_', '\');
)";

// Qt's warnings during the walk: each one fails the step it came in (a
// query read off its row, a connection closed while in use, and the like).
// The offscreen platform's notes that it cannot raise a window or grab the
// keyboard are no fault and are dropped, or thousands of steps would bury
// the walk's report under them.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;
void WatchingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

}  // namespace

WatchWarnings::WatchWarnings()
{
    g_warnings.clear();
    g_previousHandler = qInstallMessageHandler(WatchingHandler);
}

WatchWarnings::~WatchWarnings()
{
    qInstallMessageHandler(g_previousHandler);
}


Walk::Walk(bool crashLog) : crashLog_(crashLog)
{
    const QString templatePath = dir_.filePath(QStringLiteral("template.mdb"));
    MyDefs::CreateCurriculumDatabase(templatePath, true);
    MyDefs::OpenCurriculumDatabaseAt(templatePath);
    MyDefs::ExecScript(QString::fromUtf8(kExtraRows));
    MyDefs::CloseCurriculumDatabase();
    template_ = templatePath;
    dbPath_ = dir_.filePath(QStringLiteral("session/Data.mdb"));
    exportPath_ = dir_.filePath(QStringLiteral("Standards.xls"));
    SetExportFilePath(exportPath_);
    OpenWindows::SetEndProgramAction([this] { endRequested_ = true; });
}

Walk::~Walk()
{
    StopProgram();
    OpenWindows::SetEndProgramAction({});
    SetExportFilePath(QString());
    if (log_)
        std::fclose(log_);
}

// A fresh program on a fresh copy of the starter database.
void Walk::StartSession(const QString& header)
{
    StopProgram();
    g_warnings.clear();  // what ending the last session said is no concern of this one
    QDir(dir_.filePath(QStringLiteral("session"))).removeRecursively();
    QDir().mkpath(dir_.filePath(QStringLiteral("session")));
    QFile::copy(template_, dbPath_);
    QGuiApplication::clipboard()->clear();
    prompter_.messages.clear();
    prompter_.prompts.clear();
    prompter_.answers.clear();
    StartProgram();
    snapshot_ = Take();
    figures_.sessions++;
    if (crashLog_) {
        if (log_)
            std::fclose(log_);
        log_ = std::fopen(QFile::encodeName(StepLogPath()).constData(), "w");
        if (log_) {
            std::fprintf(log_, "# %s\n", header.toUtf8().constData());
            std::fflush(log_);
        }
    }
}

// Runs the steps of one session from its start; the first failure, if any.
std::optional<Failure> Walk::Replay(const std::vector<Step>& steps)
{
    StartSession();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (std::optional<Failure> failure = Run(steps[i])) {
            failure->step = int(i);
            return failure;
        }
    }
    return std::nullopt;
}

// A step a teacher could take now.
Step Walk::Generate(Random& random, quint32 salt)
{
    std::vector<Win> open;
    std::vector<double> weights;
    for (int w = 0; w < int(Win::Count); ++w) {
        if (Find(Win(w))) {
            open.push_back(Win(w));
            weights.push_back(w == int(Win::Main) ? Weights::kMainWindow : Weights::kWorkingWindow);
        }
    }
    Step s;
    // A teacher works in one window for a while before turning to another.
    QWidget* active = QApplication::activeWindow();
    std::optional<Win> current;
    for (Win w : open)
        if (Find(w) == active)
            current = w;
    s.win = current && random.Unit() < Weights::kStayInWindow ? *current : open[random.Weighted(weights)];
    s.salt = salt;
    s.pick = random.Below(1u << 30);
    s.how = random.Below(1u << 16);
    s.text = int(random.Below(HostileTexts().size()));
    // Texts of 64 KiB are typed rarely, so that the tables stay small
    // enough to compare after every step.
    if (HostileTexts()[s.text].size() > 1000 && random.Below(Weights::kLongTextOneIn) != 0)
        s.text = int(random.Below(HostileTexts().size() - 5));
    // Most steps go on with what the teacher is doing in the window;
    // the rest are anything at all.
    if (random.Unit() < Weights::kPurposeful && Purpose(s, random))
        return s;
    const QStringList& controls = Controls(s.win);
    const int buttons = ButtonCount(s.win);
    s.act = Act(random.Weighted(s.win == Win::Main ? Weights::kMainActs : Weights::kWindowActs));
    switch (s.act) {
    case Act::Hover:
        s.control = int(random.Below(buttons + 1));
        break;
    case Act::Click:
        s.control = random.Weighted(Weights::kClicks[int(s.win)]);
        break;
    default:
        s.control = controls.isEmpty() ? 0 : int(random.Below(controls.size()));
        break;
    }
    return s;
}

// The next step of a teacher who means to get something stored in the
// window: fill what is still empty, then press the button that stores.
// False when there is nothing in particular to do.
bool Walk::Purpose(Step& s, Random& random) const
{
    QWidget* w = Find(s.win);
    const QStringList& controls = Controls(s.win);
    auto choose = [&](const char* name) {
        s.act = Act::Choose;
        s.control = int(controls.indexOf(QLatin1String(name)));
        s.how = (s.how & ~kWayMask) | (random.Below(2) ? kByMouse : kFromOpenList);  // by the mouse
        return true;
    };
    auto type = [&](const char* name) {
        s.act = Act::Type;
        s.control = int(controls.indexOf(QLatin1String(name)));
        return true;
    };
    auto click = [&](int button) {
        s.act = Act::Click;
        s.control = button;
        return true;
    };
    auto empty = [&](const char* name) { return TextOf(Control<QWidget>(w, name)).isEmpty(); };
    switch (s.win) {
    case Win::Main:
        return click(random.Weighted({3, 3, 2, 1}));
    case Win::Catalogue:
        for (const char* name : {"GradeLevel", "Subject", "Domain", "Standards"})
            if (empty(name))
                return choose(name);
        return random.Below(3) == 0 ? type("BenchMark") : click(random.Below(2) ? 2 : 3);
    case Win::NewStandard:
        for (const char* name : {"GradeLevel", "Subject", "Domain", "Standard"})
            if (empty(name) && random.Below(8))
                return type(name);
        return click(0);
    case Win::Scales:
        for (const char* name : {"ScaleName", "ScaleGrade", "ScaleValue"})
            if (empty(name) && random.Below(8))
                return type(name);
        return click(0);
    case Win::Builder: {
        if (empty("UnitName"))
            return choose("UnitName");
        if (empty("Standard"))
            return choose("Standard");
        auto* listed = Control<QListWidget>(w, "BenchMark");
        if (SelectedRow(listed) >= 0) {
            // An indicator is selected: store it changed, or delete it.
            if (empty("Meas") && Control<QComboBox>(w, "Meas")->count() && random.Below(4))
                return choose("Meas");
            const int pick = random.Weighted({4, 3, 1, 1});
            return pick == 0 ? click(0) : pick == 1 ? click(4) : pick == 2 ? type("Bench") : choose("Meas");
        }
        if (listed->count() > 0 && random.Unit() < 0.3)
            return choose("BenchMark");
        if (empty("Bench")) {
            if (random.Below(2))
                return type("Bench");
            return empty("ArabicName") || Control<QListWidget>(w, "ArabicName")->count() == 0 ? choose("Level")
                                                                                            : choose("ArabicName");
        }
        if (empty("Meas"))
            return Control<QComboBox>(w, "Meas")->count() ? choose("Meas") : click(2);
        return random.Below(6) ? click(0) : click(3);
    }
    case Win::Review:
        return random.Below(2) ? choose("UnitName") : random.Below(3) ? click(0) : type("Standards");
    default:
        return false;
    }
}

// Runs one step and checks everything after it.
std::optional<Failure> Walk::Run(const Step& step)
{
    if (log_) {
        std::fprintf(log_, "%s\n", Encode(step).toLatin1().constData());
        std::fflush(log_);
    }
    figures_.steps++;
    QWidget* window = Find(step.win);
    if (!window)
        return std::nullopt;  // a shortened replay may leave a window closed

    prompter_.messages.clear();
    prompter_.prompts.clear();
    prompter_.answers.clear();
    Expected expected;

    if (step.act != Act::Close && step.act != Act::Activate)
        BringToFront(window);

    if (step.act == Act::Click) {
        expected = Predict(step, window);
        QWidget* button = window->findChild<QWidget*>(ButtonName(step.win, step.control));
        if (!button)
            return Failure{QStringLiteral("harness"), QStringLiteral("no button ") + ButtonName(step.win, step.control)};
        if (step.win == Win::Main && step.control == 3)
            QFile::remove(exportPath_);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    } else {
        Perform(step, window);
    }
    Settle();

    if (!g_warnings.isEmpty()) {
        const QString text = g_warnings.join(QStringLiteral(" | "));
        g_warnings.clear();
        return Failure{QStringLiteral("warning"), text};
    }
    if (prompter_.prompts != expected.prompts)
        return Failure{QStringLiteral("prompts"), QStringLiteral("questions asked: [%1], expected: [%2]")
                                                      .arg(prompter_.prompts.join(QStringLiteral(" | ")),
                                                           expected.prompts.join(QStringLiteral(" | ")))};
    if (prompter_.messages != expected.messages)
        return Failure{QStringLiteral("messages"), QStringLiteral("messages shown: [%1], expected: [%2]")
                                                       .arg(prompter_.messages.join(QStringLiteral(" | ")),
                                                            expected.messages.join(QStringLiteral(" | ")))};
    if (MyDefs::ActiveUnitName != activeUnit_)
        return Failure{QStringLiteral("unit name"), QStringLiteral("ActiveUnitName is %1, expected %2")
                                                        .arg(Shorten(MyDefs::ActiveUnitName), Shorten(activeUnit_))};
    if (expected.after) {
        const QString wrong = expected.after();
        if (!wrong.isEmpty())
            return Failure{QStringLiteral("window after ") + Describe(step).section(QLatin1Char(' '), 0, 2), wrong};
    }
    if (QString wrong = CheckBuilderLists(); !wrong.isEmpty())
        return Failure{QStringLiteral("builder lists"), wrong};

    const Snapshot now = Take();
    if (QString wrong = Compare(snapshot_, now, expected, figures_); !wrong.isEmpty())
        return Failure{QStringLiteral("database"), wrong};
    snapshot_ = now;
    const QString integrity = Sql::Scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (integrity != QLatin1String("ok"))
        return Failure{QStringLiteral("integrity"), integrity};

    if (endRequested_) {
        // The program ended: start it again on the same file, which must
        // hold everything it held.
        endRequested_ = false;
        StopProgram();
        StartProgram();
        figures_.restarts++;
        const Snapshot reopened = Take();
        Expected nothing;
        if (QString wrong = Compare(snapshot_, reopened, nothing, figures_); !wrong.isEmpty())
            return Failure{QStringLiteral("restart"), wrong};
        if (!g_warnings.isEmpty())
            return Failure{QStringLiteral("warning"), g_warnings.join(QStringLiteral(" | "))};
    }
    return std::nullopt;
}

void Walk::NoteHostileStored()
{
    std::set<QByteArray> stored;
    for (const Table& table : snapshot_.tables)
        for (const auto& [rowid, row] : table)
            for (const Cell& cell : row)
                if (cell.type == 't')
                    stored.insert(cell.bytes);
    for (int i = 0; i < HostileTexts().size(); ++i)
        if (stored.count(HostileTexts()[i].toUtf8()))
            figures_.hostileStored.insert(i);
}

QWidget* Walk::Find(Win w) const
{
    if (w == Win::Main)
        return main_;
    QWidget* window = OpenWindows::Find(WinName(w));
    return window && window->isVisible() ? window : nullptr;
}

void Walk::StartProgram()
{
    MyDefs::OpenCurriculumDatabaseAt(dbPath_);
    MyDefs::ActiveUnitName.clear();
    MyDefs::BuilderUnitName.clear();
    activeUnit_.clear();
    main_ = new MainScreen([] {});
    main_->show();
    BringToFront(main_);
}

void Walk::StopProgram()
{
    OpenWindows::DestroyAll();
    delete main_;
    main_ = nullptr;
    Settle();
    MyDefs::CloseCurriculumDatabase();
}

// The teacher's click into a window that is not in front activates it
// first.
void Walk::BringToFront(QWidget* window)
{
    if (QApplication::activeWindow() == window)
        return;
    window->raise();
    window->activateWindow();
    Settle();
}

// The text a typing step enters.
QString Walk::TextFor(const Step& step) const
{
    const QString& hostile = HostileTexts()[step.text];
    switch (TextVariant(step.how)) {
    case kSuffixedText:
        return hostile + QStringLiteral(" %1").arg(step.salt);
    case kStoredText: {
        const QStringList stored = StoredTexts(snapshot_);
        return stored.isEmpty() ? hostile : stored[int(step.pick % quint32(stored.size()))];
    }
    default:
        return hostile;
    }
}

void Walk::Perform(const Step& step, QWidget* window)
{
    const QStringList& controls = Controls(step.win);
    QWidget* control = step.control >= 0 && step.control < controls.size()
                           ? window->findChild<QWidget*>(controls[step.control])
                           : nullptr;
    switch (step.act) {
    case Act::Activate:
        BringToFront(window);
        break;
    case Act::Close:
        window->close();
        break;
    case Act::Hover: {
        QWidget* spot = step.control < ButtonCount(step.win)
                            ? window->findChild<QWidget*>(ButtonName(step.win, step.control))
                            : nullptr;
        const Qt::MouseButtons held = step.how & kButtonHeld ? Qt::LeftButton : Qt::NoButton;
        if (spot)
            SendMove(spot, spot->rect().center(), held);
        else
            SendMove(window, QPoint(5 + int(step.pick % 780), 5 + int((step.pick >> 10) % 590)), held);
        break;
    }
    case Act::Choose:
        if (control)
            Choose(step, control);
        break;
    case Act::Focus:
        if (control) {
            static const Qt::FocusReason reasons[] = {Qt::MouseFocusReason, Qt::TabFocusReason,
                                                      Qt::BacktabFocusReason, Qt::OtherFocusReason};
            control->setFocus(reasons[step.how & kReasonMask]);
        }
        break;
    case Act::Type:
        if (control)
            Type(step, control);
        break;
    default:
        break;
    }
}

void Walk::Choose(const Step& step, QWidget* control)
{
    const ChooseWay way = WayOf(step.how);
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        // Reaching the list by the mouse or the keyboard gives it the focus.
        box->setFocus(way == kByMouse || way == kFromOpenList ? Qt::MouseFocusReason : Qt::TabFocusReason);
        if (box->count() == 0)
            return;
        const int entry = int(step.pick % quint32(box->count()));
        if (way == kByMouse) {
            box->setCurrentIndex(entry);
        } else if (way == kByDown || way == kByUp) {
            if (step.how & kWheel) {
                // The wheel turned over the list.
                QWheelEvent wheel(QPointF(box->rect().center()), QPointF(box->mapToGlobal(box->rect().center())),
                                  QPoint(), QPoint(0, way == kByDown ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(box, &wheel);
            } else {
                QTest::keyClick(box, way == kByDown ? Qt::Key_Down : Qt::Key_Up);
            }
        } else {
            box->showPopup();
            box->view()->setCurrentIndex(box->model()->index(entry, 0));
            QTest::keyClick(box->view(), Qt::Key_Return);
            if (box->view()->isVisible())
                box->hidePopup();
        }
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->setFocus(way == kByMouse || way == kFromOpenList ? Qt::MouseFocusReason : Qt::TabFocusReason);
        if (list->count() == 0)
            return;
        if (way == kByMouse) {
            list->setCurrentRow(int(step.pick % quint32(list->count())));
        } else if (way == kByDown) {
            QTest::keyClick(list, Qt::Key_Down);
        } else if (way == kByUp) {
            QTest::keyClick(list, Qt::Key_Up);
        } else {
            // A click with Ctrl on the selected entry takes the selection away.
            const auto selected = list->selectedItems();
            if (selected.isEmpty())
                return;
            list->scrollToItem(selected.first());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(selected.first()).center());
        }
    }
}

void Walk::Type(const Step& step, QWidget* control)
{
    const QString text = TextFor(step);
    figures_.hostileTyped++;
    // The teacher clicks into the box first.
    control->setFocus(Qt::MouseFocusReason);
    const bool editable = qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
                          (qobject_cast<QComboBox*>(control) && static_cast<QComboBox*>(control)->isEditable());
    if ((step.how & kReplace) && editable) {
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Delete);
    }
    if ((step.how & kPaste) || text.size() > 300) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    } else {
        TypeText(control, text);
    }
}

// The builder's two lists stand side by side, entry for entry, and an
// indicator is being edited exactly when one is shown selected.
QString Walk::CheckBuilderLists() const
{
    auto* builder = static_cast<Rubricon*>(OpenWindows::Find("Rubricon"));
    if (!builder)
        return {};
    auto* benchMark = Control<QListWidget>(builder, "BenchMark");
    auto* measures = Control<QListWidget>(builder, "Measures");
    if (benchMark->count() != measures->count())
        return QStringLiteral("BenchMark has %1 entries, Measures %2").arg(benchMark->count()).arg(measures->count());
    if (SelectedRow(benchMark) != SelectedRow(measures))
        return QStringLiteral("BenchMark has entry %1 selected, Measures entry %2")
            .arg(SelectedRow(benchMark))
            .arg(SelectedRow(measures));
    if (builder->EditingIndicator != (SelectedRow(benchMark) >= 0))
        return QStringLiteral("EditingIndicator is %1 with entry %2 selected")
            .arg(builder->EditingIndicator)
            .arg(SelectedRow(benchMark));
    return {};
}

}  // namespace walk
