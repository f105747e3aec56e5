#include "kit/ProgramWindow.h"

#include "kit/Prompter.h"

#include <QEvent>
#include <QKeyEvent>

ProgramWindow* ProgramWindow::lastActive_ = nullptr;

ProgramWindow::ProgramWindow(const char* objectName, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption + QStringLiteral(" - ") + ProgramTitle());
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(ClientWidth, ClientHeight);
}

ProgramWindow::~ProgramWindow()
{
    if (lastActive_ == this)
        lastActive_ = nullptr;
    // The controls are destroyed after this point, and some announce a
    // change as they go (a combo box losing its entries). The window's
    // handlers must not run for them: the window is no longer whole.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

bool ProgramWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && lastActive_ != this) {
        lastActive_ = this;
        formActivate();
    }
    return QWidget::event(event);
}

void ProgramWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}
