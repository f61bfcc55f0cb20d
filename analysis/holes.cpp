/*
 * Turns a model hole index into the words a maker uses. The place and distances are worked out
 * from the parameters on each call, so the text follows any change to the holes.
 */
#include "analysis/holes.h"

#include "plot/drawing.h"

namespace ovrin::analysis {

HolePlace holePlace(const ParameterSet &params, int k)
{
    const DrawnHole hole = holeAt(boreDrawing(params), params, k);
    return { hole.place, holeFromBottom(params, k), hole.fromTop };
}

std::string holeName(const ParameterSet &params, int k)
{
    return "hole " + std::to_string(makerHole(params, k));
}

namespace {

// The teens are tested first, on the last two digits: 11 gives 11th and 112 gives 112th, while 21
// gives 21st.
std::string ordinal(int n)
{
    const int tens = n % 100;
    const char *suffix = tens >= 11 && tens <= 13 ? "th"
        : n % 10 == 1                             ? "st"
        : n % 10 == 2                             ? "nd"
        : n % 10 == 3                             ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

} // namespace

std::string holeWhere(const ParameterSet &params, int k)
{
    const HolePlace at = holePlace(params, k);
    return "hole " + std::to_string(at.number) + " (" + ordinal(at.fromBottom)
        + " from the bottom, " + millimetres(at.fromTop) + " mm from the top)";
}

} // namespace ovrin::analysis
