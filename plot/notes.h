#pragma once
// Note names and the readout texts.
#include <string>

namespace ovrin {

// The nearest equal-tempered note (A4 = 440 Hz) of a frequency in Hz: two characters of name,
// the octave digit, a blank, and the deviation in hundredths of the step between the two
// neighbouring notes (linear in frequency, not cents), signed, left out when 0. "A 4 +11".
std::string F_to_note(double freq);

// Fixed point with exactly two decimals and a point, whatever the locale; no thousands
// separators; a half in the third decimal of the exact binary value rounds away from zero
// (0.125 -> "0.13", -0.125 -> "-0.13"); a value that rounds to zero never shows a minus sign.
std::string formatFixed2(double value);

// Fixed point with four decimals and a point, whatever the locale, correctly rounded: the
// density written from the air's state.
std::string formatFixed4(double value);
// The same with one decimal, for deviations in cents; never "-0.0".
std::string formatFixed1(double value);

// The caption of a resonance readout: note, "   (", frequency, " Гц)".
std::string readoutCaption(double freq);

} // namespace ovrin
