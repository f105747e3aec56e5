#pragma once

#include "kit/PictureWindow.h"

class QLineEdit;
class QPlainTextEdit;

// Files a new standard in the catalogue: its grade level, subject, domain and
// text, as typed. New grade levels, subjects and domains come into being here.
class StandardAdd : public PictureWindow {
    Q_OBJECT
public:
    explicit StandardAdd(QWidget* parent = nullptr);
    static PictureLayout Layout();

    QLineEdit* GradeLevel = nullptr;
    QLineEdit* Subject = nullptr;
    QLineEdit* Domain = nullptr;
    QPlainTextEdit* Standard = nullptr;

protected:
    void image1Click(int i) override;

private:
    void Store();
};
