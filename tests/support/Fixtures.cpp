/*
 * Test fixtures: a prompter that records messages and answers input boxes from a queue, a
 * temporary database opened as the program's own, and helpers for showing windows and sending
 * pointer events. TestDatabase opens the database and clears the two shared unit-name globals when
 * constructed, and closes the database and clears them again when destroyed, so one test's names
 * never carry into the next.
 */
#include "support/Fixtures.h"

#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

void ScriptedPrompter::Message(QWidget*, const QString& text)
{
    messages << text;
}

QString ScriptedPrompter::Input(QWidget*, const QString& prompt)
{
    prompts << prompt;
    // Answers are used up front to back. Once the queue is empty, each input box gets a non-null
    // empty text.
    return answers.isEmpty() ? QString(QLatin1String("")) : answers.takeFirst();
}

TestDatabase::TestDatabase(bool withSeed)
{
    // dir_ is declared before path_, so the temporary folder already exists when this line runs.
    path_ = dir_.filePath(QStringLiteral("Data.mdb"));
    MyDefs::CreateCurriculumDatabase(path_, withSeed);
    MyDefs::OpenCurriculumDatabaseAt(path_);
    MyDefs::ActiveUnitName.clear();
    MyDefs::BuilderUnitName.clear();
}

TestDatabase::~TestDatabase()
{
    MyDefs::CloseCurriculumDatabase();
    MyDefs::ActiveUnitName.clear();
    MyDefs::BuilderUnitName.clear();
}

void TestDatabase::Exec(const QString& script) const
{
    MyDefs::ExecScript(script);
}

QList<QStringList> TestDatabase::Rows(const QString& sql, const QVariantList& values) const
{
    QList<QStringList> rows;
    Sql::Rows query = Sql::Run(sql, values);
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.columnCount(); ++i)
            row << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        rows << row;
    }
    return rows;
}

int TestDatabase::Count(const QString& table) const
{
    return Sql::Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

void WindowTest::TearDown()
{
    // TearDown runs before the fixture's members are destroyed. Every window is therefore gone,
    // and its pending events handled, while the database and the prompter still exist.
    OpenWindows::DestroyAll();
    QApplication::processEvents();
}

void ShowActive(QWidget* window)
{
    window->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void SendMove(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons)
{
    // The button that caused the event is NoButton, as for any move; buttons is only the set held
    // down during the move.
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void ActivateAway(QWidget* other, QWidget* back)
{
    ShowActive(other);
    ShowActive(back);
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

std::string Std(const QString& text)
{
    return text.toStdString();
}
