#include "model/reed.h"
#include "model/sweep.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace ovrin;

namespace {

struct Nothing : ColumnConsumer
{
    void column(int, double) override { }
};

// The default bore with no holes: a cylinder of 16 mm, 660 mm and the reed's 40 mm.
Instrument cylinder()
{
    Instrument instrument;
    for (int k = 0; k < offsets::holes; ++k)
        instrument.setHoleState(offsets::holeState(k), HoleState::None);
    return instrument;
}

double firstResonance(const ParameterSet &params, ModelOptions options)
{
    Nothing nothing;
    return sweep(params, nothing, plotWidth, options, 1)[0];
}

double cents(double f, double reference)
{
    return 1200 * std::log2(f / reference);
}

// The amplitude of the frequency f in the steady part of the note (Goertzel's recurrence).
double amplitudeAt(const std::vector<double> &p, double f)
{
    const std::size_t from = p.size() / 2, to = p.size() - p.size() / 8;
    const double w = 2 * std::numbers::pi * f / sampleRate;
    double s1 = 0, s2 = 0;
    for (std::size_t n = from; n < to; ++n) {
        const double s = p[n] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / double(to - from);
}

// Without losses the threshold of a massless reed tends to 1/3, where the flow's slope
// ζ(3γ − 1)/(2√γ) meets the bore's vanishing conductance; with losses it lies above.
TEST(Reed, ThresholdOfACylinder)
{
    const Threshold lossless = threshold(cylinder(), {}, Player {});
    EXPECT_NEAR(lossless.gamma, 1.0 / 3, 1e-3);
    EXPECT_DOUBLE_EQ(lossless.hz, firstResonance(cylinder(), {}));
    const Threshold lossy = threshold(cylinder(), recommendedOptions, Player {});
    EXPECT_GT(lossy.gamma, 0.34);
    EXPECT_LT(lossy.gamma, 0.5);
}

// The simulation starts just above the linear threshold and not just below it, and near it
// plays the first resonance; a cylinder's note has weak even harmonics.
TEST(Reed, ACylinderSpeaksAtItsThresholdWithItsOddHarmonics)
{
    for (const ModelOptions options : { ModelOptions { true }, recommendedOptions }) {
        SCOPED_TRACE(int(options.toneHoles));
        const Instrument bore = cylinder();
        const std::vector<double> r = reflectionFunction(bore, options);
        Player player;
        player.length = 1.5;
        const Threshold t = threshold(bore, options, player);
        player.gamma = 0.95 * t.gamma;
        EXPECT_EQ(playedFrequency(playNote(r, player)), 0) << "speaks below its threshold";
        player.gamma = 1.05 * t.gamma;
        const std::vector<double> near = playNote(r, player);
        const double f1 = firstResonance(bore, options);
        ASSERT_GT(playedFrequency(near), 0) << "silent above its threshold";
        EXPECT_NEAR(cents(playedFrequency(near), f1), 0, 3);

        player.gamma = 0.6;
        const std::vector<double> note = playNote(r, player);
        const double f = playedFrequency(note);
        double odd[3], even[3];
        for (int h = 0; h < 3; ++h) {
            odd[h] = amplitudeAt(note, (2 * h + 1) * f);
            even[h] = amplitudeAt(note, (2 * h + 2) * f);
        }
        for (int h = 0; h < 3; ++h)
            EXPECT_LT(even[h], 0.2 * odd[h]) << "harmonic " << 2 * h + 2;
    }
}

// A moving reed adds its compliance: the linear analysis plays below F1, and so does the
// simulation, near the analysis's frequency.
TEST(Reed, AMovingReedPlaysBelowTheResonance)
{
    const Instrument bore = cylinder();
    const std::vector<double> r = reflectionFunction(bore, recommendedOptions);
    const double f1 = firstResonance(bore, recommendedOptions);
    Player player;
    player.reedHz = 2000;
    player.reedDamping = 1;
    player.length = 1.5;
    const Threshold t = threshold(bore, recommendedOptions, player);
    EXPECT_LT(cents(t.hz, f1), -5);
    player.gamma = 1.1 * t.gamma;
    const double played = playedFrequency(playNote(r, player));
    EXPECT_LT(cents(played, f1), -5);
    EXPECT_NEAR(cents(played, t.hz), 0, 5);
}

// Whatever the player does on whatever bore, the sound is finite and bounded.
TEST(Reed, EveryPlayerOnEveryBoreStaysBounded)
{
    std::mt19937 random(35);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int trial = 0; trial < 24; ++trial) {
        Instrument bore;
        for (int j = 0; j < offsets::segments; ++j)
            bore.setText(offsets::length(j), std::to_string(20 + 80 * unit(random)));
        for (int j = 0; j < offsets::joints; ++j)
            bore.setText(offsets::diameter(j), std::to_string(8 + 17 * unit(random)));
        for (int k = 0; k < offsets::holes; ++k) {
            bore.setText(offsets::holeDiameter(k), std::to_string(2 + 6 * unit(random)));
            const double state = unit(random);
            bore.setHoleState(offsets::holeState(k),
                state < 0.4       ? HoleState::Open
                    : state < 0.8 ? HoleState::Closed
                                  : HoleState::None);
        }
        const ModelOptions options = trial % 3 == 0 ? ModelOptions {} : recommendedOptions;
        Player player;
        player.gamma = 2 * unit(random);
        player.zeta = 0.05 + 0.95 * unit(random);
        player.reedHz = trial % 2 ? 1000 + 3000 * unit(random) : 0;
        player.reedDamping = 0.1 + unit(random);
        player.length = 0.2;
        SCOPED_TRACE("γ " + std::to_string(player.gamma) + " ζ " + std::to_string(player.zeta)
            + " f_r " + std::to_string(player.reedHz));
        const std::vector<double> p = playNote(reflectionFunction(bore, options, 1024), player);
        ASSERT_EQ(p.size(), std::size_t(0.2 * sampleRate));
        for (const double v : p)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 10) << v;
    }
}

