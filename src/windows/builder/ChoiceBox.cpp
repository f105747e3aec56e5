#include "windows/builder/ChoiceBox.h"

#include <QLineEdit>

ChoiceBox::ChoiceBox(const char* objectName, QWidget* parent) : QComboBox(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Leaving the edit field or pressing Enter would otherwise choose the
    // entry that equals the typed text.
    disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
    // A choice from the list changes the current index and then activates
    // the entry; picking the entry already current only activates it.
    connect(this, &QComboBox::currentIndexChanged, this, &ChoiceBox::indexChanged);
    connect(this, &QComboBox::activated, this, &ChoiceBox::picked);
}

void ChoiceBox::Refill(const QStringList& entries, const QString& editText)
{
    filling_ = true;
    clear();
    addItems(entries);
    setCurrentIndex(-1);
    setEditText(editText);
    showStart();
    filling_ = false;
}

void ChoiceBox::indexChanged(int index)
{
    if (filling_ || index < 0)
        return;
    reported_ = index;
    showStart();
    Q_EMIT chosen(index);
}

void ChoiceBox::picked(int index)
{
    if (index == reported_) {
        reported_ = -1;
        return;
    }
    showStart();
    Q_EMIT chosen(index);
}

// Every way the teacher can pick an entry starts with one of these: a pick
// that follows is a new choice even when it names the entry reported last.
void ChoiceBox::showPopup()
{
    reported_ = -1;
    QComboBox::showPopup();
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    reported_ = -1;
    QComboBox::keyPressEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    reported_ = -1;
    QComboBox::wheelEvent(event);
}

void ChoiceBox::showStart()
{
    // A long entry is read from its beginning.
    lineEdit()->setCursorPosition(0);
}
