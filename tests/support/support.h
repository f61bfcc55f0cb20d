#pragma once
// Helpers shared by the tests and benchmarks of the computing layers.
#include "model/complex.h"
#include "model/fault.h"
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/tuning.h"

#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace ovrin::testing {

// A file's whole content; empty when it cannot be read.
std::string slurp(const std::filesystem::path &path);

// A file of the source tree, by its path from the repository root ("Ovrin.ini",
// "tests/data/items.ini").
std::filesystem::path sourceFile(const std::string &relative);

// The window's default instrument with every hole in one state.
Instrument defaultWith(HoleState holes);

// A bore in which no two segments or holes are alike: every column computes eleven segments'
// and ten holes' terms.
Instrument variedBore();

// The default rows of `instrument`, each on its first and on its second resonance, aimed at
// the instrument's own F1 and F2 under `options` (full precision, in Hz).
TuningTable bothRegisters(const ParameterSet &instrument, ModelOptions options);

// The default instrument with the joints 4–7 of its bore widened by 0.4 mm, to 16.4 mm.
Instrument widenedBore();

// The model's options in a test's trace: "losses 1, holes 1, end 2".
std::string describe(const ModelOptions &options);

// The exact bits of a reactance (the imaginary part of a complex result, noting a real part),
// or the message of the fault that stopped its evaluation. Zeros of either sign are equal.
template<class F> std::string outcome(F &&evaluate)
{
    try {
        const auto value = evaluate();
        std::ostringstream text;
        text << std::hexfloat;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, complex>)
            text << value.im << (value.re == 0 ? "" : " with a real part");
        else
            text << (value == 0 ? 0.0 : value);
        return text.str();
    } catch (const FloatFault &e) {
        return e.what();
    }
}

// A numeric punctuation of the Russian kind: decimal comma, blanks between thousands.
struct CommaPunctuation : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return ' '; }
    std::string do_grouping() const override { return "\3"; }
};

// Keeps every column of a sweep.
struct ColumnRecorder : ColumnConsumer
{
    std::vector<double> reactance;
    bool started = false;
    bool inOrder = true; // every column arrived as the next one
    void start() override { started = true; }
    void column(int x, double a) override
    {
        inOrder = inOrder && x == int(reactance.size());
        reactance.push_back(a);
    }
};

} // namespace ovrin::testing
