/*
 * Supplies file contents, source-tree paths, prepared instruments and a text form of the model
 * options. Both instruments start default-constructed and are changed through their setters.
 */
#include "tests/support/support.h"

#include <fstream>
#include <string>

namespace ovrin::testing {

std::string slurp(const std::filesystem::path &path)
{
    // Binary mode keeps line endings as stored on every platform.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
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

Instrument variedBore()
{
    Instrument instrument;
    // Lengths rise by 3 and diameters fall by 0.5, so segment 2 is 46 long and narrows from 17 to
    // 16.5.
    for (int j = 0; j < offsets::segments; ++j)
        instrument.setText(offsets::length(j), std::to_string(40 + 3 * j));
    for (int j = 0; j < offsets::joints; ++j)
        instrument.setText(offsets::diameter(j), std::to_string(18 - 0.5 * j));
    for (int k = 0; k < offsets::holes; ++k) {
        instrument.setText(offsets::holeDiameter(k), std::to_string(5 + 0.4 * k));
        instrument.setText(offsets::holeDepth(k), std::to_string(2 + 0.3 * k));
    }
    return instrument;
}

} // namespace ovrin::testing
