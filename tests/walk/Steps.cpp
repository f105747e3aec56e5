/*
 * Names, lists and describes the walk's steps, and turns each step into a line of seven numbers
 * and back. Every table here is indexed by the int value of Win, so its entries must stay in the
 * order of that enum. Encode and Decode must agree field for field. Describe reads the bits of
 * Step::how through TextVariant and WayOf, the same way the driver reads them. The text index
 * points into HostileTexts().
 */
#include "walk/Steps.h"

#include "walk/Texts.h"

namespace walk {

const char* WinName(Win w)
{
    static const char* const names[] = {"MainScreen",    "TotalStandards", "StandardAdd",
                                        "Rubricon",      "StandardScale",  "SelectedStandards"};
    return names[int(w)];
}

const QStringList& Controls(Win w)
{
    // Sized by Win::Count, one list per window in enum order; the main screen has no named
    // controls. Step::control indexes these lists.
    static const std::array<QStringList, int(Win::Count)> controls = {{
        {},
        {"GradeLevel", "Subject", "Domain", "Standards", "BenchMarks", "BenchMark"},
        {"GradeLevel", "Subject", "Domain", "Standard"},
        {"UnitName", "Standard", "Level", "Meas", "Bench", "ArabicLevelNotes", "ArabicName", "Measures", "BenchMark"},
        {"ScaleName", "ScaleGrade", "ScaleValue"},
        {"UnitName", "Standards"},
    }};
    return controls[int(w)];
}

int ButtonCount(Win w)
{
    // One count per window in Win order. Hover uses a control index at or past this count for the
    // bare window.
    static const int counts[] = {5, 4, 2, 5, 2, 2};
    return counts[int(w)];
}

QString ButtonName(Win w, int i)
{
    // The builder's push buttons are numbered from 1, for example button 0 is "Command1". The
    // hot-spots of the other windows are numbered from 0, for example "Image1_0".
    if (w == Win::Builder)
        return QStringLiteral("Command%1").arg(i + 1);
    return QStringLiteral("Image1_%1").arg(i);
}

QString Encode(const Step& s)
{
    // The fields are written in the order Decode reads them back. The text is written as its
    // index, not as the text itself.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(int(s.act))
        .arg(int(s.win))
        .arg(s.control)
        .arg(s.how)
        .arg(s.pick)
        .arg(s.text)
        .arg(s.salt);
}

std::optional<Step> Decode(const QString& line)
{
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    // The line must hold exactly seven fields after runs of blanks are collapsed, so a short or
    // long line is refused. A line starting with '#' is a comment.
    if (parts.size() != 7 || line.startsWith(QLatin1Char('#')))
        return std::nullopt;
    Step s;
    s.act = Act(parts[0].toInt());
    s.win = Win(parts[1].toInt());
    s.control = parts[2].toInt();
    s.how = parts[3].toUInt();
    s.pick = parts[4].toUInt();
    s.text = parts[5].toInt();
    s.salt = parts[6].toUInt();
    // Only act, win and text are range-checked. For example, "7 0 0 0 0 0 0" is refused because 7
    // equals Act::Count. The other fields are taken as they are, since pick is reduced modulo the
    // entries and control is looked up with bounds.
    if (int(s.act) < 0 || s.act >= Act::Count || int(s.win) < 0 || s.win >= Win::Count ||
        s.text < 0 || s.text >= HostileTexts().size())
        return std::nullopt;
    return s;
}

TextKind TextVariant(quint32 how)
{
    // 3 is the hostile text as well: two of the four draws type it as it is.
    const quint32 kind = (how >> 2) & 3;
    return kind == 3 ? kHostileText : TextKind(kind);
}

ChooseWay WayOf(quint32 how)
{
    return ChooseWay(how & kWayMask);
}

bool operator==(const Step& a, const Step& b)
{
    return a.act == b.act && a.win == b.win && a.control == b.control && a.how == b.how && a.pick == b.pick &&
           a.text == b.text && a.salt == b.salt;
}

QString Describe(const Step& s)
{
    const QString win = QString::fromLatin1(WinName(s.win));
    QString what;
    const QStringList& controls = Controls(s.win);
    // A control index outside the window's list leaves the name empty rather than reading past the
    // list.
    const QString control = s.control >= 0 && s.control < controls.size() ? controls[s.control] : QString();
    switch (s.act) {
    case Act::Activate:
        what = QStringLiteral("activate");
        break;
    case Act::Close:
        what = QStringLiteral("close by the frame");
        break;
    case Act::Hover:
        what = QStringLiteral("move the pointer over %1%2")
                   .arg(s.control < ButtonCount(s.win) ? ButtonName(s.win, s.control) : QStringLiteral("the bare window"))
                   .arg(s.how & kButtonHeld ? QStringLiteral(" with the button held") : QString());
        break;
    case Act::Click:
        what = QStringLiteral("click %1").arg(ButtonName(s.win, s.control));
        // Button 3 of the catalogue is the one whose description shows the typed answer. The salt
        // is shown only when the answer carries the unique suffix.
        if (s.win == Win::Catalogue && s.control == 3)
            what += QStringLiteral(" (answer %1%2)")
                        .arg(Shorten(HostileTexts()[s.text]))
                        .arg(TextVariant(s.how) == kSuffixedText ? QStringLiteral(" + suffix %1").arg(s.salt) : QString());
        break;
    case Act::Choose: {
        static const char* const ways[] = {"by the mouse", "by Down", "by Up", "from the open list / clear"};
        static const char* const wheel[] = {"", "by the wheel down", "by the wheel up", ""};
        const int way = WayOf(s.how);
        what = QStringLiteral("choose entry #%1 of %2 %3")
                   .arg(s.pick)
                   .arg(control)
                   .arg(QLatin1String((s.how & kWheel) && (way == kByDown || way == kByUp) ? wheel[way] : ways[way]));
        break;
    }
    case Act::Focus:
        what = QStringLiteral("focus %1 (reason %2)").arg(control).arg(s.how & kReasonMask);
        break;
    case Act::Type: {
        // Indexed by TextVariant, which yields only 0 to 2. The hostile text itself adds nothing
        // to the description.
        static const char* const variants[] = {"", " + unique suffix", " (a stored text instead)", ""};
        what = QStringLiteral("%1 %2 into %3: %4%5")
                   .arg(s.how & kPaste ? QStringLiteral("paste") : QStringLiteral("type"))
                   .arg(s.how & kReplace ? QStringLiteral("replacing") : QStringLiteral("appending"))
                   .arg(control)
                   .arg(Shorten(HostileTexts()[s.text]))
                   .arg(QLatin1String(variants[TextVariant(s.how)]));
        break;
    }
    default:
        break;
    }
    return win + QStringLiteral(": ") + what;
}

}  // namespace walk
