#include "plot/drawing.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ovrin;
using ovrin::testing::defaultWith;

// Where a maker drills: every hole's centre from the top (the start of segment 0, the reed's
// length not counted) and from the open end, and the joints' running totals.
TEST(Drawing, HolesSitAtTheRunningTotalsOfTheLengths)
{
    Instrument instrument = defaultWith(HoleState::Open); // L[0] 20, L[1..10] 60, reed 40
    instrument.setText(offsets::length(3), "55.5");
    instrument.setText(offsets::holeDiameter(4), "6.25");
    instrument.setHoleState(offsets::holeState(7), HoleState::None);
    instrument.setHoleState(offsets::holeState(2), HoleState::Closed);
    const BoreDrawing bore = boreDrawing(instrument);

    EXPECT_DOUBLE_EQ(bore.length(), 20 + 9 * 60 + 55.5);
    EXPECT_DOUBLE_EQ(bore.reedLength, 40);
    EXPECT_DOUBLE_EQ(bore.jointFromTop[4], 20 + 60 + 60 + 55.5);
    ASSERT_EQ(bore.holes.size(), 9u); // hole 7 is absent; a closed hole is still drilled
    EXPECT_EQ(bore.holes[7].number, 8);
    EXPECT_EQ(bore.holes[7].place, 8); // a maker counts from 1 the holes that exist
    const DrawnHole &four = bore.holes[4];
    EXPECT_DOUBLE_EQ(four.fromTop, 20 + 3 * 60 + 55.5);
    EXPECT_DOUBLE_EQ(four.fromBottom, 6 * 60);
    EXPECT_DOUBLE_EQ(four.diameter, 6.25);
    EXPECT_DOUBLE_EQ(four.chimney, 2);
    EXPECT_DOUBLE_EQ(holeAt(bore, instrument, 7).fromTop, 20 + 6 * 60 + 55.5); // for its tooltip

    const std::vector<TextRow> table = holeTable(bore);
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[5], (TextRow { "5", "255.5", "360.0", "6.25", "2.00", "4" }));
    EXPECT_EQ(table[9], (TextRow { "9", "555.5", "60.0", "8.00", "2.00", "9" }));
}

// Fields read by the field rule: "12,5" is 12, a text that is no number 0.
TEST(Drawing, ReadsTheFieldsAsTheComputationDoes)
{
    Instrument instrument = defaultWith(HoleState::Open);
    instrument.setText(offsets::length(0), "12,5");
    instrument.setText(offsets::length(1), "abc");
    const BoreDrawing bore = boreDrawing(instrument);
    EXPECT_DOUBLE_EQ(bore.holes[0].fromTop, 12);
    EXPECT_DOUBLE_EQ(bore.holes[1].fromTop, 12);
    EXPECT_EQ(millimetres(-0.04), "0.0");
    EXPECT_EQ(millimetres(0.05), "0.1");
}

// Sheets cover the whole drawing, each overlapping its neighbours by exactly the overlap that
// registration needs, never by most of a sheet (the last one runs over onto empty paper).
TEST(Drawing, SheetsCoverTheDrawingWithOverlap)
{
    const double window = 281, height = 182, overlap = 10;
    struct Case
    {
        double width, height;
        int columns, rows;
    };
    const Case cases[] = {
        { 100, 100, 1, 1 }, // smaller than a sheet: one, from the corner
        { 281, 182, 1, 1 }, // exactly one
        { 281.01, 182, 2, 1 },
        { 650, 320, 3, 2 },
        { 2600, 150, 10, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<Tile> tiles = cutIntoSheets(c.width, c.height, window, height, overlap);
        ASSERT_EQ(int(tiles.size()), c.columns * c.rows);
        EXPECT_EQ(tiles.back().column + 1, c.columns);
        EXPECT_EQ(tiles.back().row + 1, c.rows);
        for (double x = 0; x <= c.width; x += 0.5)
            for (double y = 0; y <= c.height; y += 0.5 * c.height)
                EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(),
                    [&](const Tile &t) {
                        return x >= t.x && x <= t.x + t.width && y >= t.y && y <= t.y + t.height;
                    }))
                    << x << ", " << y;
        for (std::size_t i = 1; i < tiles.size(); ++i) {
            if (tiles[i].row == tiles[i - 1].row) {
                EXPECT_DOUBLE_EQ(tiles[i - 1].x + window - tiles[i].x, overlap);
            }
        }
    }
    // A window no larger than the overlap, or a drawing of no finite size, is one window.
    EXPECT_EQ(cutIntoSheets(1000, 100, 10, 100, 10).size(), 1u);
    EXPECT_EQ(cutIntoSheets(INFINITY, 100, 281, 182, 10).size(), 1u);
}
