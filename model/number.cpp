/*
 * Turns text into doubles and doubles into text with the standard charconv functions, so the
 * locale plays no part. parseNumber walks the grammar by hand and passes std::from_chars just the
 * span it accepted; checkedNumber builds on it and faults on infinity, while exactNumber lets
 * std::from_chars judge the whole text. The fixed-point writers clean up rounding cases of
 * std::to_chars, and signedCents works on the text of formatFixed1. The functions keep no state
 * between calls.
 */
#include "model/number.h"

#include "model/fault.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace ovrin {

namespace {

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// C's isspace in the "C" locale: blank, tab, newline, vertical tab, form feed, carriage return.
bool isSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

} // namespace

double parseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::size_t intDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++fracDigits;
        }
        // A point needs a digit on at least one side: "5." and ".5" are taken whole, while a lone
        // "." leaves i in place and ends as 0 below.
        if (intDigits + fracDigits > 0)
            i = j;
    }
    if (intDigits + fracDigits == 0)
        return 0;
    const std::size_t mantissaEnd = i;
    // The exponent counts only when at least one digit follows the letter and its sign.
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                // Further digits are still consumed but no longer added, so the exponent stays
                // below 10^10 and cannot overflow. It only picks the side of an out-of-range
                // result; std::from_chars reads the full digits itself.
                if (exponent < 1'000'000'000)
                    exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (expNegative)
                exponent = -exponent;
            // Reached only with a digit in the exponent; for "2e+" i stays at the letter and the
            // result is 2.
            i = j;
        }
    }

    // std::from_chars rounds correctly and ignores the locale; it gets only the text already
    // checked against the grammar (without the sign, which it does not accept in front).
    const std::string_view number = text.substr(mantissaStart, i - mantissaStart);
    double value = 0;
    const auto [end, ec] = std::from_chars(
        number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Out of range one way or the other: tell which from the decimal magnitude of the
        // first significant digit.
        const std::string_view mantissa = text.substr(mantissaStart, mantissaEnd - mantissaStart);
        long long magnitude = 0;
        std::size_t k = 0;
        while (k < mantissa.size() && mantissa[k] == '0')
            ++k;
        std::size_t significantInt = 0;
        while (k < mantissa.size() && isDigit(mantissa[k])) {
            ++k;
            ++significantInt;
        }
        if (significantInt > 0) {
            // The power of ten of the first significant digit: "123e400" has three integer digits,
            // so 2, and 2 + 400 > 0 gives infinity. For ".001e-400" the two zeros after the point
            // give -3, and -403 gives zero.
            magnitude = static_cast<long long>(significantInt) - 1;
        } else {
            ++k; // the point
            long long zeros = 0;
            while (k < mantissa.size() && mantissa[k] == '0') {
                ++k;
                ++zeros;
            }
            // No significant digit at all: zero, whatever the exponent. Without a point, k is
            // already one past the end here, hence >= and not ==.
            if (k >= mantissa.size())
                return negative ? -0.0 : 0.0;
            magnitude = -(zeros + 1);
        }
        // Comparing with 0 is enough, because a value outside the range of double lies hundreds of
        // powers of ten from 1.
        value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

double checkedNumber(std::string_view text)
{
    // Only infinity faults; a number too small has already become zero and passes.
    const double value = parseNumber(text);
    if (std::isinf(value))
        raiseFault(FaultKind::Overflow);
    return value;
}

float toSingle(double value)
{
    // Values from FLT_MAX plus half its last unit on round to infinity.
    if (std::fabs(value) >= 0x1.ffffffp127)
        raiseFault(FaultKind::Overflow);
    return static_cast<float>(value);
}

// The result views the caller's characters, so it must not outlive them. Newlines are not trimmed.
std::string_view trimBlanks(std::string_view text)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<double> exactNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12x", and isfinite refuses the "inf" and "nan"
    // that std::from_chars accepts. Leading blanks or a plus sign fail in std::from_chars itself.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatFixed2(double value)
{
    // Ties lie only on odd multiples of 1/8 (a hundredth's half is 1/200 = 1/8 · 1/25);
    // std::to_chars would round them to even.
    const double eighths = value * 8;
    if (std::fabs(eighths) < 0x1p52 && eighths == std::trunc(eighths)
        && std::fmod(std::fabs(eighths), 2) == 1) {
        // One eighth is 12.5 hundredths, so an odd count times 25 is odd, and adding 1 before
        // halving rounds the half up: 0.375 is 3 eighths, (75 + 1) / 2 = 38, "0.38". Working on
        // the absolute value makes this away from zero for negatives too. Below 2^52 the product
        // fits in 64 bits.
        const std::int64_t hundredths = (std::int64_t(std::fabs(eighths)) * 25 + 1) / 2;
        const std::string digits = std::to_string(hundredths / 100) + "."
            + char('0' + hundredths % 100 / 10) + char('0' + hundredths % 10);
        return value < 0 ? std::string(1, '-').append(digits) : digits;
    }
    // The largest double has 309 integer digits, so sign, point and decimals fit with room to
    // spare.
    char buffer[400];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string text(buffer, result.ptr);
    // A small negative such as -0.004 rounds to zero but keeps its sign in std::to_chars.
    if (text == "-0.00")
        text = "0.00";
    return text;
}

std::string formatFixed4(double value)
{
    char buffer[400];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

std::string shortestText(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string formatFixed1(double value)
{
    char buffer[400];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    const std::string text(buffer, result.ptr);
    return text == "-0.0" ? "0.0" : text;
}

std::string signedCents(double cents)
{
    const std::string text = formatFixed1(cents);
    // The text is tested as well as the value, since 0.04 is above zero but shows as "0.0" and
    // must get no plus.
    return cents > 0 && text != "0.0" ? "+" + text : text;
}

} // namespace ovrin
