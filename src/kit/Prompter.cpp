#include "kit/Prompter.h"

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
};

DialogPrompter g_dialogs;
Prompter* g_current = &g_dialogs;

}  // namespace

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
