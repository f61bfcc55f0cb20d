/*
 * Reads a reference curve from CSV and brings it onto the sweep's frequency columns, where its
 * resonances can be found. The three steps run in order: parseReferenceCsv() yields points in file
 * order, referenceColumns() sorts and interpolates them, and referenceResonances() walks the
 * columns. The last two must step the frequency identically, since the columns carry no
 * frequencies of their own; NaN marks a column outside the measured range.
 */
#include "plot/reference.h"

#include "model/number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovrin {

namespace {

// Splits at every comma, with no treatment of quotes. Empty cells are kept, so "a,,b" gives three
// and a trailing comma adds an empty last one. The views point into the caller's text.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t comma = line.find(',');
        out.push_back(trimBlanks(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return out;
        line.remove_prefix(comma + 1);
    }
}

} // namespace

bool parseReferenceCsv(std::string_view text, std::vector<ReferencePoint> &points,
    CsvProblem &problem, bool *resistance)
{
    using Kind = CsvProblem::Kind;
    // After a failure, points holds whatever was read before the faulty line. *resistance is only
    // ever set to true, so the caller must initialise it.
    points.clear();
    // A UTF-8 byte order mark would otherwise stick to the first cell and could hide the name
    // frequency_hz.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::size_t frequency = std::string::npos, reactance = std::string::npos, columns = 0;
    int line = 0;
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view row = trimBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines are skipped, so reported numbers match the file's lines,
        // starting from 1.
        ++line;
        if (row.empty())
            continue;
        const std::vector<std::string_view> cells = fields(row);
        if (header) {
            // Lines before the header (ovrin-cli's readouts line) are not the curve's.
            if (std::find(cells.begin(), cells.end(), "frequency_hz") == cells.end())
                continue;
            // Columns may stand in any order: "x,frequency_hz,reactance" gives frequency 1,
            // reactance 2 and three columns. When a name repeats, the last one counts.
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] == "frequency_hz")
                    frequency = i;
                else if (resistance && (cells[i] == "real" || cells[i] == "resistance"))
                    *resistance = true;
                else if (cells[i] == "reactance" || cells[i] == "imaginary")
                    reactance = i;
            }
            if (frequency == std::string::npos || reactance == std::string::npos) {
                problem = { Kind::HeaderColumns, line, 0, 0, {} };
                return false;
            }
            columns = cells.size();
            header = false;
            continue;
        }
        // An equal count also guarantees that both column indices below are within the row.
        if (cells.size() != columns) {
            problem = { Kind::ValueCount, line, cells.size(), columns, {} };
            return false;
        }
        double values[2];
        const std::size_t at[2] = { frequency, reactance };
        for (int k = 0; k < 2; ++k) {
            const std::string_view cell = cells[at[k]];
            const std::optional<double> value = exactNumber(cell);
            if (!value) {
                problem = { Kind::NotNumber, line, 0, 0, std::string(cell) };
                return false;
            }
            values[k] = *value;
        }
        // referenceColumns() takes logarithms of the frequencies, so they must be positive.
        if (values[0] <= 0) {
            problem = { Kind::Frequency, line, 0, 0, {} };
            return false;
        }
        points.push_back({ values[0], values[1] });
    }
    if (header) {
        problem = { Kind::NoHeader, 1, 0, 0, {} };
        return false;
    }
    if (points.size() < 2) {
        problem = { Kind::TooFewPoints, line, 0, 0, {} };
        return false;
    }
    return true;
}

std::vector<double> referenceColumns(std::vector<ReferencePoint> points, int width)
{
    // Interpolation needs rising frequencies; points of equal frequency keep their file order.
    std::stable_sort(points.begin(), points.end(),
        [](const ReferencePoint &a, const ReferencePoint &b) { return a.hz < b.hz; });
    std::vector<double> columns;
    double f = sweepStartHz;
    std::size_t i = 0;
    // Gives width + 1 values. The factor is applied before use, so column 0 lies one step above
    // sweepStartHz.
    for (int x = 0; x <= width; ++x) {
        f = f * sweepStepFactor; // the sweep's own frequencies
        double value = std::numeric_limits<double>::quiet_NaN();
        if (!points.empty() && f >= points.front().hz && f <= points.back().hz) {
            // The index never goes back, which relies on f rising from column to column. It stops
            // with f between points i and i + 1.
            while (i + 1 < points.size() && points[i + 1].hz < f)
                ++i;
            const ReferencePoint &a = points[i];
            const ReferencePoint &b = points[std::min(i + 1, points.size() - 1)];
            const double span = std::log(b.hz) - std::log(a.hz);
            // Linear in the logarithm of frequency: between 100 Hz at 0 and 400 Hz at 2, 200 Hz
            // gives t = 0.5 and a value of 1. Two points of equal frequency would divide by zero,
            // so the first is taken.
            const double t = span > 0 ? (std::log(f) - std::log(a.hz)) / span : 0;
            value = a.reactance + t * (b.reactance - a.reactance);
        }
        columns.push_back(value);
    }
    return columns;
}

Resonances referenceResonances(const std::vector<double> &columns, bool lossy)
{
    Resonances F { 0, 0, 0 };
    int found = 0;
    // The NaN start means the first column has no predecessor to fall from; later NaN columns
    // likewise prevent a resonance across a gap. Resonances not found stay 0.
    double f = sweepStartHz, ap = std::numeric_limits<double>::quiet_NaN();
    for (double a : columns) {
        const double fp = f;
        f = f * sweepStepFactor;
        if (lossy) {
            // Only a fall through zero: with losses the reactance also falls while still
            // positive, just below a resonance.
            if (found < 3 && std::isfinite(ap) && std::isfinite(a) && ap > 0 && a <= 0)
                F[std::size_t(found++)] = a < 0 ? fp + (f - fp) * ap / (ap - a) : f;
        } else if (found < 3 && std::isfinite(ap) && std::isfinite(a) && ap > a && ap > 0) {
            // Without losses the reactance jumps from positive to negative at a pole, so its
            // reciprocal is interpolated: ap = 1 and a = -3 put the pole three quarters of the
            // way, nearer the larger magnitude. If a has not fallen below zero, the middle of the
            // step is taken.
            F[std::size_t(found++)] = a < 0 ? fp + (f - fp) * a / (a - ap) : fp + (f - fp) * 0.5;
        }
        ap = a;
    }
    return F;
}

} // namespace ovrin