TEST(Reed, WavIsSixteenBitMonoAt44100)
{
    const std::string wav = wavBytes({ 0, 0.5, -1, 1 });
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    const auto at16 = [&](std::size_t i) {
        return int(std::uint8_t(wav[i])) | int(std::uint8_t(wav[i + 1])) << 8;
    };
    EXPECT_EQ(at16(22), 1); // one channel
    EXPECT_EQ(at16(24) | at16(26) << 16, sampleRate);
    EXPECT_EQ(at16(34), 16);
    EXPECT_EQ(std::int16_t(at16(44 + 6)), std::int16_t(std::lround(0.9 * 32767))); // the peak
    EXPECT_EQ(std::int16_t(at16(44 + 4)), -std::int16_t(std::lround(0.9 * 32767)));
    EXPECT_EQ(wavBytes({ 0, 0 }).substr(44), std::string(4, '\0')); // silence stays silence
}

} // namespace

// The played pitch is the sound's own: a periodic sound's fundamental, even with a strong
// second harmonic; two frequencies that are no harmonics of one, or a period doubling, are
// called so and named by their strongest component, never by a lag that fits both.
TEST(Reed, PlayedPitchIsTheSoundsOwn)
{
    const auto note = [](const std::vector<std::pair<double, double>> &partials) {
        std::vector<double> p(static_cast<std::size_t>(sampleRate), 0.0); // one second
        for (std::size_t n = 0; n < p.size(); ++n)
            for (const auto &[hz, amplitude] : partials)
                p[n] += amplitude * std::sin(2 * std::numbers::pi * hz * double(n) / sampleRate);
        return p;
    };
    const struct
    {
        const char *name;
        std::vector<std::pair<double, double>> partials;
        double hz;
        bool periodic, doubled;
    } cases[] = {
        { "odd harmonics", { { 220, 1 }, { 660, 0.4 }, { 1100, 0.2 } }, 220, true, false },
        { "a strong second harmonic", { { 300, 0.5 }, { 600, 1 }, { 900, 0.3 } }, 300, true,
            false },
        { "two frequencies", { { 491.9, 1 }, { 2400.3, 0.3 }, { 2892.2, 0.25 } }, 491.9, false,
            false },
        { "a period doubling", { { 440, 1 }, { 220, 0.2 }, { 660, 0.2 }, { 880, 0.3 } }, 440, false,
            true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PlayedPitch pitch = playedPitch(note(c.partials));
        EXPECT_NEAR(1200 * std::log2(pitch.hz / c.hz), 0, 1);
        EXPECT_EQ(pitch.periodic, c.periodic);
        EXPECT_EQ(pitch.doubled, c.doubled);
    }
    EXPECT_EQ(playedPitch(std::vector<double>(sampleRate, 0.0)).hz, 0);
}
