#include "plot/drawing.h"

#include "model/number.h"

#include <algorithm>
#include <cmath>

namespace ovrin {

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
        if (j < offsets::segments)
            total += parseNumber(params.text(offsets::length(j)));
    }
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

std::vector<Tile> cutIntoSheets(
    double width, double height, double window, double windowHeight, double overlap)
{
    // Windows start every (window − overlap) mm: neighbours share the strip registration needs
    // and no more, the last one running over onto empty paper.
    const auto starts = [overlap](double extent, double size) {
        std::vector<double> at { 0 };
        const double step = size - overlap;
        if (!(step > 0) || !std::isfinite(extent))
            return at;
        while (at.back() + size < extent)
            at.push_back(at.back() + step);
        return at;
    };
    std::vector<Tile> tiles;
    const std::vector<double> ys = starts(height, windowHeight);
    const std::vector<double> xs = starts(width, window);
    for (std::size_t r = 0; r < ys.size(); ++r)
        for (std::size_t c = 0; c < xs.size(); ++c)
            tiles.push_back({ xs[c], ys[r], window, windowHeight, int(r), int(c) });
    return tiles;
}

} // namespace ovrin
