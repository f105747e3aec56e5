#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database, a file or the clipboard. The handler that meets
// it stops; the window reports the text and the program keeps running.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& text, int engineCode = 0)
        : std::runtime_error(text.toStdString()), text_(text), engineCode_(engineCode) {}
    const QString& text() const { return text_; }
    // The database engine's (extended) result code when the engine failed,
    // else 0.
    int engineCode() const { return engineCode_; }

private:
    QString text_;
    int engineCode_;
};
