#pragma once

#include "kit/Prompter.h"
#include "support/Controls.h"
#include "support/Messages.h"

#include <ostream>
#include <string>

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

class QWidget;

// Replaces the message and input boxes: records every text shown and answers
// the input box from a queue (the empty text, as a cancel, when it runs dry).
class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() { Install(this); }
    ~ScriptedPrompter() override { Install(nullptr); }

    void Message(QWidget* parent, const QString& text) override;
    QString Input(QWidget* parent, const QString& prompt) override;

    QStringList messages;  // every message box text, in order
    QStringList prompts;   // every input box prompt, in order
    QStringList answers;   // what the next input boxes return
};

// A fresh Data.mdb in a temporary folder, open as the program's database.
// Empty tables unless seeded; the unit names start empty.
class TestDatabase {
public:
    explicit TestDatabase(bool withSeed = false);
    ~TestDatabase();

    QString Path() const { return path_; }
    QString Folder() const { return dir_.path(); }
    // Runs a script of statements (fixtures).
    void Exec(const QString& script) const;
    // The rows of a query, each row's fields as text; a null reads "<null>".
    QList<QStringList> Rows(const QString& sql, const QVariantList& values = {}) const;
    int Count(const QString& table) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// The usual fixture of a window test: a database, a scripted prompter, and
// every window destroyed at the end.
class WindowTest : public ::testing::Test {
protected:
    void TearDown() override;
    TestDatabase db;
    ScriptedPrompter prompter;
};

// Shows a window and waits until it is the active window.
void ShowActive(QWidget* window);
// Sends a pointer move with exactly these buttons held.
void SendMove(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons);
// Moves activation to another window of the program and back.
void ActivateAway(QWidget* other, QWidget* back);

// How a failing assertion shows a QString: as its text (Arabic included),
// not as bytes.
void PrintTo(const QString& text, std::ostream* out);
// A QString as a std::string, for the messages of assertions.
std::string Std(const QString& text);
