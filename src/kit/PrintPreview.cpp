/*
 * Sends every print preview through one replaceable previewer, by default a dialog that previews
 * on an A4 portrait printer and calls the given paint function to draw the pages.
 */
#include "kit/PrintPreview.h"

#include "kit/Prompter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

class DialogPreviewer : public Previewer {
public:
    void Preview(QWidget* parent, const QString& title, const std::function<void(QPrinter*)>& paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setDocName(title);
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(ProgramTitle() + QStringLiteral(" - ") + title);
        dialog.setLayoutDirection(Qt::RightToLeft);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* target) { paint(target); });
        dialog.exec();
    }
};

DialogPreviewer g_dialog;
Previewer* g_current = &g_dialog;

}  // namespace

Previewer& Previewer::Current()
{
    return *g_current;
}

void Previewer::Install(Previewer* previewer)
{
    // A null pointer restores the built-in dialog, so Current never hands back null.
    g_current = previewer ? previewer : &g_dialog;
}

void ShowPrintPreview(QWidget* parent, const QString& title, const std::function<void(QPrinter*)>& paint)
{
    Previewer::Current().Preview(parent, title, paint);
}
