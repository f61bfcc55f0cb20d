#pragma once
// A single reed on the computed bore: the played note in time, its pitch, and the mouth
// pressure it needs to speak. Dimensionless, as in Chaigne & Kergomard, Acoustics of Musical
// Instruments (Springer 2016), ch. 9: pressures over the reed's closing pressure P_M, flows
// times the input's characteristic impedance Z_c = ρc/S over P_M, time in samples of 44.1 kHz.
#include "model/parameters.h"
#include "model/sweep.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace ovrin {

// The player and the reed. Defaults: a clarinet-like reed in the playing range, after Dalmont,
// Gilbert, Kergomard & Ollivier, "An analytical prediction of the oscillation and extinction
// thresholds of a clarinet", JASA 118 (2005): γ from 1/3 (threshold) to 1 (the reed beaten
// shut), ζ from 0.1 to 0.5 for usual embouchures. The reed is massless unless its resonance is
// given (a cane reed's lies at some 2–3 kHz, Chaigne & Kergomard 2016, ch. 9); its damping,
// the lip's included, is then q_r. Lightly damped (q_r below about 0.5) on a bore with strong
// high resonances it may squeak, as a real reed does.
struct Player
{
    double gamma = 0.45; // mouth pressure over the closing pressure
    double zeta = 0.3; // embouchure parameter
    double reedHz = 0; // the reed's resonance f_r, Hz; 0: a massless (quasi-static) reed
    double reedDamping = 0.6; // q_r
    double attack = 0.03; // s: the mouth pressure rises to γ over this time
    double length = 1.0; // s: the note, its release included
    bool operator==(const Player &) const = default;
};
constexpr Player defaultPlayer {};
// The ranges a player's figures may take.
constexpr double maxGamma = 2, minZeta = 0.01, maxZeta = 1, maxReedHz = 10000, maxDamping = 5;
constexpr double maxAttack = 1, minLength = 0.05, maxLength = 10;
bool validPlayer(const Player &player);

constexpr int sampleRate = 44100; // Hz

// The bore's reflection function at the reed: r(n), n = 0..size−1, the inverse transform of
// R(f) = (z − 1)/(z + 1), z = Z_in/Z_c, sampled at k·44100/2N Hz up to half the sample rate,
// with the instrument's own model options (McIntyre, Schumacher & Woodhouse, "On the
// oscillations of musical instruments", JASA 74, 1983). Throws FloatFault.
std::vector<double> reflectionFunction(
    const ParameterSet &params, ModelOptions options, int size = 4096);

// The linear analysis at the first resonance (Dalmont et al. 2005; Chaigne & Kergomard 2016
// §9.4): the reed's admittance ζ√γ·D(ω) − ζ(1 − γ)/(2√γ), D the reed's response (1 for a
// massless reed), balances the bore's input admittance Y = 1/z. Its real part gives the
// threshold: for a massless reed ζ(3γ − 1)/(2√γ) = Re Y(F1), so γ_th → 1/3 without losses;
// its imaginary part the frequency at threshold, below F1 where the reed moves.
struct Threshold
{
    double gamma = 0; // γ_th
    double hz = 0; // the played frequency at threshold
    double f1 = 0; // the first resonance, as the sweep finds it (0: none)
};
Threshold threshold(const ParameterSet &params, ModelOptions options, const Player &player);

// The note played: the mouthpiece pressure p(n) for the player's length. Each sample solves the
// flow u = ζ·h·√|γ − p|·sign(γ − p) (h the reed's opening, 1 − γ + p for a massless reed, zero
// while shut) against the bore, p − u = 2(r ∗ p⁺)(n) with p⁺ = (p + u)/2: with a moving reed h
// comes from its oscillator, explicit in the past samples, and the flow is a quadratic in
// √|γ − p| solved in closed form (Guillemain, Kergomard & Voinier, "Real-time synthesis of
// clarinet-like instruments using digital impedance models", JASA 118, 2005); with a massless
// reed it is solved by bisection to the last bit (a unique root for ζ ≤ 1). A set `cancel`
// ends it early (the samples so far).
std::vector<double> playNote(const std::vector<double> &reflection, const Player &player,
    const std::atomic<bool> *cancel = nullptr);

// The pitch of the note's steady part (its second half, before the release), as a tuner hears
// the sound itself. Periodic: its fundamental, Hz. Not periodic (two frequencies that are no
// harmonics of one, a period doubling): the strongest component of its spectrum, Hz, as the
// main frequency. 0 when it does not speak.
struct PlayedPitch
{
    double hz = 0;
    bool periodic = true;
    bool doubled = false; // not periodic: every component a multiple of half of `hz`
    double clarity = 1; // the normalised autocorrelation at the period found, 0..1
};
PlayedPitch playedPitch(const std::vector<double> &pressure);
// A period's normalised autocorrelation below this is no periodic sound.
constexpr double periodicClarity = 0.9;
// playedPitch's frequency.
double playedFrequency(const std::vector<double> &pressure);

// The amplitudes of the first `count` harmonics of `hz` in the note's steady part (its second
// half, before the release), by Goertzel's recurrence: the note's spectrum as a maker reads it.
std::vector<double> harmonics(const std::vector<double> &pressure, double hz, int count);

// 16-bit PCM WAV of the pressure, as libsndfile writes it: a note that speaks scaled to 90 % of
// full scale; one that does not (playedFrequency 0) not scaled up, the closing pressure at
// 90 %, so that silence stays silence and no start of a breath becomes a click.
std::string wavBytes(const std::vector<double> &pressure);

} // namespace ovrin
