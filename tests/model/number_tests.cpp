/*
 * Pins down how decimal text becomes a number: parseNumber reads the longest valid prefix and lets
 * overflow come out as infinity, while checkedNumber and toSingle throw FloatFault instead. Fixed
 * tables cover the grammar and the range limits, then random texts are compared with strtod. The
 * tests share only the process-wide locale, which the last one changes and must put back, because
 * strtod follows it.
 */
#include "model/fault.h"
#include "model/number.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <string>

using namespace ovrin;

namespace {

struct Case
{
    const char *text;
    double value;
};

TEST(TextToNumber, TakesTheLongestNumberPrefix)
{
    // An exponent counts only when it has digits, so "1e+" stops after the 1; "0x10" stops at the
    // x and gives 0.
    const Case cases[] = {
        { "16,5", 16 },
        { "  12.5mm", 12.5 },
        { ".5", 0.5 },
        { "-3", -3 },
        { "1e1", 10 },
        { "", 0 },
        { "abc", 0 },
        { "+7", 7 },
        { "5.", 5 },
        { "-.5e-1", -0.05 },
        { "1e", 1 },
        { "1e+", 1 },
        { "2E-", 2 },
        { "1.5.5", 1.5 },
        { ".", 0 },
        { "-", 0 },
        { "+.", 0 },
        { "\t\n 3", 3 },
        { "inf", 0 },
        { "-infinity", 0 },
        { "nan", 0 },
        { "0x10", 0 },
        { " - 4", 0 },
        { "1e-999", 0 },
        { "00012.500", 12.5 },
        { "8.0\t", 8 },
        { "e5", 0 },
        { "3 4", 3 },
        { "0.1", 0.1 },
        { "343.0", 343 },
        { "1.2", 1.2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
}

TEST(TextToNumber, OverflowIsInfiniteAndBecomesTheOverflowFault)
{
    EXPECT_EQ(parseNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseNumber("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseNumber("1" + std::string(400, '0')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseNumber("0." + std::string(400, '0') + "1"), 0.0);
    // The exponent has 23 digits, more than a 64-bit integer holds, so it must saturate rather
    // than wrap.
    EXPECT_EQ(parseNumber("1e99999999999999999999999"), std::numeric_limits<double>::infinity());
    // A zero mantissa wins over a huge exponent: the result is neither infinity nor NaN.
    EXPECT_EQ(parseNumber("0.0000e99999999999999"), 0.0);
    EXPECT_DOUBLE_EQ(parseNumber("1.7976931348623157e308"), std::numeric_limits<double>::max());

    try {
        checkedNumber("1e999");
        FAIL() << "no fault";
    } catch (const FloatFault &e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    EXPECT_EQ(checkedNumber("12"), 12);
}

TEST(TextToNumber, SinglePrecisionOverflowFaults)
{
    EXPECT_EQ(toSingle(343.0), 343.0f);
    // This double lies slightly above the largest float but rounds to it, so it must not fault.
    EXPECT_EQ(toSingle(3.4028235e38), std::numeric_limits<float>::max());
    EXPECT_THROW(toSingle(1e39), FloatFault);
    EXPECT_THROW(toSingle(-1e39), FloatFault);
}

// The C library's strtod in the "C" locale follows the same grammar for plain decimal texts:
// the two must agree to the last bit on random texts of that grammar.
TEST(TextToNumber, AgreesWithTheCLibraryOnDecimalTexts)
{
    std::mt19937 rng(20261216);
    // Without x, i or n no text can spell hex, "inf" or "nan", which strtod accepts and
    // parseNumber reads as 0.
    const std::string alphabet = "0123456789.eE+- \t";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const auto length = rng() % 24;
        for (unsigned long j = 0; j < length; ++j)
            text += alphabet[rng() % alphabet.size()];
        const double expected = std::strtod(text.c_str(), nullptr);
        if (std::isinf(expected))
            continue;
        SCOPED_TRACE("text \"" + text + "\"");
        EXPECT_EQ(parseNumber(text), expected);
    }
}

// A locale whose decimal separator is a comma changes nothing.
TEST(TextToNumber, IgnoresTheLocale)
{
    const std::locale previous = std::locale::global(
        std::locale(std::locale::classic(), new ovrin::testing::CommaPunctuation));
    // On failure setlocale returns null and leaves the C locale as it was, so the checks then rest
    // on the C++ global locale alone.
    const bool russian = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    // A parser that obeyed the comma would give 16.5 here and 16 for the next text.
    EXPECT_EQ(parseNumber("16,5"), 16);
    EXPECT_EQ(parseNumber("16.5"), 16.5);
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);
    if (!russian)
        GTEST_LOG_(INFO) << "ru_RU.UTF-8 not installed; checked with a comma numpunct only";
}

} // namespace
