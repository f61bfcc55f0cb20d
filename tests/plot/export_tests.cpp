#include "plot/export.h"
#include "plot/png.h"
#include "plot/response.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

using namespace ovrin;

// The tuning table's CSV: fields that hold a comma, a quote or a line break are quoted by RFC
// 4180, their quotes doubled; every other field stands as it is, and the tab-separated lines
// of the command line are left alone.
TEST(Export, TuningCsvQuotesByRfc4180)
{
    TuningTable table;
    table.rows = { { "cccccccccc", "D3", 1 }, { "cc,ccccccc", "", 1 }, { "\"c\"cccccccc", "", 1 },
        { "cccccccccc", "Q9", 1 } };
    std::vector<RowResult> results(4);
    results[0].F = { 146.5, 440.25, 733 };
    results[0].targetHz = 146.83;
    results[0].deviation = -3.9;
    results[1].invalid = { TableProblem::Kind::FingeringLength, -1, {} };
    results[2].invalid = { TableProblem::Kind::HoleLetter, 0, "\"" };
    results[3].fault = "Floating point overflow";
    EXPECT_EQ(tuningCsv(table, results),
        "fingering,f1_hz,f2_hz,f3_hz,target_hz,deviation_cents,register_deviation_cents,f1_note,"
        "target_note\n"
        "cccccccccc,146.50,440.25,733.00,146.83,-3.9,,D 3 -4,D 3\n"
        "\"cc,ccccccc\",\"a fingering has ten characters, one per hole: o, c or x\"\n"
        "\"\"\"c\"\"cccccccc\",\"hole 0 is '\"\"', not o (open), c (closed) or x (no hole)\"\n"
        "cccccccccc,Floating point overflow.\n");
    EXPECT_NE(
        tuningLines(table, results, '\t').find("\ncc,ccccccc\ta fingering"), std::string::npos);
    EXPECT_EQ(tuningLines(table, results, '\t').find("D 3"), std::string::npos);

    // The notes follow the table's A4: at 415 Hz the same frequencies are a semitone up.
    table.a4 = 415;
    EXPECT_NE(tuningCsv(table, results).find(",-3.9,,D#3 -3,D#3 +1\n"), std::string::npos)
        << tuningCsv(table, results);
}

// The plot's PNG decodes to its pixels, every one, and is compressed: a few kilobytes for the
// default instrument's plot, on either scale.
TEST(Export, PngHoldsThePixelsCompressed)
{
    for (const bool logarithmic : { false, true }) {
        SCOPED_TRACE(logarithmic);
        ResponsePlot plot;
        plot.logarithmic = logarithmic;
        recompute(Instrument {}, plot);
        const Canvas &canvas = plot.canvas();
        const std::string bytes = encodePng(canvas);
        EXPECT_LT(bytes.size(), 16000u);

        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
            << image.message;
        image.format = PNG_FORMAT_RGB;
        ASSERT_EQ(image.width, png_uint_32(canvas.width()));
        ASSERT_EQ(image.height, png_uint_32(canvas.height()));
        std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            << image.message;
        int differing = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const Rgb c = toRgb(canvas.pixel(x, y));
                const unsigned char *at = rgb.data() + (std::size_t(y) * image.width + x) * 3;
                differing += at[0] != c.red || at[1] != c.green || at[2] != c.blue;
            }
        EXPECT_EQ(differing, 0);
    }
}
