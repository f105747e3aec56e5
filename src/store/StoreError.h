#pragma once

#include <QString>
#include <stdexcept>

// A failure of the database, a file or the clipboard. The handler that meets
// it stops; the window reports the text and the program keeps running.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
