#pragma once
// Note names and the readout texts.
#include "model/number.h" // formatFixed1, formatFixed2, formatFixed4

#include <string>

namespace ovrin {

// The nearest equal-tempered note (A4 = 440 Hz) of a frequency in Hz: two characters of name,
// the octave digit, a blank, and the deviation in hundredths of the step between the two
// neighbouring notes (linear in frequency, not cents), signed, left out when 0. "A 4 +11".
std::string F_to_note(double freq);

// The caption of a resonance readout: note, "   (", frequency, " Гц)".
std::string readoutCaption(double freq);

} // namespace ovrin
