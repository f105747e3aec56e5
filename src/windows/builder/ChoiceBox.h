#pragma once

#include <QComboBox>
#include <QStringList>

// An editable drop-down of the builder. An entry counts as chosen when the
// teacher picks it from the list (mouse, arrow keys, wheel), picking the
// entry already shown included, and when the program sets the current entry;
// each choice is reported once by chosen(). Typing into the edit field
// chooses nothing, not even a text that equals an entry, and the typed text
// is kept as typed: no completion, nothing is inserted into the list.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(const char* objectName, QWidget* parent = nullptr);

    // Empties the list and appends the entries in order, without reporting a
    // choice; the edit field then shows editText.
    void Refill(const QStringList& entries, const QString& editText = QString());

Q_SIGNALS:
    void chosen(int index);

protected:
    void showPopup() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void indexChanged(int index);
    void picked(int index);
    void showStart();

    bool filling_ = false;
    // The entry whose change of the current index was reported last; a
    // following activation of the same entry is the same choice.
    int reported_ = -1;
};
