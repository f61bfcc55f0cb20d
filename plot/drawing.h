#pragma once
// The workshop drawing's content, in millimetres and texts, without a paint device: where the
// joints and holes are along the bore, the tables beside it, and how a long drawing is cut into
// sheets. The Qt side (ui/drawing.*) only places what this computes, so that the PDF, the SVG,
// the printout and the window's tooltips agree to the last digit.
#include "model/parameters.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ovrin {

struct DrawnHole
{
    int number = 0; // 0..9, as the fingerings and the model count
    int place = 0; // 1..n from the top among the holes that exist, as a maker counts them (0: none)
    double fromTop = 0; // mm from joint 0, the start of segment 0, to the hole's centre
    double fromBottom = 0; // mm from the centre to the open end
    double diameter = 0; // mm
    double chimney = 0; // mm, the depth t[k]
    bool vent = false; // a register vent, opened for the second register
};

// The bore as the fields read (the field's own number rule): joint j sits at the running total
// of L[0..j-1]; hole k at joint k+1. Absent holes (s[k] no hole) are left out.
struct BoreDrawing
{
    std::array<double, offsets::joints> jointFromTop {};
    std::array<double, offsets::joints> jointDiameter {};
    double reedLength = 0;
    std::vector<DrawnHole> holes;

    double length() const { return jointFromTop.back(); } // overall, without the reed
    double largestDiameter() const;
};

BoreDrawing boreDrawing(const ParameterSet &params);

// Positions from the top and the bottom of every hole, whether or not it is drawn: the texts of
// the window's tooltips. Hole k = 0..9.
DrawnHole holeAt(const BoreDrawing &bore, const ParameterSet &params, int k);

// A length in millimetres with one decimal, as every dimension of the drawing shows it.
std::string millimetres(double value);

// The holes' table: a header and one row per drawn hole: its number from the top as a maker
// counts them, from the top and from the bottom with one decimal, diameter and chimney with two,
// as the fields hold them (a drill or reamer of 6.25 mm is not one of 6.3), and its index in the
// model and the fingerings (0..9).
using TextRow = std::vector<std::string>;
std::vector<TextRow> holeTable(const BoreDrawing &bore);

// A rectangle of the drawing, in mm from its top left corner.
struct Tile
{
    double x = 0, y = 0, width = 0, height = 0;
    int row = 0, column = 0;
};

// Where a drawing may be cut: whether the strip from `from` to `to` mm (across the drawing's
// width for `columns`, its height for `rows`) may be shared by two neighbouring windows.
struct SheetCuts
{
    std::function<bool(double from, double to)> columns, rows;
};

// Cuts a drawing of `width` × `height` mm into windows of at most `window` × `windowHeight` mm
// that overlap their neighbours by `overlap` mm, row by row: every point of the drawing lies in
// some window (a window larger than `overlap` and a finite drawing assumed: otherwise one
// window), and neighbouring windows share a strip `overlap` wide to glue along. A window ends
// where `cuts` allow its strip, the nearest such place no more than half a window before its
// full size (at its full size if none is); the last of a row or column ends at the drawing's
// edge.
std::vector<Tile> cutIntoSheets(double width, double height, double window, double windowHeight,
    double overlap, const SheetCuts &cuts = {});

// The page of the whole drawing, in mm.
namespace sheet {
constexpr double margin = 15; // around the drawing, on every side
constexpr double minimumContent = 180; // the tables need this much, however short the bore
constexpr double a4Width = 297, a4Height = 210; // A4 landscape
constexpr double a4Margin = 8; // what printers leave unprinted, and more
constexpr double a4Footer = 12; // under each sheet's window: its label and the scale bar
constexpr double a4Overlap = 10;
constexpr double scaleBar = 100; // the bar that checks a printer's scale
// No drawing is made of a bore longer than this (or of one whose length is no finite number):
// its sheets could not be printed, nor its page opened.
constexpr double longest = 100000;
// No drawing is cut into more sheets than this: its time and its file grow with their count,
// and a maker tapes no more together.
constexpr std::size_t mostSheets = 100;
} // namespace sheet

} // namespace ovrin
