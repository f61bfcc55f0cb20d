// The text-to-number rule against a slow reference of the same grammar: a regular expression
// finds the number's text and the C library converts it in the "C" locale.
#include "model/number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

static double reference(const std::string &text)
{
    static const std::regex number(
        R"(^[ \t\n\v\f\r]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?))");
    std::smatch match;
    if (!std::regex_search(text, match, number))
        return 0;
    return std::strtod(match[1].str().c_str(), nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 400)
        return 0; // the reference regex is slow on long texts; long numbers are seeded
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (text.find('\0') != std::string::npos)
        return 0; // fields hold no NUL
    const double ours = ovrin::parseNumber(text);
    const double theirs = reference(text);
    if (std::memcmp(&ours, &theirs, sizeof ours) != 0 && !(ours == 0 && theirs == 0))
        std::abort();
    return 0;
}
