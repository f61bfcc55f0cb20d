/*
 * Checks how a frequency becomes readout text: the nearest note with its deviation, a number with
 * two decimals, and the caption joining both. Strings are compared whole, blanks included. One
 * test changes the process-wide locales and resets them at its end.
 */
#include "plot/notes.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

using namespace ovrin;

namespace {

TEST(NoteNames, NameTheNearestNoteWithItsDeviation)
{
    struct Case
    {
        double freq;
        const char *note;
    };
    // The deviation is a linear share of the gap between notes: 443 Hz transposes to 14176, 96 of
    // the 837 above A, so +11 where logarithmic cents would round to +12.
    const Case cases[] = {
        { 440, "A 4 " },
        { 443, "A 4 +11" },
        { 466, "A#4 -1" },
        { 64.9, "C 2 -14" },
        { 31.9, "C 1 -44" },
        { 32, "C 1 -36" },
        { 16, "C 0 -36" },
        { 0, "C 0 -1684" },
        { 8372, "C 9 " },
        { 9000, "C 9 +133" },
        { 128.6, "C 3 -31" },
        { 261.63, "C 4 " },
    };
    for (const Case &c : cases)
        EXPECT_EQ(F_to_note(c.freq), c.note) << c.freq << " Hz";
}

TEST(NoteNames, DeviationOfExactlyFiftyStaysWithTheLowerNote)
{
    // A4 transposes to 14080 and A#4 to 14917: 50 hundredths above A is 14080 + 418.5.
    EXPECT_EQ(F_to_note((14080 + 418.5) / 32), "A 4 +50");
    EXPECT_EQ(F_to_note((14080 + 0.515 * 837) / 32), "A#4 -49");
}

TEST(NumberText, TwoDecimalsWithHalvesAwayFromZero)
{
    struct Case
    {
        double value;
        const char *text;
    };
    // Only values exact in binary can be ties, such as 0.125; 0.995 is stored just below the half
    // and goes down.
    const Case cases[] = {
        { 0.125, "0.13" }, { -0.125, "-0.13" }, { 0.375, "0.38" }, { 40, "40.00" }, { 0, "0.00" },
        { -0.001, "0.00" }, { 2.675, "2.67" }, // 2.67499999… in binary
        { 1.005, "1.00" }, { 128.604, "128.60" }, { 0.5, "0.50" }, { 1234567.891, "1234567.89" },
        { -7.5, "-7.50" }, { 80, "80.00" }, { 1e20, "100000000000000000000.00" }, { 0.995, "0.99" },
        { 0.9951, "1.00" }, { 2.5625, "2.56" }, // 2.5625 is no tie
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFixed2(c.value), c.text) << c.value;
}

TEST(NumberText, NeverShowsACommaWhateverTheLocale)
{
    const std::locale previous = std::locale::global(
        std::locale(std::locale::classic(), new ovrin::testing::CommaPunctuation));
    // The C library keeps its own locale, which the unnamed C++ one above need not change.
    std::setlocale(LC_ALL, "ru_RU.UTF-8"); // when installed
    EXPECT_EQ(formatFixed2(1234.5), "1234.50");
    EXPECT_EQ(formatFixed2(0.125), "0.13");
    EXPECT_EQ(readoutCaption(443), "A 4 +11   (443.00 Гц)");
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);
}

TEST(Readouts, CaptionJoinsNoteAndFrequency)
{
    EXPECT_EQ(readoutCaption(443), "A 4 +11   (443.00 Гц)");
    EXPECT_EQ(readoutCaption(0), "C 0 -1684   (0.00 Гц)");
    // Without a deviation the note text still ends in a blank, hence four before the bracket.
    EXPECT_EQ(readoutCaption(440), "A 4    (440.00 Гц)");
}

} // namespace
