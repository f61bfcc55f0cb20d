/*
 * Supplies the computing tests with file access, instrument fixtures and a trace label. The bore
 * fixtures start from a default-constructed Instrument and change it through text fields, so their
 * numbers travel as strings. The tuning table takes two passes: its rows are computed first, then
 * their own results become their targets.
 */
#include "tests/support/support.h"

#include <charconv>
#include <fstream>
#include <string>

namespace ovrin::testing {

std::string slurp(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // An unopened or empty file inserts nothing and only sets the failbit of s, leaving an empty
    // string.
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path sourceFile(const std::string &relative)
{
    return std::filesystem::path(OVRIN_SOURCE_DIR) / relative;
}

Instrument defaultWith(HoleState holes)
{
    Instrument instrument;
    instrument.setAllHoles(holes);
    return instrument;
}

std::string describe(const ModelOptions &options)
{
    return "losses " + std::to_string(int(options.losses)) + ", holes "
        + std::to_string(int(options.toneHoles)) + ", end " + std::to_string(int(options.end));
}

TuningTable bothRegisters(const ParameterSet &instrument, ModelOptions options)
{
    TuningTable table;
    for (const TuningRow &row : defaultRows(instrument))
        for (int resonance : { 1, 2 }) {
            // Rows come in pairs: default row n lands at 2n and 2n + 1.
            TuningRow aimed = row;
            aimed.resonance = resonance;
            table.rows.push_back(aimed);
        }
    const std::vector<RowResult> own = computeTable(instrument, table, options, 2);
    for (std::size_t i = 0; i < own.size(); ++i) {
        char buffer[64];
        // Without a precision, to_chars writes the shortest text that parses back to the same
        // double, and adds no terminator, hence the bound at end.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, own[i].played()).ptr;
        table.rows[i].target = std::string(buffer, end) + " Hz";
    }
    return table;
}

Instrument widenedBore()
{
    Instrument widened;
    for (int j = 4; j <= 7; ++j)
        widened.setText(offsets::diameter(j), "16.4");
    return widened;
}

Instrument variedBore()
{
    Instrument instrument;
    for (int j = 0; j < offsets::segments; ++j)
        instrument.setText(offsets::length(j), std::to_string(40 + 3 * j));
    // std::to_string gives a double six decimals, so joint 1 gets "17.500000".
    for (int j = 0; j < offsets::joints; ++j)
        instrument.setText(offsets::diameter(j), std::to_string(18 - 0.5 * j));
    for (int k = 0; k < offsets::holes; ++k) {
        instrument.setText(offsets::holeDiameter(k), std::to_string(5 + 0.4 * k));
        instrument.setText(offsets::holeDepth(k), std::to_string(2 + 0.3 * k));
    }
    return instrument;
}

} // namespace ovrin::testing
