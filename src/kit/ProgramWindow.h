#pragma once

#include <QWidget>

// A window of the program: fixed 799 x 600 client area, right to left, with
// an activation refresh. The refresh runs when the window is shown and when
// the teacher comes to it from another window of the program; coming back
// from another application, or from a message box, does not run it.
// Escape closes the window, as a working window's exit button does; a key
// that a control uses itself (Escape in an open drop-down) stays with it.
class ProgramWindow : public QWidget {
    Q_OBJECT
public:
    ProgramWindow(const char* objectName, const QString& caption, QWidget* parent = nullptr);
    ~ProgramWindow() override;

    static constexpr int ClientWidth = 799;
    static constexpr int ClientHeight = 600;

protected:
    // What the window refreshes when it becomes active.
    virtual void formActivate() {}
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // What Escape does: close the window (the exit button's action).
    virtual void escapePressed() { close(); }

private:
    static ProgramWindow* lastActive_;
};
