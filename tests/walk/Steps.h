#pragma once

// The steps of a walk: what a teacher does, in which window, how; their
// encoding as a line of numbers; and the generator's random numbers.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace walk {

enum class Win { Main, Catalogue, NewStandard, Builder, Scales, Review, Count };

enum class Act { Activate, Close, Hover, Click, Choose, Focus, Type, Count };

const char* WinName(Win w);

// The named controls of each window, as the teacher meets them.
const QStringList& Controls(Win w);

// The buttons: the hot-spots of a picture window, the push buttons of the builder.
int ButtonCount(Win w);

QString ButtonName(Win w, int i);

struct Step {
    Act act = Act::Activate;
    Win win = Win::Main;
    int control = 0;   // control or button index
    quint32 how = 0;   // the manner (the bits below)
    quint32 pick = 0;  // which entry, modulo the entries there are
    int text = 0;      // index into HostileTexts()
    quint32 salt = 0;  // makes a suffixed text unique
};

QString Encode(const Step& s);

std::optional<Step> Decode(const QString& line);

// The bits of Step::how; each act reads its own.
//
// Hover: the left button is held while the pointer moves.
constexpr quint32 kButtonHeld = 1;
// Choose: bits 0-1 the way (ChooseWay); with kWheel, Down and Up are turns of
// the wheel over the list instead of keys.
constexpr quint32 kWayMask = 3;
constexpr quint32 kWheel = 0x100;
enum ChooseWay { kByMouse = 0, kByDown = 1, kByUp = 2, kFromOpenList = 3 };
// Focus: bits 0-1 the reason (mouse, Tab, Backtab, other).
constexpr quint32 kReasonMask = 3;
// Type: bit 0 replaces the box's text, bit 1 pastes instead of typing key by
// key, bits 2-3 choose the text (TextVariant).
enum : quint32 { kReplace = 1, kPaste = 2 };
enum TextKind { kHostileText = 0, kSuffixedText = 1, kStoredText = 2 };
TextKind TextVariant(quint32 how);
ChooseWay WayOf(quint32 how);

// Steps are equal when every field is.
bool operator==(const Step& a, const Step& b);

QString Describe(const Step& s);

// A small generator whose output is the same on every platform.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 Next()
    {
        quint64 z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    quint32 Below(quint32 n) { return n ? quint32(Next() % n) : 0; }
    double Unit() { return double(Next() >> 11) / double(1ULL << 53); }
    // An index chosen with the given weights.
    int Weighted(const std::vector<double>& weights)
    {
        double total = 0;
        for (double w : weights)
            total += w;
        double x = Unit() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (x < weights[i])
                return int(i);
            x -= weights[i];
        }
        return int(weights.size()) - 1;
    }

private:
    quint64 state_;
};

}  // namespace walk
