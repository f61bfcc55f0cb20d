/*
 * Turns the text fields of a parameter set into millimetre geometry for a drawing of the bore, and
 * divides a large drawing into overlapping sheets. Joint positions are summed from the top first,
 * and each hole is then placed from them. The hole table is written from that finished geometry,
 * while the sheet cutting depends only on the sizes and cut rules passed to it.
 */
#include "plot/drawing.h"

#include "model/number.h"

#include <algorithm>
#include <cmath>

namespace ovrin {

// Compares the bore's joints only; hole diameters play no part.
double BoreDrawing::largestDiameter() const
{
    return *std::max_element(jointDiameter.begin(), jointDiameter.end());
}

BoreDrawing boreDrawing(const ParameterSet &params)
{
    BoreDrawing bore;
    bore.reedLength = parseNumber(params.text(offsets::reedLength));
    double total = 0;
    for (int j = 0; j < offsets::joints; ++j) {
        bore.jointFromTop[std::size_t(j)] = total;
        bore.jointDiameter[std::size_t(j)] = parseNumber(params.text(offsets::diameter(j)));
        // Added after the joint is stored, so lengths of 10 and 20 put the first joints at 0, 10
        // and 30.
        if (j < offsets::segments)
            total += parseNumber(params.text(offsets::length(j)));
    }
    // Runs after the joints are filled, since holeAt reads them. Absent holes are skipped, so an
    // index into holes need not equal k; the hole's number keeps it.
    for (int k = 0; k < offsets::holes; ++k)
        if (params.holeState(offsets::holeState(k)) != HoleState::None) {
            bore.holes.push_back(holeAt(bore, params, k));
        }
    return bore;
}

DrawnHole holeAt(const BoreDrawing &bore, const ParameterSet &params, int k)
{
    DrawnHole hole;
    hole.number = k;
    hole.place = makerHole(params, k);
    // Hole k sits on joint k + 1, the lower end of segment k.
    hole.fromTop = bore.jointFromTop[std::size_t(k + 1)];
    hole.fromBottom = bore.length() - hole.fromTop;
    hole.diameter = parseNumber(params.text(offsets::holeDiameter(k)));
    hole.chimney = parseNumber(params.text(offsets::holeDepth(k)));
    return hole;
}

std::string millimetres(double value)
{
    // One decimal, rounded as the readouts round, never "-0.0"; a value that is no finite number
    // (a field of 1e400) is written as the field rule read it.
    if (!std::isfinite(value))
        return value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
    return formatFixed1(value);
}

std::vector<TextRow> holeTable(const BoreDrawing &bore)
{
    std::vector<TextRow> rows { { "№", "от верха, мм", "от низа, мм", "диаметр, мм",
        "высота трубки, мм", "в модели" } };
    for (const DrawnHole &hole : bore.holes)
        rows.push_back({ std::to_string(hole.place), millimetres(hole.fromTop),
            millimetres(hole.fromBottom), formatFixed2(hole.diameter), formatFixed2(hole.chimney),
            std::to_string(hole.number) });
    return rows;
}

std::vector<Tile> cutIntoSheets(double width, double height, double window, double windowHeight,
    double overlap, const SheetCuts &cuts)
{
    // Windows start every (window − overlap) mm, or a little sooner where the strip they share
    // must miss something: neighbours share the strip registration needs and no more.
    const auto starts
        = [overlap](double extent, double size, const std::function<bool(double, double)> &clear) {
              std::vector<double> at { 0 };
              // A window no larger than the overlap would never advance, and an infinite extent
              // would never be covered, so both get a single start at 0.
              if (!(size - overlap > 0) || !std::isfinite(extent))
                  return at;
              while (at.back() + size < extent) {
                  double end = at.back() + size;
                  // Tries ends from the full window back to half of it and takes the first clear
                  // strip; with none, the full window stands.
                  for (double e = end; clear && e > at.back() + size / 2; e -= 0.5)
                      if (clear(e - overlap, e)) {
                          end = e;
                          break;
                      }
                  at.push_back(end - overlap);
              }
              return at;
          };
    const std::vector<double> ys = starts(height, windowHeight, cuts.rows);
    const std::vector<double> xs = starts(width, window, cuts.columns);
    const auto extentOf
        = [overlap](const std::vector<double> &at, std::size_t i, double size, double extent) {
              // Recovers the end chosen above: with a 200 window and overlap 10, a cut at 195
              // starts the next at 185, and this tile is 185 + 10 − 0 = 195.
              return i + 1 < at.size() ? at[i + 1] + overlap - at[i]
                                       : std::min(size, std::max(extent - at[i], 0.0));
          };
    std::vector<Tile> tiles;
    for (std::size_t r = 0; r < ys.size(); ++r)
        for (std::size_t c = 0; c < xs.size(); ++c)
            tiles.push_back({ xs[c], ys[r], extentOf(xs, c, window, width),
                extentOf(ys, r, windowHeight, height), int(r), int(c) });
    return tiles;
}

} // namespace ovrin
