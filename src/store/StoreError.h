#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database, a file or the clipboard. The handler that meets
// it stops; the window reports the text and the program keeps running.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& text, int engineCode = 0, const QString& engineText = QString())
        : std::runtime_error(text.toStdString()), text_(text), engineCode_(engineCode), engineText_(engineText) {}
    const QString& text() const { return text_; }
    // The database engine's (extended) result code when the engine failed,
    // else 0.
    int engineCode() const { return engineCode_; }
    // The engine's own text of the failure, without the teacher's
    // explanation that text() puts before it.
    const QString& engineText() const { return engineText_; }

private:
    QString text_;
    int engineCode_;
    QString engineText_;
};
