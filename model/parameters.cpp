#include "model/parameters.h"

#include <cassert>

namespace ovrin {

namespace {

std::array<FieldInfo, offsets::count> makeFieldTable()
{
    const FieldInfo reed { FieldKind::ReedLength, "40.0", 0, "Эффективная длина трости",
        PopupMenu::None, Background::Window };
    const FieldInfo diameter { FieldKind::Diameter, "16.0", 2, "Диаметр канала",
        PopupMenu::Diameters, Background::Wall };
    const FieldInfo length { FieldKind::Length, "60.0", 1, "Длина канала", PopupMenu::None,
        Background::Window };
    const FieldInfo holeDiameter { FieldKind::HoleDiameter, "8.0", 0, "Диаметр отверстия",
        PopupMenu::None, Background::Window };
    const FieldInfo holeDepth { FieldKind::HoleDepth, "2.0", 0, "Глубина отверстия",
        PopupMenu::Depths, Background::Wall };
    const FieldInfo holeState { FieldKind::HoleState, "", 0, "", PopupMenu::None,
        Background::ButtonFace };

    std::array<FieldInfo, offsets::count> table {};
    auto at = [&table](int offset) -> FieldInfo & { return table[offset - offsets::first]; };
    at(offsets::reedLength) = reed;
    for (int j = 0; j < offsets::joints; ++j)
        at(offsets::diameter(j)) = diameter;
    for (int j = 0; j < offsets::segments; ++j)
        at(offsets::length(j)) = length;
    at(offsets::length(0)).defaultText = "20.0";
    at(offsets::length(10)).tag = 0; // no segment follows L[10]
    for (int k = 0; k < offsets::holes; ++k) {
        at(offsets::holeDiameter(k)) = holeDiameter;
        at(offsets::holeDepth(k)) = holeDepth;
        at(offsets::holeState(k)) = holeState;
    }
    at(offsets::speedOfSound)
        = { FieldKind::SpeedOfSound, "343.0", 0, "", PopupMenu::None, Background::Window };
    at(offsets::airDensity)
        = { FieldKind::AirDensity, "1.2", 0, "", PopupMenu::None, Background::Window };
    return table;
}

} // namespace

const FieldInfo &fieldInfo(int offset)
{
    static const auto table = makeFieldTable();
    assert(offset >= offsets::first && offset <= offsets::last);
    return table[offset - offsets::first];
}

Instrument::Instrument()
{
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        m_texts[offset - offsets::first] = fieldInfo(offset).defaultText;
    setAllHoles(HoleState::Open);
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

} // namespace ovrin
