/*
 * Keeps one table that describes the fields of an instrument, and an in-memory instrument that
 * starts from it. The table, the texts and the states share one indexing rule: a field's offset
 * less the first offset, so that -2 lands at index 0. The constructor and the default comparison
 * read the table, while copying uses its field kinds to choose between text and state. The hole
 * numbering works on a parameter set's states alone.
 */
#include "model/parameters.h"

#include "model/number.h"

#include <cassert>
#include <cfloat>
#include <cmath>

namespace ovrin {

namespace {

std::array<FieldInfo, offsets::count> makeFieldTable()
{
    const FieldInfo reed { FieldKind::ReedLength, "40.0", Tag::None };
    const FieldInfo diameter { FieldKind::Diameter, "16.0", Tag::BoreDiameter };
    const FieldInfo length { FieldKind::Length, "60.0", Tag::PairedLength };
    const FieldInfo holeDiameter { FieldKind::HoleDiameter, "8.0", Tag::None };
    const FieldInfo holeDepth { FieldKind::HoleDepth, "2.0", Tag::None };
    const FieldInfo holeState { FieldKind::HoleState, "", Tag::None };

    std::array<FieldInfo, offsets::count> table {};
    auto at = [&table](int offset) -> FieldInfo & { return table[offset - offsets::first]; };
    at(offsets::reedLength) = reed;
    for (int j = 0; j < offsets::joints; ++j)
        at(offsets::diameter(j)) = diameter;
    for (int j = 0; j < offsets::segments; ++j)
        at(offsets::length(j)) = length;
    // Must follow the loop above, which gives every length the same text and would overwrite this
    // one.
    at(offsets::length(0)).defaultText = "20.0";
    at(offsets::length(10)).tag = Tag::None; // no segment follows L[10]
    for (int k = 0; k < offsets::holes; ++k) {
        at(offsets::holeDiameter(k)) = holeDiameter;
        at(offsets::holeDepth(k)) = holeDepth;
        at(offsets::holeState(k)) = holeState;
    }
    at(offsets::speedOfSound) = { FieldKind::SpeedOfSound, "343.0", Tag::None };
    at(offsets::airDensity) = { FieldKind::AirDensity, "1.2", Tag::None };
    return table;
}

} // namespace

const FieldInfo &fieldInfo(int offset)
{
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid.
    static const auto table = makeFieldTable();
    assert(offset >= offsets::first && offset <= offsets::last);
    return table[offset - offsets::first];
}

std::string fieldName(int offset)
{
    const auto indexed
        = [](const char *name, int i) { return std::string(name) + "[" + std::to_string(i) + "]"; };
    if (offset == offsets::reedLength)
        return "L[-1]";
    if (offset == offsets::diameter(0))
        return "D[0]";
    if (offset == offsets::speedOfSound)
        return "c";
    // The four fields tested so far lie outside the groups of five and must be caught before the
    // division: 52 % 5 is 2, which would name the speed of sound "d[10]".
    if (offset == offsets::airDensity)
        return "p";
    // Offset 17 gives group 3 and remainder 2, hence "d[3]"; remainder 1 is the diameter at the
    // segment's far end, so 16 is "D[4]".
    const int j = offset / 5;
    switch (offset % 5) {
    case 0:
        return indexed("L", j);
    case 1:
        return indexed("D", j + 1);
    case 2:
        return indexed("d", j);
    case 3:
        return indexed("t", j);
    default:
        return indexed("s", j);
    }
}

Instrument::Instrument()
{
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        m_texts[offset - offsets::first] = fieldInfo(offset).defaultText;
    setAllHoles(HoleState::Open);
}

Instrument Instrument::copyOf(const ParameterSet &params)
{
    Instrument copy;
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (fieldInfo(offset).kind == FieldKind::HoleState)
            copy.setHoleState(offset, params.holeState(offset));
        else
            copy.setText(offset, params.text(offset));
    }
    return copy;
}

std::string Instrument::text(int offset) const
{
    return m_texts[offset - offsets::first];
}

void Instrument::setText(int offset, const std::string &text)
{
    m_texts[offset - offsets::first] = text;
}

HoleState Instrument::holeState(int offset) const
{
    return m_states[offset - offsets::first];
}

void Instrument::setHoleState(int offset, HoleState state)
{
    m_states[offset - offsets::first] = state;
}

void Instrument::setAllHoles(HoleState state)
{
    for (int k = 0; k < offsets::holes; ++k)
        setHoleState(offsets::holeState(k), state);
}

bool sameAsDefault(const std::string &text, int offset)
{
    const double value = parseNumber(text), standard = parseNumber(fieldInfo(offset).defaultText);
    const FieldKind kind = fieldInfo(offset).kind;
    if (kind != FieldKind::SpeedOfSound && kind != FieldKind::AirDensity)
        return value == standard;
    // The range test comes first because converting a double beyond the float range is undefined.
    // "343.000001" counts as the default speed, since both round to the same float.
    return std::fabs(value) <= FLT_MAX && float(value) == float(standard);
}

int makerHole(const ParameterSet &params, int k)
{
    // Without this, an absent hole would take the number of the nearest existing hole above it.
    if (params.holeState(offsets::holeState(k)) == HoleState::None)
        return 0;
    int number = 0;
    for (int i = 0; i <= k; ++i)
        number += params.holeState(offsets::holeState(i)) != HoleState::None;
    return number;
}

int holeCount(const ParameterSet &params)
{
    int n = 0;
    for (int k = 0; k < offsets::holes; ++k)
        n += params.holeState(offsets::holeState(k)) != HoleState::None;
    return n;
}

int holeFromBottom(const ParameterSet &params, int k)
{
    const int number = makerHole(params, k);
    // With holes 0, 2 and 3 present, hole 2 is number 2 of 3, so 3 - 2 + 1 = 2 from the bottom.
    return number == 0 ? 0 : holeCount(params) - number + 1;
}

} // namespace ovrin
