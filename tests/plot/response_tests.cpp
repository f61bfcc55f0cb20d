#include "model/fault.h"
#include "plot/response.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace ovrin;

namespace {

bool isGridColumn(int x)
{
    return x % 10 == 0 || (x % 120 == 1 && x <= 841);
}

bool isGridRow(int y)
{
    return y % 50 == 0;
}

// Rows of column x in the bar colour, counted from the bottom.
int barPixels(const Canvas &canvas, int x, Colour colour)
{
    int count = 0;
    for (int y = canvas.height() - 1; y >= 0 && canvas.pixel(x, y) == colour; --y)
        ++count;
    return count;
}

TEST(Grid, ColumnsOctavesAndRowsArePixelExact)
{
    ResponsePlot plot;
    plot.clear();
    plot.setka();
    const Canvas &canvas = plot.canvas();
    ASSERT_EQ(canvas.width(), 929);
    ASSERT_EQ(canvas.height(), 200);
    for (int x = 0; x < canvas.width(); ++x) {
        for (int y = 0; y < canvas.height(); ++y) {
            Colour expected = colours::white;
            if (isGridColumn(x) || isGridRow(y))
                expected = colours::gray;
            else if (x == 928 || y == 199)
                expected = colours::black; // the first picture's border: a new black pen
            ASSERT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
        }
    }
    // The octave lines are two pixels wide up to 840/841 and stop there.
    for (int x : { 0, 1, 120, 121, 840, 841 })
        EXPECT_EQ(canvas.pixel(x, 100 + 25), colours::gray) << x;
    for (int x : { 2, 119, 122, 842, 921, 927 })
        EXPECT_NE(canvas.pixel(x, 125), colours::gray) << x;
}

TEST(Grid, BorderTakesThePenOfThePreviousDrawing)
{
    Instrument instrument;
    ResponsePlot plot;
    recompute(instrument, plot);
    EXPECT_EQ(plot.canvas().pixel(928, 125), colours::black) << "first picture";
    recompute(instrument, plot);
    EXPECT_EQ(plot.canvas().pixel(928, 125), colours::gray) << "after a completed one";
}

TEST(Bars, HeightOnTheLinearScale)
{
    struct Case
    {
        double X;
        int pixels;
        Colour colour;
    };
    const Case cases[] = {
        { 199999, 0, colours::lightRed },
        { 200000, 1, colours::lightRed },
        { 300000, 2, colours::lightRed },
        { -1234567, 11, colours::lightBlue },
        { 0, 0, colours::lightBlue },
        { 20099999, 199, colours::lightRed },
        { 20100000, 200, colours::lightRed },
        { -5e9, 200, colours::lightBlue },
        // Far beyond an int (2.1e14 and more): the bar still fills its column.
        { 3e14, 200, colours::lightRed },
        { -1e300, 200, colours::lightBlue },
    };
    for (const Case &c : cases) {
        ResponsePlot plot;
        plot.start();
        plot.bar(333, c.X); // a column without grid lines
        EXPECT_EQ(barPixels(plot.canvas(), 333, c.colour), c.pixels) << "X " << c.X;
        EXPECT_EQ(plot.canvas().pixel(333, 50 * (c.pixels > 150 ? 1 : 3)),
            c.pixels > 150 ? c.colour : colours::gray);
    }
}

TEST(Bars, HeightOnTheLogarithmicScale)
{
    struct Case
    {
        double X;
        int pixels;
    };
    const Case cases[] = {
        { 1.2214, 0 },
        { 1.2215, 1 },
        { 1, 0 },
        { 0.001, 0 },
        { -10, 22 },
        { 1e5, 114 },
        { 536.0e6, 199 },
        { 536.3e6, 200 },
    };
    for (const Case &c : cases) {
        ResponsePlot plot;
        plot.logarithmic = true;
        plot.start();
        plot.bar(333, c.X);
        const Colour colour = c.X > 0 ? colours::lightRed : colours::lightBlue;
        EXPECT_EQ(barPixels(plot.canvas(), 333, colour), c.pixels) << "X " << c.X;
    }
    ResponsePlot plot;
    plot.logarithmic = true;
    plot.start();
    try {
        plot.bar(5, 0.0);
        FAIL() << "log of 0 must fault";
    } catch (const FloatFault &e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

TEST(Bars, ColumnBeyondThePictureIsClipped)
{
    ResponsePlot plot;
    plot.start();
    std::vector<Colour> before;
    for (int y = 0; y < 200; ++y)
        before.push_back(plot.canvas().pixel(928, y));
    plot.bar(929, 1e9);
    plot.bar(500, 1e9); // draws, and
    plot.bar(501, -1e9);
    const Canvas &canvas = plot.canvas();
    for (int y = 0; y < 200; ++y)
        EXPECT_EQ(canvas.pixel(928, y), before[y]);
    EXPECT_EQ(canvas.pixel(500, 0), colours::lightRed);
    EXPECT_EQ(canvas.pixel(501, 0), colours::lightBlue);
}

// A fault in the sweep keeps the bars drawn so far, without the second grid; the next picture's
// border takes the last bar's colour.
TEST(Bars, FaultLeavesThePartialPicture)
{
    ResponsePlot plot;
    plot.logarithmic = true;
    plot.start();
    for (int x = 0; x < 100; ++x)
        plot.column(x, -1e8);
    EXPECT_THROW(plot.column(100, 0.0), FloatFault);
    const Canvas &canvas = plot.canvas();
    EXPECT_EQ(canvas.pixel(50, 50), colours::lightBlue) << "bar over the first grid";
    EXPECT_EQ(canvas.pixel(155, 10), colours::white) << "no bar after the fault";
    plot.start();
    EXPECT_EQ(canvas.pixel(928, 125), colours::lightBlue);
}

TEST(Recompute, DrawsTheDefaultInstrumentAndNamesItsResonances)
{
    Instrument instrument;
    ResponsePlot plot;
    const Readouts readouts = recompute(instrument, plot);
    EXPECT_EQ(readouts[0], "A#5 +36   (952.33 Гц)");
    EXPECT_EQ(readouts[1].substr(readouts[1].find('(')), "(1175.91 Гц)");
    EXPECT_EQ(readouts[2].substr(readouts[2].find('(')), "(1273.17 Гц)");

    instrument.setAllHoles(HoleState::None);
    const Readouts bare = recompute(instrument, plot);
    EXPECT_EQ(bare[0].substr(bare[0].find('(')), "(128.60 Гц)");

    // Around the first maximum (128.60 Hz, between columns 236 and 237) the reactance rises
    // to a full red column and falls to a full blue one, under the grid's row lines.
    const Canvas &canvas = plot.canvas();
    for (int x : { 235, 236 }) {
        EXPECT_EQ(canvas.pixel(x, 1), colours::lightRed) << x;
        EXPECT_EQ(canvas.pixel(x, 50), colours::gray) << x;
    }
    for (int x : { 237, 238 })
        EXPECT_EQ(canvas.pixel(x, 1), colours::lightBlue) << x;
}

// The bore's columns, computed once for every fingering, draw the same picture and name the
// same resonances as the sweep of the fingering itself, to the bit, under each model that walks
// complex impedances; columns made under other options are not used; a bore that faults
// faults as it does without them.
// The pictures of two plots, index for index.
bool samePicture(const ResponsePlot &a, const ResponsePlot &b)
{
    const Canvas &x = a.canvas(), &y = b.canvas();
    return x.width() == y.width() && x.height() == y.height() && x.palette() == y.palette()
        && std::equal(x.indices(), x.indices() + std::size_t(x.width()) * x.height(), y.indices());
}

TEST(Recompute, TheBoresColumnsDrawTheSamePicture)
{
    Instrument instrument;
    for (int j = 0; j < offsets::segments; ++j)
        instrument.setText(offsets::length(j), std::to_string(40 + 3 * j));
    for (int j = 0; j < offsets::joints; ++j)
        instrument.setText(offsets::diameter(j), std::to_string(18 - 0.5 * j));
    for (int k = 0; k < offsets::holes; ++k)
        instrument.setText(offsets::holeDiameter(k), std::to_string(5 + 0.4 * k));
    instrument.setHoleState(offsets::holeState(0), HoleState::Closed);
    instrument.setHoleState(offsets::holeState(1), HoleState::Closed);
    instrument.setHoleState(offsets::holeState(4), HoleState::None);
    const ModelOptions models[] = { { true }, recommendedOptions,
        { false, ToneHoles::LefebvreScavone2012, OpenEnd::Flanged } };
    for (const ModelOptions &options : models) {
        SCOPED_TRACE(ovrin::testing::describe(options));
        const auto columns = boreColumns(instrument, options, 2);
        ASSERT_TRUE(columns);
        for (bool logarithmic : { false, true }) {
            ResponsePlot own, shared;
            own.logarithmic = shared.logarithmic = logarithmic;
            EXPECT_EQ(recompute(instrument, shared, options, columns.get()),
                recompute(instrument, own, options));
            EXPECT_TRUE(samePicture(shared, own));
        }
    }
    EXPECT_EQ(boreColumns(instrument, {}, 2), nullptr); // no complex walk, no columns

    const auto lossyOnly = boreColumns(instrument, { true }, 1);
    ResponsePlot own, other;
    EXPECT_EQ(recompute(instrument, other, recommendedOptions, lossyOnly.get()),
        recompute(instrument, own, recommendedOptions));
    EXPECT_TRUE(samePicture(other, own));

    instrument.setText(offsets::diameter(5), "0");
    const auto faulting = boreColumns(instrument, recommendedOptions, 2);
    std::string alone, withColumns;
    try {
        recompute(instrument, own, recommendedOptions);
    } catch (const FloatFault &e) {
        alone = e.what();
    }
    try {
        recompute(instrument, other, recommendedOptions, faulting.get());
    } catch (const FloatFault &e) {
        withColumns = e.what();
    }
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(withColumns, alone);
}

// A recomputation that makes the bore's columns on the way draws the picture and names the
// resonances of the one that does not, to the bit, and keeps columns that give every other
// fingering its own sweep; without a complex walk it makes none, and after a fault it keeps
// none.
TEST(Recompute, MakingTheColumnsDrawsTheSamePictureAndKeepsThem)
{
    Instrument instrument = ovrin::testing::variedBore();
    instrument.setHoleState(offsets::holeState(0), HoleState::Closed);
    instrument.setHoleState(offsets::holeState(4), HoleState::None);
    const ModelOptions models[] = { {}, { true }, recommendedOptions,
        { false, ToneHoles::LefebvreScavone2012, OpenEnd::Flanged } };
    for (const ModelOptions &options : models) {
        SCOPED_TRACE(ovrin::testing::describe(options));
        for (bool logarithmic : { false, true }) {
            ResponsePlot own, making;
            own.logarithmic = making.logarithmic = logarithmic;
            std::shared_ptr<const model::LossyColumns> made;
            EXPECT_EQ(recomputeMakingColumns(instrument, making, options, made),
                recompute(instrument, own, options));
            EXPECT_TRUE(samePicture(making, own));
            ASSERT_EQ(made != nullptr, options.complexWalk());
            if (!made)
                continue;
            EXPECT_TRUE(madeUnder(*made, options));
            // Another fingering, read from the columns, against its own sweep.
            Instrument other = instrument;
            other.setAllHoles(HoleState::Closed);
            other.setHoleState(offsets::holeState(7), HoleState::Open);
            ResponsePlot fromColumns, alone;
            EXPECT_EQ(recompute(other, fromColumns, options, made.get()),
                recompute(other, alone, options));
            EXPECT_TRUE(samePicture(fromColumns, alone));
        }
    }

    instrument.setText(offsets::diameter(5), "0");
    ResponsePlot own, making;
    std::string alone, madeOnTheWay;
    try {
        recompute(instrument, own, recommendedOptions);
    } catch (const FloatFault &e) {
        alone = e.what();
    }
    auto made = boreColumns(Instrument {}, recommendedOptions, 1);
    try {
        recomputeMakingColumns(instrument, making, recommendedOptions, made);
    } catch (const FloatFault &e) {
        madeOnTheWay = e.what();
    }
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(madeOnTheWay, alone);
    EXPECT_TRUE(samePicture(making, own));
    EXPECT_EQ(made, nullptr);
}

TEST(Recompute, OneResonanceLeavesTheOtherReadoutsAtZero)
{
    Instrument instrument;
    instrument.setAllHoles(HoleState::None);
    instrument.setText(offsets::reedLength, "0.0");
    for (int j = 0; j <= 10; ++j)
        instrument.setText(offsets::length(j), "1.0");
    ResponsePlot plot;
    const Readouts readouts = recompute(instrument, plot);
    EXPECT_EQ(readouts[0].substr(readouts[0].find('(')), "(5023.63 Гц)");
    EXPECT_EQ(readouts[1], "C 0 -1684   (0.00 Гц)");
    EXPECT_EQ(readouts[2], "C 0 -1684   (0.00 Гц)");
}

} // namespace
