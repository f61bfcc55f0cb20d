#pragma once
// The text-to-number rule of every field: leading white space, an optional sign, digits with an
// optional point and fraction, an optional exponent; the longest prefix that forms a number is
// converted and the rest ignored; a text that does not begin with a number is 0. The decimal
// separator is always the point, whatever the locale; "inf", "nan" and hex are not numbers.
// Beside it, the stricter rule of the other texts the program reads, and the fixed-point texts
// it writes into fields and readouts.
#include <optional>
#include <string>
#include <string_view>

namespace ovrin {

// The number a text stands for, correctly rounded. A number too large for a double gives
// +-infinity (use checkedNumber where that must become the overflow fault); one too small
// gives zero.
double parseNumber(std::string_view text);

// parseNumber, with a value too large for a double raised as the "Floating point overflow"
// fault.
double checkedNumber(std::string_view text);

// The texts of tables, CSV files, profiles and options, which are stricter than a field: the
// text without the blanks, tabs and carriage returns around it; and a whole text that is one
// finite decimal number (nothing before or after it, no "inf" or "nan"), or none.
std::string_view trimBlanks(std::string_view text);
std::optional<double> exactNumber(std::string_view text);

// Fixed point with exactly two decimals and a point, whatever the locale; no thousands
// separators; a half in the third decimal of the exact binary value rounds away from zero
// (0.125 -> "0.13", -0.125 -> "-0.13"); a value that rounds to zero never shows a minus sign.
std::string formatFixed2(double value);

// Fixed point with four decimals and a point, whatever the locale, correctly rounded: the
// density written from the air's state.
std::string formatFixed4(double value);
// The same with one decimal, for deviations in cents; never "-0.0".
std::string formatFixed1(double value);
// A deviation in cents as every table and report shows it: one decimal, a plus sign when it
// shows above zero ("+3.2", "0.0", "-1.5").
std::string signedCents(double cents);

// The shortest text that reads back as the same double ("442.25", "13.7", "1e-05"), whatever
// the locale: what a file or a box shows of a figure it did not compute.
std::string shortestText(double value);

// Converts to single precision as the model's globals hold it; a value beyond the float range
// raises the overflow fault.
float toSingle(double value);

} // namespace ovrin
