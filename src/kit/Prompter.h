#pragma once

#include <QString>

class QWidget;

// The program's title, shown on every window, message box and input box.
QString ProgramTitle();

// The one seam for modal boxes. The program shows real dialogs; tests install
// a scripted prompter that records the texts and answers the questions.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal message box: the text, an OK button, no icon, the program's title.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // A modal input box with a prompt and an empty field: the text entered,
    // or the empty text when the teacher cancels.
    virtual QString Input(QWidget* parent, const QString& prompt) = 0;
    // A modal file dialog that chooses a file to read: its path, or the
    // empty text when the teacher cancels. A prompter that does not answer
    // file dialogs cancels them.
    virtual QString OpenFile(QWidget* parent, const QString& caption, const QString& filter);
    // A modal file dialog that chooses where to write, starting from the
    // suggested path: the path, or the empty text when the teacher cancels.
    // The dialog asks before an existing file is replaced.
    virtual QString SaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString& filter);

    static Prompter& Current();
    // Installs another prompter (not owned); nullptr brings back the dialogs.
    static void Install(Prompter* prompter);
};

void ShowMessage(QWidget* parent, const QString& text);
QString AskText(QWidget* parent, const QString& prompt);
QString AskFileToOpen(QWidget* parent, const QString& caption, const QString& filter);
QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter);
