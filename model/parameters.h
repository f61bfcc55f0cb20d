#pragma once
// The parameter set of one instrument: 56 values, each a text (or, for a hole, a state).
// Every value is addressed by its offset from the first segment length, L[0].
//
// Offsets: -2 reed length, -1 D[0], then for segment j = 0..10 a group of five from 5j: L[j],
// D[j+1], d[j], t[j], s[j] (the last group has only L[10] and D[11]), then 52 the speed of
// sound and 53 the air density.
#include <array>
#include <string>

namespace ovrin {

// Hole states as the numbers the computation reads. Not Qt::CheckState's order.
enum class HoleState { Open = 0, Closed = 1, None = 2 };

namespace offsets {
constexpr int first = -2;
constexpr int last = 53;
constexpr int count = last - first + 1; // 56
constexpr int reedLength = -2;
constexpr int speedOfSound = 52;
constexpr int airDensity = 53;
constexpr int segments = 11; // L[0]..L[10]
constexpr int joints = 12; // D[0]..D[11]
constexpr int holes = 10;

constexpr int length(int j)
{
    return 5 * j;
} // L[j], j = 0..10
constexpr int diameter(int j)
{
    return j == 0 ? -1 : 5 * (j - 1) + 1;
} // D[j], j = 0..11
constexpr int holeDiameter(int k)
{
    return 5 * k + 2;
} // d[k], k = 0..9
constexpr int holeDepth(int k)
{
    return 5 * k + 3;
} // t[k]
constexpr int holeState(int k)
{
    return 5 * k + 4;
} // s[k]
constexpr int pairedLength(int lengthOffset)
{
    return lengthOffset + 5;
} // L[j] -> L[j+1]
constexpr int holeDiameterOfState(int stateOffset)
{
    return stateOffset - 2;
}
} // namespace offsets

enum class FieldKind {
    ReedLength,
    Length,
    Diameter,
    HoleDiameter,
    HoleDepth,
    HoleState,
    SpeedOfSound,
    AirDensity
};

// The Tag of a field: how the fine-tuning slider treats it.
enum class Tag {
    None = 0,
    PairedLength = 1, // L[0]..L[9]: moving it moves the joint to the next segment, L[j+1]
    BoreDiameter = 2, // D[0]..D[11]: the slider stops at 10 of 1000, short of a zero diameter
};

struct FieldInfo
{
    FieldKind kind;
    const char *defaultText; // the text an instrument starts with (empty for a hole state)
    Tag tag;
};

// What the table of fields says about the control at an offset (first..last).
const FieldInfo &fieldInfo(int offset);

// The field's name in the bore's notation: "L[3]", "D[11]", "d[0]", "t[9]", "s[2]", the reed
// length "L[-1]" (its file section is "Segment -1"), "c" and "p".
std::string fieldName(int offset);

// Whether a field's text computes as its default text does: the same single-precision value
// for the speed of sound and density, which the model reads as floats; the same number for
// the others. Never raises: a value beyond the float range is no default.
bool sameAsDefault(const std::string &text, int offset);

// Access to the parameter set, implemented by the window's controls and by Instrument.
class ParameterSet
{
public:
    virtual ~ParameterSet() = default;
    // The text of the edit field at an offset.
    virtual std::string text(int offset) const = 0;
    // Writes a field's text; an equal text is no change.
    virtual void setText(int offset, const std::string &text) = 0;
    // The state of the hole check box at an offset (offsets::holeState(k)).
    virtual HoleState holeState(int offset) const = 0;
};

// Holes as a maker counts them: 1..n from the top, only the holes that exist (the model's
// hole k is at joint k+1, so the order is the model's with the absent ones left out). 0 for a
// hole that does not exist.
int makerHole(const ParameterSet &params, int k);
// The number of holes that exist.
int holeCount(const ParameterSet &params);
// Which hole it is counted from the bottom: 1 for the lowest that exists; 0 for an absent one.
int holeFromBottom(const ParameterSet &params, int k);

// A plain in-memory instrument with the window's default texts and all holes open.
class Instrument : public ParameterSet
{
public:
    Instrument();
    // Every field and hole state of another parameter set, as a value of its own.
    static Instrument copyOf(const ParameterSet &params);
    std::string text(int offset) const override;
    void setText(int offset, const std::string &text) override;
    HoleState holeState(int offset) const override;
    void setHoleState(int offset, HoleState state);
    void setAllHoles(HoleState state);

private:
    std::array<std::string, offsets::count> m_texts;
    std::array<HoleState, offsets::count> m_states {};
};

} // namespace ovrin
