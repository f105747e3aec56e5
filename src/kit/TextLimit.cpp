/*
 * Checks typed texts against the stored length limit, reporting only the first that is too long,
 * and recovers the full text behind a box that shows it cut at its maximum length.
 */
#include "kit/TextLimit.h"

#include "kit/Prompter.h"

#include <QComboBox>
#include <QLineEdit>

QString TooLongMessage(const QString& box, qsizetype length)
{
    return QStringLiteral("النص في خانة \"%1\" أطول مما يحفظه البرنامج: الحد %2 حرف، وفي النص %3. "
                          "اختصره ثم أعد المحاولة؛ لم يحفظ شيء.")
        .arg(box)
        .arg(kLongestText)
        .arg(length);
}

bool AllFit(QWidget* window, std::initializer_list<Typed> texts)
{
    for (const Typed& typed : texts) {
        if (typed.text.size() > kLongestText) {
            ShowMessage(window, TooLongMessage(typed.box, typed.text.size()));
            return false;
        }
    }
    return true;
}

QString WholeText(const QLineEdit* box, const QStringList& given)
{
    const QString shown = box->text();
    // Shorter than the limit means not cut; otherwise the first given text that extends what is
    // shown wins: with maxLength 5, shown "abcde" and given "abcdefg", the result is "abcdefg".
    if (shown.size() < box->maxLength())
        return shown;
    for (const QString& text : given)
        if (text.size() > shown.size() && text.startsWith(shown))
            return text;
    return shown;
}

QString WholeText(const QComboBox* box, const QStringList& given)
{
    if (!box->lineEdit())
        return box->currentText();
    QStringList all = given;
    if (box->currentIndex() >= 0)
        all.prepend(box->itemText(box->currentIndex()));
    return WholeText(box->lineEdit(), all);
}
