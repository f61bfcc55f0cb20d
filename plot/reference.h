#pragma once
// A reference curve to lay over the plot: a computed or measured input impedance from a CSV
// file, brought onto the plot's columns.
#include "model/sweep.h"

#include <string>
#include <string_view>
#include <vector>

namespace ovrin {

struct ReferencePoint
{
    double hz; // frequency, Hz
    double reactance; // Pa·s/m³
};

// Why a CSV is no curve, and where: for the window to word in its own language.
struct CsvProblem
{
    enum class Kind {
        None,
        NoHeader, // no line names frequency_hz
        HeaderColumns, // the header names frequency_hz but no reactance or imaginary
        ValueCount, // `values` values where the header has `columns`
        NotNumber, // `text` is not a number
        Frequency, // a frequency of 0 Hz or below
        TooFewPoints, // fewer than two points
    };
    Kind kind = Kind::None;
    int line = 0; // 1 = the first line of the file
    std::size_t values = 0, columns = 0;
    std::string text;
};

// A CSV whose header names the columns: "frequency_hz" and either "reactance" or "imaginary"
// (with "real" beside it, or any other columns, ignored), as ovrin-cli --csv writes it or a
// measurement gives it. False, with the problem and its line, for anything else; at least two
// points, frequencies above 0, numbers with a point. Lines before the header are skipped.
// `resistance`, when given, tells whether the header has a resistance ("real" or "resistance")
// beside the reactance: a curve with losses.
bool parseReferenceCsv(std::string_view text, std::vector<ReferencePoint> &points,
    CsvProblem &problem, bool *resistance = nullptr);

// The curve at each column's frequency, interpolated linearly in the logarithm of the
// frequency; NaN for columns outside the points' range.
std::vector<double> referenceColumns(std::vector<ReferencePoint> points, int width = plotWidth);

// The first three resonances of a curve on the columns, by the rule of the sweep: where the
// reactance falls from a positive value between two columns. A curve with losses by the rule
// of the lossy sweep: where it falls through zero, the crossing interpolated between them.
Resonances referenceResonances(const std::vector<double> &columns, bool lossy = false);

} // namespace ovrin
