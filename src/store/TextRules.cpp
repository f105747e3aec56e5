/*
 * Decides whether a catalogue text is blank, and refuses a blank benchmark or standard by throwing
 * Refused with the teacher's message before anything is stored.
 */
#include "store/TextRules.h"

namespace TextRules {

bool IsBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            return false;
    }
    // An empty text skips the loop entirely, so it counts as blank.
    return true;
}

void RequireBenchMarkText(const QString& text)
{
    if (IsBlank(text))
        throw Refused(QStringLiteral("لابد من كتابة مؤشر القياس"));
}

void RequireStandardText(const QString& text)
{
    if (IsBlank(text))
        throw Refused(QStringLiteral("لابد من كتابة نص المعيار"));
}

}  // namespace TextRules
