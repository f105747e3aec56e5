#include "kit/Prompter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

QString ProgramTitle()
{
    return QStringLiteral("ميزان - أداة قياس الوحدة");
}

namespace {

class DialogPrompter : public Prompter {
public:
    void Message(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), text, QMessageBox::Ok, parent);
        box.setLayoutDirection(Qt::RightToLeft);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("موافق"));
        box.exec();
    }

    QString Input(QWidget* parent, const QString& prompt) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(ProgramTitle());
        dialog.setLabelText(prompt);
        dialog.setTextValue(QString());
        dialog.setLayoutDirection(Qt::RightToLeft);
        dialog.setOkButtonText(QStringLiteral("موافق"));
        dialog.setCancelButtonText(QStringLiteral("إلغاء"));
        if (dialog.exec() != QDialog::Accepted)
            return QString(QLatin1String(""));
        return dialog.textValue();
    }

    QString OpenFile(QWidget* parent, const QString& caption, const QString& filter) override
    {
        QFileDialog dialog(parent, caption, QDir::homePath(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        Arabic(dialog, QStringLiteral("فتح"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString(QLatin1String(""));
    }

    QString SaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter) override
    {
        QFileDialog dialog(parent, caption, suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        Arabic(dialog, QStringLiteral("حفظ"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(suggested);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString(QLatin1String(""));
    }

private:
    // Set after the modes, which put back Qt's own captions.
    static void Arabic(QFileDialog& dialog, const QString& accept)
    {
        // Qt's own dialog, so that its captions can be given in Arabic.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setLayoutDirection(Qt::RightToLeft);
        dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" - ") + ProgramTitle());
        dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("البحث في:"));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("اسم الملف:"));
        dialog.setLabelText(QFileDialog::FileType, QStringLiteral("نوع الملف:"));
        dialog.setLabelText(QFileDialog::Accept, accept);
        dialog.setLabelText(QFileDialog::Reject, QStringLiteral("إلغاء"));
        // The label above is not applied to a standard Cancel button.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
                cancel->setText(QStringLiteral("إلغاء"));
    }
};

DialogPrompter g_dialogs;
Prompter* g_current = &g_dialogs;

}  // namespace

QString Prompter::OpenFile(QWidget*, const QString&, const QString&)
{
    return QString(QLatin1String(""));
}

QString Prompter::SaveFile(QWidget*, const QString&, const QString&, const QString&)
{
    return QString(QLatin1String(""));
}

Prompter& Prompter::Current()
{
    return *g_current;
}

void Prompter::Install(Prompter* prompter)
{
    g_current = prompter ? prompter : &g_dialogs;
}

void ShowMessage(QWidget* parent, const QString& text)
{
    Prompter::Current().Message(parent, text);
}

QString AskText(QWidget* parent, const QString& prompt)
{
    return Prompter::Current().Input(parent, prompt);
}

QString AskFileToOpen(QWidget* parent, const QString& caption, const QString& filter)
{
    return Prompter::Current().OpenFile(parent, caption, filter);
}

QString AskFileToSave(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)
{
    return Prompter::Current().SaveFile(parent, caption, suggested, filter);
}
