/*
 * Names a frequency by finding its octave, moving it up into octave 9 and comparing it there with
 * a table of whole-number note frequencies. The readout caption adds the frequency itself.
 */
#include "plot/notes.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ovrin {

namespace {

// Equal temperament, A4 = 440 Hz, each frequency cut to its integer part.
constexpr std::array<const char *, 12> Note
    = { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };
constexpr std::array<int, 13> N = { 8372, 8869, 9397, 9956, 10548, 11175, 11839, 12543, 13289,
    14080, 14917, 15804, 16744 }; // octave 9
constexpr std::array<int, 10> C = { 16, 32, 65, 130, 261, 523, 1046, 2093, 4186, 8372 };

// A whole number held in a double, in decimal; exact for any magnitude.
std::string integerText(double whole)
{
    // The largest double has 309 digits before the point, so the buffer holds any finite value.
    char buffer[400];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string F_to_note(double freq)
{
    int o = 0;
    for (int i = 1; i <= 8; ++i)
        if (!(C[i] > freq))
            ++o;
    // 450 Hz is in octave 4, so it becomes 450 * 32 = 14400. That lies above A at 14080, and 320
    // of the 837 up to A# give "A 4 +38".
    const double transposed = freq * double(1 << (9 - o));
    int n = 0;
    for (int i = 1; i <= 11; ++i)
        if (!(N[i] > transposed))
            ++n;
    double deviation = std::trunc((transposed - N[n]) * 100 / (N[n + 1] - N[n]));
    // Past the middle the next note is nearer: 460 Hz gives 76 above A, written as "A#4 -24".
    // After B the name wraps to C of the next octave.
    if (deviation > 50) {
        deviation -= 100;
        if (++n > 11) {
            n = 0;
            ++o;
        }
    }
    std::string text = std::string(Note[n]) + char('0' + o) + " ";
    if (deviation > 0)
        (text += '+') += integerText(deviation);
    else if (deviation < 0)
        text += integerText(deviation);
    return text;
}

std::string readoutCaption(double freq)
{
    return F_to_note(freq) + "   (" + formatFixed2(freq) + " Гц)";
}

} // namespace ovrin
