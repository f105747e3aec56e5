#include "store/Normaliser.h"

namespace Normaliser {

namespace {

bool IsRemovedMark(char32_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED) || c == 0x0640;
}

char32_t Folded(char32_t c)
{
    switch (c) {
    case 0x0623:  // أ
    case 0x0625:  // إ
    case 0x0622:  // آ
    case 0x0671:  // ٱ
        return 0x0627;  // ا
    case 0x0649:  // ى
    case 0x0626:  // ئ
    case 0x06CC:  // ی (Persian yeh)
        return 0x064A;  // ي
    case 0x0629:  // ة
        return 0x0647;  // ه
    case 0x0624:  // ؤ
        return 0x0648;  // و
    case 0x06A9:  // ک (Persian keheh)
        return 0x0643;  // ك
    default:
        break;
    }
    if (c >= 0x0660 && c <= 0x0669)
        return U'0' + (c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9)
        return U'0' + (c - 0x06F0);
    // Simple case folding maps one character to one character.
    return QChar::toCaseFolded(c);
}

void Append(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

}  // namespace

QString ForMatching(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;  // a blank is owed before the next kept character
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // Half a pair is stored as the replacement character; it is
            // compared as what is stored.
            c = QChar::ReplacementCharacter;
        }
        if (QChar::isSpace(c)) {
            blank = !out.isEmpty();
            continue;
        }
        if (IsRemovedMark(c))
            continue;
        if (blank) {
            out.append(QLatin1Char(' '));
            blank = false;
        }
        Append(out, Folded(c));
    }
    return out;
}

qint64 Fingerprint(const QString& form)
{
    // FNV-1a over the bytes of the UTF-16 code units.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : form) {
        hash ^= c.unicode() & 0xff;
        hash *= 0x100000001b3ULL;
        hash ^= c.unicode() >> 8;
        hash *= 0x100000001b3ULL;
    }
    return qint64(hash);
}

qint64 KeyOf(const QString& text)
{
    return Fingerprint(ForMatching(text));
}

}  // namespace Normaliser
