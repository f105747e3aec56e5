#include "kit/Prompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

QString ProgramTitle()
{
    return QStringLiteral("ميزان - أداة قياس الوحدة");
}

namespace {

// How wide a box must be for a window manager to show the whole program
// title in its title bar: the title in a bold title-bar font, and room for
// the window's icon and its three frame buttons.
int WidthForTitle(const QWidget& box)
{
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    return QFontMetrics(font).horizontalAdvance(ProgramTitle()) + 200;
}

// One look for every box, whichever window asks: the buttons show their
// captions whole (no style icon beside them, room on both sides of the
// text), and no window's own button style reaches them.
void DressButtons(QWidget& box)
{
    for (QPushButton* button : box.findChildren<QPushButton*>()) {
        button->setIcon(QIcon());
        button->setStyleSheet(QString());
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        button->setMinimumWidth(qMax(96, text + 40));
    }
}

// A line that begins with left-to-right text (a file's path) is shown
// left to right within the right-aligned box, so that its slashes stay in
// their places; the text itself is not changed.
QString ShownText(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        for (const QChar c : line) {
            if (c.direction() == QChar::DirL) {
                line.prepend(QChar(0x200E));
                break;
            }
            if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
                break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

class DialogPrompter : public Prompter {
public:
    void Message(QWidget* parent, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), ShownText(text), QMessageBox::Ok, parent);
        box.setObjectName(QStringLiteral("MessageBox"));
        box.setLayoutDirection(Qt::RightToLeft);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("موافق"));
        DressButtons(box);
        // The box takes the width of its widest part: the text's lines
        // start at the right and the box is wide enough for the title.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            label->setMinimumWidth(WidthForTitle(box) - 60);
        }
        box.exec();
    }

    QString Input(QWidget* parent, const QString& prompt) override
    {
        QInputDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("InputBox"));
        dialog.setWindowTitle(ProgramTitle());
        dialog.setLabelText(prompt);
        dialog.setTextValue(QString());
        dialog.setLayoutDirection(Qt::RightToLeft);
        dialog.setOkButtonText(QStringLiteral("موافق"));
        dialog.setCancelButtonText(QStringLiteral("إلغاء"));
        DressButtons(dialog);
        if (auto* label = dialog.findChild<QLabel*>())
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        // Room for a long unit name: about sixty letters show at once.
        if (auto* field = dialog.findChild<QLineEdit*>()) {
            field->setAccessibleName(prompt);
            field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(60, QChar(0x0645))));
        }
        dialog.setMinimumWidth(WidthForTitle(dialog));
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
