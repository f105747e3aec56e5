/*
 * Supplies the fixed list of texts the walk types and pastes, and a short printable form of any
 * text for step listings. The list is built once, on the first call. A step stores only an index
 * into it, so the order of the entries is what saved step files refer to.
 */
#include "walk/Texts.h"


namespace walk {

namespace {

// Texts
QString Repeat(const QString& piece, int length)
{
    // Reserves one extra piece because the loop can overshoot the length by less than one piece
    // before the cut. The cut counts UTF-16 units, so it can split a surrogate pair.
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

}  // namespace

const QStringList& HostileTexts()
{
    // A static local built by a lambda, so the list is made once and every later call returns the
    // same list. Decode checks step indices against its size.
    static const QStringList texts = [] {
        QStringList t = {
            QString(QLatin1String("")),
            QStringLiteral(" "),
            QStringLiteral("   "),
            QStringLiteral("\t"),
            QString::fromUtf8("\u00a0 \u00a0"),
            QStringLiteral("'"),
            QStringLiteral("''"),
            QStringLiteral("\""),
            QStringLiteral("\"\""),
            QStringLiteral("O'Neil's \"unit\""),
            QString::fromUtf8("وحدة 'الكسور'"),
            QString::fromUtf8("\"مدرسة\" 'النور'"),
            QStringLiteral("\\"),
            QStringLiteral("\\\\"),
            QStringLiteral("C:\\Standards.xls"),
            QStringLiteral("\\'"),
            QStringLiteral("a\\nb\\t\\0"),
            QStringLiteral("%"),
            QStringLiteral("_"),
            QStringLiteral("%_"),
            QStringLiteral("100% _done_"),
            QString::fromUtf8("ال%"),
            QString::fromUtf8("_يذكر_"),
            QStringLiteral("'; DROP TABLE Standards; --"),
            QStringLiteral("%' OR '1'='1"),
            QStringLiteral("\" OR \"\"=\""),
            QStringLiteral("x'); DELETE FROM UnitStandards; --"),
            QStringLiteral("1; UPDATE ScaleGrades SET ScaleName = 'x'"),
            QStringLiteral("' || (SELECT sqlite_version()) || '"),
            QStringLiteral("?"),
            QStringLiteral("?1 :a @b $c"),
            QString::fromUtf8("يحلل الطالب المسائل ويحلها"),
            QString::fromUtf8("الصف الأول"),
            QString::fromUtf8("وحدة الكسور"),
            QString::fromUtf8("يذكر "),
            QString::fromUtf8("سلم ثلاثي"),
            QString::fromUtf8("\u200fوحدة ABC 12\u200f"),
            QString::fromUtf8("\u202bالعلوم Science\u202c"),
            QString::fromUtf8("\u200eيحلل (x+1) \u200f"),
            QString::fromUtf8("\u2067نص\u2069 LTR \u202eمعكوس\u202c"),
            QString::fromUtf8("\u061c٣٤٥ 345 \u200d\u200c"),
            QString::fromUtf8("يُحَلِّلُ الطَّالِبُ المَسَائِلَ "),
            QString::fromUtf8("مُعْيَار"),
            QString::fromUtf8("e\u0301\u0301 a\u0308"),
            QString::fromUtf8("ا\u0651\u0651\u0651\u0651"),
            QString::fromUtf8("يـــذكر الأشياء"),
            QString::fromUtf8("😀"),
            QString::fromUtf8("وحدة 🚀 الفضاء"),
            QString::fromUtf8("👩‍👩‍👧‍👦"),
            QString::fromUtf8("🇸🇦🇪🇬"),
            QString::fromUtf8("𝕏 ﷺ ﷽"),
            QString::fromUtf8("سطر أول\nسطر ثان"),
            QStringLiteral("a\r\nb"),
            QStringLiteral("\n"),
            QStringLiteral("\r"),
            QString::fromUtf8("x\u2028y"),
            QString::fromUtf8("x\u2029y"),
            QStringLiteral("\n\n\n"),
            QString::fromUtf8("'\n\"\\%_😀\u200f"),
        };
        // The long texts are each 65536 UTF-16 units. The fourth is 65535 blanks and an 'x', so
        // that a length of 65536 remains even if blanks are trimmed.
        t << Repeat(QString::fromUtf8("يحلل 'الطالب' \"x\" \\ %_ 😀 \u200f"), 65536)
          << QString(65536, QLatin1Char('\''))
          << Repeat(QString::fromUtf8("بَ"), 65536)
          << QString(65535, QLatin1Char(' ')) + QLatin1Char('x')
          << Repeat(QString::fromUtf8("😀"), 65536);
        return t;
    }();
    return texts;
}

QString Shorten(const QString& text)
{
    // A text over 40 units shows only its first 40, plus its full length. For example, a
    // 65536-unit text becomes 40 units followed by "…(65536 chars)". Line breaks and tabs are
    // escaped after the cut, so the count is still the original size.
    QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("…(%1 chars)").arg(text.size()) : text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    shown.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    // The quotes only mark the text's ends; quotes inside it are not escaped.
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

}  // namespace walk
