#pragma once
// A hole as a maker names it: its number 1..n from the top among the holes that exist, which it
// is from the bottom, and where it sits. The model's index k (0..9) is the file's and the
// fingerings'; a person reads this.
#include "model/parameters.h"

#include <string>

namespace ovrin::analysis {

struct HolePlace
{
    int number = 0; // 1..n from the top; 0 for a hole that does not exist
    int fromBottom = 0; // 1 for the lowest hole that exists
    double fromTop = 0; // mm from the top of the bore (joint 0) to the hole's centre
};
HolePlace holePlace(const ParameterSet &params, int k);

// "hole 5", in the command line's words.
std::string holeName(const ParameterSet &params, int k);
// "hole 5 (2nd from the bottom, 200.9 mm from the top)": where a maker finds it on the body.
std::string holeWhere(const ParameterSet &params, int k);

} // namespace ovrin::analysis
