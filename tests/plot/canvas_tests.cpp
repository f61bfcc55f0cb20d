/*
 * Draws lines and rectangles on small canvases and reads the pixels back, so that stray paint is
 * caught as well as missing paint. A line starts at the current position and lineTo moves that
 * position to its end; lines and rectangles both leave out their far edge. Each test makes its own
 * canvas, so no pen or position carries over.
 */
#include "plot/canvas.h"

#include <gtest/gtest.h>

using namespace ovrin;

namespace {

TEST(Canvas, LineLeavesOutItsEndPoint)
{
    Canvas canvas(10, 10);
    canvas.setPen(colours::gray);
    canvas.moveTo(2, 8);
    canvas.lineTo(2, 5); // upward: rows 8, 7, 6
    // Checked before the next line is drawn, because that one starts at (2, 5) and paints the
    // pixel this one left out.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(canvas.pixel(2, y), y >= 6 && y <= 8 ? colours::gray : colours::white) << y;
    canvas.lineTo(6, 5); // to the right from the current position: columns 2..5
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(canvas.pixel(x, 5), x >= 2 && x <= 5 ? colours::gray : colours::white) << x;
    canvas.setPen(colours::black);
    canvas.moveTo(9, 0);
    canvas.lineTo(6, 0); // leftward: columns 9, 8, 7
    EXPECT_EQ(canvas.pixel(6, 0), colours::white);
    EXPECT_EQ(canvas.pixel(7, 0), colours::black);
    EXPECT_EQ(canvas.pixel(9, 0), colours::black);
}

TEST(Canvas, EverythingIsClipped)
{
    Canvas canvas(10, 10);
    // No pen is set: a new canvas is expected to draw in black.
    canvas.moveTo(3, 1000000);
    canvas.lineTo(3, -1000000);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(canvas.pixel(3, y), colours::black);
    canvas.setPen(colours::gray);
    canvas.moveTo(10, 9);
    canvas.lineTo(10, 0); // the column right of the picture
    canvas.moveTo(-5, 20);
    canvas.lineTo(30, 20);
    // Covers -3..-1 both ways, one pixel short of the corner (0, 0).
    canvas.rectangle(-3, -3, 0, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (x != 3) {
                EXPECT_EQ(canvas.pixel(x, y), colours::white) << x << "," << y;
            }
        }
    }
}

TEST(Canvas, RectangleFillsWithTheBrushInsideAPenBorder)
{
    Canvas canvas(8, 6);
    canvas.setPen(colours::lightRed);
    canvas.setBrush(colours::lightBlue);
    canvas.rectangle(1, 1, 5, 4); // pixels 1..4 by 1..3
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            Colour expected = colours::white;
            if (x >= 1 && x <= 4 && y >= 1 && y <= 3)
                expected = (x == 1 || x == 4 || y == 1 || y == 3) ? colours::lightRed
                                                                  : colours::lightBlue;
            EXPECT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
        }
    }
}

} // namespace
