/*
 * Fills, compares, loads and saves a whole instrument held as a plain value. Loading reads the
 * file into a copy of the state, moves what the file held beyond the bore's fields into it, and
 * assigns it back as the last step. Saving goes the other way and first resolves the tuning table,
 * whose rows are computed from the instrument while the user has none. Which holes exist follows
 * from the hole states and the user's rows, so both must be in place before vent numbers are
 * turned into hole indices.
 */
#include "project/instrumentstate.h"
#include "project/instrumentio.h"

namespace ovrin {

InstrumentState::InstrumentState()
{
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        texts[index(offset)] = fieldInfo(offset).defaultText;
    holes.fill(HoleState::Open);
}

// The unread entries count too: two instruments with equal values differ when a save would write
// back different leftovers.
bool InstrumentState::operator==(const InstrumentState &other) const
{
    return texts == other.texts && holes == other.holes && options == other.options
        && tuning == other.tuning && customRows == other.customRows && air == other.air
        && fit == other.fit && unread == other.unread && player == other.player
        && vents == other.vents;
}

void InstrumentState::forgetUnreadChanged(const InstrumentState &before)
{
    const TuningTable &a = before.tuning, &b = tuning;
    const auto changed = [&](const UnreadEntry &entry) {
        if (entry.section == "Fit")
            return before.fit != fit;
        if (entry.section == "Player")
            return before.player != player;
        if (entry.section == "Model")
            return before.options != options;
        if (entry.section == "Holes")
            return before.existingHoles() != existingHoles();
        if (entry.key == "A4")
            return a.a4 != b.a4;
        if (entry.key == "Register")
            return a.octave != b.octave;
        if (entry.key == "Temperament")
            return a.temperament != b.temperament;
        if (entry.key == "Tonic")
            return a.tonic != b.tonic;
        // Choosing another temperament drops the kept text even when the custom cents stay equal.
        if (entry.key == "Cents")
            return a.customCents != b.customCents || a.temperament != b.temperament;
        // An entry that matches no case above stays and is written back by the next save.
        return false;
    };
    std::erase_if(unread, changed);
}

TuningTable InstrumentState::table() const
{
    TuningTable table = tuning;
    // Rows left in `tuning` are ignored here, so the defaults follow the present hole states.
    if (!customRows)
        table.rows = defaultRows(*this);
    return table;
}

std::array<bool, offsets::holes> InstrumentState::existingHoles() const
{
    // The default rows leave out the holes absent now: only rows of the user's own add any.
    return ovrin::existingHoles(*this, customRows ? tuning.rows : std::vector<TuningRow> {});
}

InstrumentState InstrumentState::withExistingHoles() const
{
    InstrumentState present = *this;
    const std::array<bool, offsets::holes> exists = existingHoles();
    for (std::size_t k = 0; k < exists.size(); ++k)
        if (exists[k] && present.holes[k] == HoleState::None)
            present.holes[k] = HoleState::Open;
    return present;
}

FileExtras load(InstrumentState &state, const std::string &path, bool instrumentOnly)
{
    // LoadFromIni may throw; working on a copy leaves the caller's state whole.
    InstrumentState read = state;
    FileExtras extras = LoadFromIni(read, path, instrumentOnly);
    read.options = extras.options;
    read.air = extras.air;
    read.fit = extras.fit;
    read.player = extras.player;
    read.customRows = extras.tuning.has_value();
    read.tuning = extras.tuning.value_or(TuningTable {});
    read.unread = extras.unread();
    // The file's layout: the holes it lists absent, every other one present as it was.
    if (extras.absent)
        for (std::size_t k = 0; k < read.holes.size(); ++k) {
            // With "Absent=2", hole 2 becomes None, a hole that was None turns Open, and a closed
            // one stays closed.
            if ((*extras.absent)[k])
                read.holes[k] = HoleState::None;
            else if (read.holes[k] == HoleState::None)
                read.holes[k] = HoleState::Open;
        }
    // The vents as the file numbers them, among the holes that exist as read.
    read.vents = extras.vents ? ventsOfNumbers(*extras.vents, read.existingHoles())
                              : std::array<bool, offsets::holes> {};
    state = std::move(read);
    return extras;
}

void save(const InstrumentState &state, const std::string &path)
{
    const TuningTable table = state.table();
    // Default rows with A4 at 442 still count as custom, so that the reference is written.
    const bool custom = state.customRows || table.a4 != 440 || table.octave
        || table.temperament != Temperament::Equal;
    saveInstrument(state, path, state.options, &table, custom, state.air ? &*state.air : nullptr,
        state.fit ? &*state.fit : nullptr, &state.unread, state.player ? &*state.player : nullptr,
        &state.vents);
}

} // namespace ovrin
