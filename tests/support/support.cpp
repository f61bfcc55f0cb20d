#include "tests/support/support.h"

#include <fstream>

namespace ovrin::testing {

std::string slurp(const std::filesystem::path &path)
{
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

} // namespace ovrin::testing
