#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The one seam for the print preview. The program shows Qt's modal preview
// dialog, which calls paint for every page refresh and prints from it; tests
// install a previewer that records the request and paints once on a printer
// of their own.
class Previewer {
public:
    virtual ~Previewer() = default;
    virtual void Preview(QWidget* parent, const QString& title, const std::function<void(QPrinter*)>& paint) = 0;

    static Previewer& Current();
    // Installs another previewer (not owned); nullptr brings back the dialog.
    static void Install(Previewer* previewer);
};

void ShowPrintPreview(QWidget* parent, const QString& title, const std::function<void(QPrinter*)>& paint);
