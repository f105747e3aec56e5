#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QWidget;

// The longest text the program stores for the teacher: any name, standard,
// benchmark, indicator, scale or grade, counted as a one-line box counts
// (UTF-16 code units). Every box of the program holds a text of this length
// whole, so a stored text is never shown cut short where it is typed.
constexpr int kLongestText = 10000;

// A text the teacher typed, and the caption of the box it was typed in.
struct Typed {
    QString text;
    QString box;
};

// The message for a text that is too long.
QString TooLongMessage(const QString& box, qsizetype length);

// Runs after the presence checks of a save: shows the message for the first
// text longer than kLongestText and returns false; nothing is stored then,
// and nothing is cut.
bool AllFit(QWidget* window, std::initializer_list<Typed> texts);

// The whole text behind a box: one of the texts the box was given (an entry
// of the list, a stored indicator) when the box shows it cut at its length
// limit, else what the box holds. Texts stored before the limit existed can
// be longer than a box holds; what they were given by is what counts then.
QString WholeText(const QLineEdit* box, const QStringList& given);
// For a drop-down: the text of its chosen entry counts as given.
QString WholeText(const QComboBox* box, const QStringList& given = {});
