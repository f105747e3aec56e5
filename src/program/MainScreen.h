#pragma once

#include "kit/PictureWindow.h"

#include <functional>

class QLabel;
class QPlainTextEdit;

// The main menu. Loading it opens the curriculum database; it stays open for
// the whole run. Pointing at a button shows its help text in Label1;
// clicking opens a working window, exports the unit, or ends the program.
// From the keyboard, Tab and the arrow keys move among the buttons (the help
// text follows the focus), Enter or Space presses one.
class MainScreen : public PictureWindow {
    Q_OBJECT
public:
    // openDatabase is the load handling's opening of the database; tests
    // pass one that keeps the database they opened themselves.
    explicit MainScreen(const std::function<void()>& openDatabase = {}, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    // The hidden buffer in which the export builds the unit's text.
    QPlainTextEdit* Standards = nullptr;
    // The hot-spot last given the hover look, or -1.
    qint16 CurrentHotSpot = -1;

    static QString HelpText(int index);
    static PictureLayout Layout();

    void HotSpotPressed(int i) override;
    void HotSpotMoved(int i, int buttonState) override;
    void BareMoved() override;
    void HotSpotFocused(int i, Qt::FocusReason reason) override;

protected:
    void image1Click(int i) override;
    void closeEvent(QCloseEvent* event) override;
    // The arrow keys move among the buttons; Escape does not end the program.
    void keyPressEvent(QKeyEvent* event) override;
    void escapePressed() override {}
};
