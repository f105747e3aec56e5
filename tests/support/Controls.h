#pragma once

#include <QString>
#include <QStringList>

class PictureWindow;
class QComboBox;
class QListWidget;
class QWidget;

// What the tests do with the windows' controls, the way a teacher does it.

// The text of a control as the program's actions read it: the chosen entry
// or edit text of a drop-down list, the selected entry of a list, the content
// of a text box, with each line break of a multi-line box as "\n".
QString TextOf(QWidget* control);

// The entries of a list or a drop-down list, in order.
QStringList Entries(const QListWidget* list);
QStringList Entries(const QComboBox* list);
// The row of the selected entry of a list, or -1; its text, or the empty text.
int SelectedRow(const QListWidget* list);
QString SelectedText(const QListWidget* list);

// Chooses the entry of this text (the test fails when there is none): in a
// list, and in a drop-down list as the program sets one.
void Choose(QListWidget* list, const QString& text);
void Choose(QComboBox* list, const QString& text);
// The same as the teacher does it: opens the drop-down list, moves to the
// entry and presses Enter (the entry already shown included).
void ChooseFromPopup(QComboBox* list, const QString& text);

// Clicks hot-spot i of a picture window (Image1_i).
void ClickHotSpot(QWidget* window, int i);

// Types a text key by key, as a keyboard and an input method deliver it: a
// character (or a surrogate pair) per key, Enter for a line break, Tab for a
// tab. Arabic included (QTest::keyClicks stops at Latin-1).
void TypeText(QWidget* widget, const QString& text);
// Empties a text box or the edit field of a drop-down list, then types.
void Retype(QWidget* box, const QString& text);

// Runs what the last actions left for the event loop: closed windows are
// deleted, repaints and posted events handled.
void Settle();

// The look a picture window's hot-spot wears: 'N' normal (no piece of its
// own), 'H' the hover piece, 'P' the pressed piece, '?' anything else.
char LookOf(PictureWindow* window, int i);
