#include "model/reed.h"

#include "model/air.h"
#include "model/fault.h"
#include "model/impedance.h"
#include "model/lossy.h"

#include <fftw3.h>
#include <sndfile.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace ovrin {

namespace {

using Complex = std::complex<double>;
constexpr double twoPi = 2 * std::numbers::pi;

// The input impedance over its characteristic value ρc/S at the reed, at frequencies f (Hz),
// with the model options; each value checked for being finite.
class InputImpedance
{
public:
    InputImpedance(const ParameterSet &params, ModelOptions options)
        : m_air(model::readAir(params))
        , m_bore(params, m_air)
    {
        if (options.complexWalk())
            m_lossy.emplace(params, m_air, options);
        m_zc = checked::div(checked::mul(double(m_air.p), double(m_air.c)),
            fieldArea(params, offsets::diameter(0)));
        zin(twoPi * sweepStartHz, m_bore); // the faults of the bore's values, as the sweep's
    }
    Complex operator()(double hz) const
    {
        Complex z;
        if (m_lossy)
            z = model::zinLossy(twoPi * hz, *m_lossy);
        else {
            const complex lossless = zin(twoPi * hz, m_bore);
            z = Complex(lossless.re, lossless.im);
        }
        z /= m_zc;
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
            raiseFault(FaultKind::Overflow);
        return z;
    }

private:
    model::Air m_air;
    BoreSnapshot m_bore;
    std::optional<model::LossyBore> m_lossy;
    double m_zc = 1;
};

// Σ r[j]·x[j], j < n: the bore's memory, four products at a time where the processor has the
// instructions for it.
double dotPlain(const double *r, const double *x, std::size_t n)
{
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        s0 += r[j] * x[j];
        s1 += r[j + 1] * x[j + 1];
        s2 += r[j + 2] * x[j + 2];
        s3 += r[j + 3] * x[j + 3];
    }
    for (; j < n; ++j)
        s0 += r[j] * x[j];
    return (s0 + s1) + (s2 + s3);
}

#if defined(__x86_64__)
__attribute__((target("avx2,fma"))) double dotWide(const double *r, const double *x, std::size_t n)
{
    __m256d s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd();
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        s0 = _mm256_fmadd_pd(_mm256_loadu_pd(r + j), _mm256_loadu_pd(x + j), s0);
        s1 = _mm256_fmadd_pd(_mm256_loadu_pd(r + j + 4), _mm256_loadu_pd(x + j + 4), s1);
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, _mm256_add_pd(s0, s1));
    double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    for (; j < n; ++j)
        sum += r[j] * x[j];
    return sum;
}
#endif

double dot(const double *r, const double *x, std::size_t n)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (wide)
        return dotWide(r, x, n);
#endif
    return dotPlain(r, x, n);
}

// FFTW's planner is not thread-safe; its plans, once made, are.
std::mutex &plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

bool validPlayer(const Player &player)
{
    return player.gamma >= 0 && player.gamma <= maxGamma && player.zeta >= minZeta
        && player.zeta <= maxZeta && player.reedHz >= 0 && player.reedHz <= maxReedHz
        && player.reedDamping >= 0 && player.reedDamping <= maxDamping && player.attack >= 0
        && player.attack <= maxAttack && player.length >= minLength && player.length <= maxLength;
}

std::vector<double> reflectionFunction(const ParameterSet &params, ModelOptions options, int size)
{
    const InputImpedance z(params, options);
    const int n = 2 * size; // real samples of the transform
    std::vector<Complex> spectrum(std::size_t(size) + 1);
    spectrum[0] = -1; // an open bore: z → 0 as f → 0
    for (int k = 1; k <= size; ++k) {
        const Complex zk = z(double(k) * sampleRate / n);
        spectrum[std::size_t(k)] = (zk - 1.0) / (zk + 1.0);
    }
    std::vector<double> r(static_cast<std::size_t>(n));
    {
        const std::lock_guard lock(plannerMutex());
        const std::unique_ptr<fftw_plan_s, void (*)(fftw_plan)> plan(
            fftw_plan_dft_c2r_1d(
                n, reinterpret_cast<fftw_complex *>(spectrum.data()), r.data(), FFTW_ESTIMATE),
            fftw_destroy_plan);
        fftw_execute(plan.get());
    }
    // The causal half; the rest is what band-limiting folds into negative time.
    r.resize(std::size_t(size));
    for (double &v : r)
        v /= n;
    return r;
}

namespace {

// The reed's response D(ω) = 1/(1 − (ω/ω_r)² + j q_r ω/ω_r); 1 for a massless reed.
Complex reedResponse(double hz, const Player &player)
{
    if (player.reedHz <= 0)
        return 1;
    const double r = hz / player.reedHz;
    return 1.0 / Complex(1 - r * r, player.reedDamping * r);
}

// γ from the balance of the real parts at a frequency where the bore's conductance is G and the
// reed's response D: ζγ(2 Re D + 1) − 2G√γ − ζ = 0, a quadratic in √γ.
double gammaAt(double conductance, Complex d, double zeta)
{
    const double k = zeta * (2 * d.real() + 1);
    if (!(k > 0))
        return 0;
    const double s = (conductance + std::sqrt(conductance * conductance + zeta * k)) / k;
    return s * s;
}

} // namespace

Threshold threshold(const ParameterSet &params, ModelOptions options, const Player &player)
{
    struct Nothing : ColumnConsumer
    {
        void column(int, double) override { }
    } nothing;
    const double f1 = sweep(params, nothing, plotWidth, options, 1)[0];
    if (!(f1 > 0))
        return {};
    const InputImpedance z(params, options);
    const auto admittance = [&](double hz) { return 1.0 / z(hz); };
    Threshold t { gammaAt(admittance(f1).real(), 1.0, player.zeta), f1, f1 };
    if (player.reedHz <= 0)
        return t;
    // A moving reed: Im Y(f) = ζ√γ Im D(f) and the real parts, solved in turn.
    for (int round = 0; round < 8; ++round) {
        const auto imbalance = [&](double hz) {
            return admittance(hz).imag()
                - player.zeta * std::sqrt(t.gamma) * reedResponse(hz, player).imag();
        };
        double lo = f1 * std::exp2(-300.0 / 1200), hi = f1 * std::exp2(50.0 / 1200);
        if (!(imbalance(lo) < 0 && imbalance(hi) > 0))
            break;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (imbalance(mid) < 0 ? lo : hi) = mid;
        }
        t.hz = 0.5 * (lo + hi);
        t.gamma = gammaAt(admittance(t.hz).real(), reedResponse(t.hz, player), player.zeta);
    }
    return t;
}

namespace {

// The mouth pressure at sample t (in units of the closing pressure): γ, raised over the attack
// and lowered over the last 30 ms by a raised cosine.
double mouthPressure(const Player &player, double t, double attack, double release, double samples)
{
    double gamma = player.gamma;
    if (t < attack)
        gamma *= 0.5 * (1 - std::cos(std::numbers::pi * t / attack));
    if (t > samples - release)
        gamma *= 0.5 * (1 - std::cos(std::numbers::pi * (samples - t) / release));
    return gamma;
}

// A massless reed: the pressure p where its flow F(p) meets the bore's line u = a·p + b.
// g(p) = F(p) − a·p − b: F rises no faster than ζ ≤ 1 while a is near 1, so g falls and has one
// root; Newton's steps inside a shrinking bracket, bisection where a step would leave it, to
// the last bit.
double quasiStaticPressure(double gamma, double zeta, double a, double b)
{
    // The root where the flow's slope is infinite (p = γ: no pressure across the reed, as
    // before the breath starts) is found exactly: Newton's steps only circle it there.
    if (-a * gamma - b == 0)
        return gamma;
    const auto g = [&](double q, double &slope) {
        const double open = 1 - gamma + q, d = gamma - q;
        if (open <= 0) {
            slope = -a;
            return -a * q - b;
        }
        const double root = std::sqrt(std::fabs(d));
        if (root == 0) {
            slope = -1e300; // the flow's slope is −∞ where p = γ
            return -a * q - b;
        }
        const double sign = d >= 0 ? 1 : -1;
        slope = zeta * (sign * root - open / (2 * root)) - a;
        return sign * zeta * open * root - a * q - b;
    };
    double lo = std::min(gamma - 1, -b / a) - 1, hi = std::max(gamma, -b / a) + 1;
    double p = 0.5 * (lo + hi);
    for (int i = 0; i < 100; ++i) {
        double slope = 0;
        const double value = g(p, slope);
        if (value == 0)
            break;
        (value > 0 ? lo : hi) = p;
        double next = slope < 0 ? p - value / slope : 0.5 * (lo + hi);
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        if (next == p || hi - lo <= 1e-15 * std::max(1.0, std::fabs(p)))
            break;
        p = next;
    }
    return p;
}

// A reed with mass: x'' + q_r ω_r x' + ω_r² x = ω_r² (p − γ) by centred differences
// (Guillemain et al. 2005, eq. 14): explicit, stable while ω_r/44100 < 2. Each step gives the
// pressure and flow at the opening the reed has now, then moves the reed.
class MovingReed
{
public:
    explicit MovingReed(const Player &player)
        : m_zeta(player.zeta)
        , m_wr(twoPi * player.reedHz)
        , m_damping(player.reedDamping)
        , m_lead(1 / (T * T) + m_wr * player.reedDamping / (2 * T))
    {
    }

    void step(double gamma, double a, double b, double &p, double &u)
    {
        const double opening = std::max(0.0, 1 + m_x);
        const double c = a * gamma + b;
        const double k = m_zeta * opening;
        if (c >= 0) { // p ≤ γ: a X² + k X − c = 0, X = √(γ − p)
            const double X = (-k + std::sqrt(k * k + 4 * a * c)) / (2 * a);
            p = gamma - X * X;
            u = k * X;
        } else { // p > γ: a X² + k X + c = 0, X = √(p − γ)
            const double X = (-k + std::sqrt(k * k - 4 * a * c)) / (2 * a);
            p = gamma + X * X;
            u = -k * X;
        }
        const double next = (m_wr * m_wr * (p - gamma) - m_wr * m_wr * m_x + 2 * m_x / (T * T)
                                - m_xPrevious / (T * T) + m_wr * m_damping * m_xPrevious / (2 * T))
            / m_lead;
        m_xPrevious = m_x;
        m_x = next;
    }

private:
    static constexpr double T = 1.0 / sampleRate;
    double m_zeta, m_wr, m_damping, m_lead;
    double m_x = 0, m_xPrevious = 0;
};

} // namespace

std::vector<double> playNote(
    const std::vector<double> &reflection, const Player &player, const std::atomic<bool> *cancel)
{
    const std::size_t samples = std::size_t(std::lround(player.length * sampleRate));
    std::vector<double> pressure;
    pressure.reserve(samples);
    const std::size_t taps = reflection.size();
    if (taps == 0)
        return std::vector<double>(samples, 0.0);
    // r(1..taps−1) reversed, against the outgoing waves p⁺ stored in time order after
    // taps zeros: the history is one contiguous dot product per sample.
    std::vector<double> reversed(reflection.rbegin(), reflection.rend() - 1);
    std::vector<double> outgoing(taps + samples, 0.0);
    const double r0 = reflection.front();
    const double a = (1 - r0) / (1 + r0);
    MovingReed reed(player);
    const double attack = std::max(player.attack, 0.0) * sampleRate;
    const double release = std::min(0.03 * sampleRate, double(samples) / 4);
    for (std::size_t n = 0; n < samples; ++n) {
        if (cancel && (n & 1023) == 0 && cancel->load())
            break;
        const double gamma = mouthPressure(player, double(n), attack, release, double(samples));
        // The waves returning now, from the outgoing ones before.
        const double h = dot(reversed.data(), outgoing.data() + n + 1, taps - 1);
        // The bore: u = a·p + b.
        const double b = -2 * h / (1 + r0);
        double p, u;
        if (player.reedHz > 0)
            reed.step(gamma, a, b, p, u);
        else {
            p = quasiStaticPressure(gamma, player.zeta, a, b);
            u = a * p + b;
        }
        outgoing[taps + n] = 0.5 * (p + u);
        pressure.push_back(p);
    }
    return pressure;
}

namespace {

// The mean period between upward crossings of the mean, each after the wave has been well below
// it: the fundamental of a periodic note to a hundredth of a hertz. 0 when silent.
double crossingFrequency(const std::vector<double> &pressure)
{
    const std::size_t from = pressure.size() / 2;
    if (pressure.size() < 64)
        return 0;
    // The steady part before the release.
    const std::size_t to
        = pressure.size() - std::min(pressure.size() / 8, std::size_t(0.04 * sampleRate));
    if (to <= from + 16)
        return 0;
    double mean = 0, squares = 0;
    for (std::size_t n = from; n < to; ++n)
        mean += pressure[n];
    mean /= double(to - from);
    for (std::size_t n = from; n < to; ++n)
        squares += (pressure[n] - mean) * (pressure[n] - mean);
    const double rms = std::sqrt(squares / double(to - from));
    if (!(rms > 1e-4))
        return 0; // silent: the note does not speak
    // Upward crossings of the mean, each after the wave has been well below it.
    bool armed = false;
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t n = from + 1; n < to; ++n) {
        const double previous = pressure[n - 1] - mean, now = pressure[n] - mean;
        if (now < -0.3 * rms)
            armed = true;
        if (armed && previous < 0 && now >= 0) {
            const double at = double(n - 1) + previous / (previous - now);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
            armed = false;
        }
    }
    if (crossings < 3)
        return 0;
    return double(sampleRate) * double(crossings - 1) / (last - first);
}

// The steady part, its mean taken off; empty when silent.
std::vector<double> steadyPart(const std::vector<double> &pressure)
{
    const std::size_t from = pressure.size() / 2;
    if (pressure.size() < 64)
        return {};
    const std::size_t to
        = pressure.size() - std::min(pressure.size() / 8, std::size_t(0.04 * sampleRate));
    if (to <= from + 16)
        return {};
    std::vector<double> x(
        pressure.begin() + std::ptrdiff_t(from), pressure.begin() + std::ptrdiff_t(to));
    double mean = 0;
    for (const double v : x)
        mean += v;
    mean /= double(x.size());
    double squares = 0;
    for (double &v : x) {
        v -= mean;
        squares += v * v;
    }
    if (!(std::sqrt(squares / double(x.size())) > 1e-4))
        return {};
    return x;
}

// |X(f)|² of x, weighted by `window` (none: 1), zero-padded to n, by FFTW.
std::vector<double> powerSpectrum(
    const std::vector<double> &x, std::size_t n, const std::vector<double> &window)
{
    std::vector<double> in(n, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i)
        in[i] = x[i] * (window.empty() ? 1.0 : window[i]);
    std::vector<Complex> spectrum(n / 2 + 1);
    {
        const std::lock_guard lock(plannerMutex());
        const std::unique_ptr<fftw_plan_s, void (*)(fftw_plan)> plan(
            fftw_plan_dft_r2c_1d(int(n), in.data(),
                reinterpret_cast<fftw_complex *>(spectrum.data()), FFTW_ESTIMATE),
            fftw_destroy_plan);
        fftw_execute(plan.get());
    }
    std::vector<double> power(spectrum.size());
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        power[k] = std::norm(spectrum[k]);
    return power;
}

// The linear autocorrelation of x, lags 0..n/2, n at least twice its length: the inverse
// transform of its power spectrum (Wiener–Khinchin).
std::vector<double> autocorrelation(const std::vector<double> &x, std::size_t n)
{
    std::vector<double> power = powerSpectrum(x, n, {});
    std::vector<Complex> spectrum(power.begin(), power.end());
    std::vector<double> r(n);
    {
        const std::lock_guard lock(plannerMutex());
        const std::unique_ptr<fftw_plan_s, void (*)(fftw_plan)> plan(
            fftw_plan_dft_c2r_1d(
                int(n), reinterpret_cast<fftw_complex *>(spectrum.data()), r.data(), FFTW_ESTIMATE),
            fftw_destroy_plan);
        fftw_execute(plan.get());
    }
    for (double &v : r)
        v /= double(n);
    return r;
}

// The vertex of the parabola through three equally spaced values: its offset from the middle,
// -0.5..0.5, and its height.
std::pair<double, double> parabolicPeak(double left, double middle, double right)
{
    const double curvature = left - 2 * middle + right;
    if (!(curvature < 0))
        return { 0, middle };
    const double offset = 0.5 * (left - right) / curvature;
    return { offset, middle - 0.25 * (left - right) * offset };
}

constexpr double lowestPitch = 20, highestPitch = 5000; // Hz searched for a note's pitch

} // namespace

// The McLeod pitch method (P. McLeod & G. Wyvill, "A smarter way to find pitch", Proc. ICMC
// 2005): the normalised square difference n(τ) = 2 r(τ) / m(τ), r the autocorrelation and
// m(τ) = Σ x[j]² + x[j+τ]², j < N − τ; the period is the first key maximum (the highest of
// each positive lobe) within 0.9 of the highest, refined by a parabola. n at the period is
// the sound's clarity. The sound is periodic when it is clear and every component of its
// spectrum within 20 dB of the strongest is a multiple of that fundamental (Hann window, each
// peak refined by a parabola through the log magnitudes: J. O. Smith, "Spectral Audio Signal
// Processing", 2011, quadratic interpolation of spectral peaks); a lag that fits two
// frequencies at once can be clear and still no period of either. A periodic note's frequency
// is the mean period between its crossings where that agrees with the period found, for its
// hundredths of a hertz; a note that is not periodic is named by its strongest component.
PlayedPitch playedPitch(const std::vector<double> &pressure)
{
    const std::vector<double> x = steadyPart(pressure);
    if (x.empty())
        return { 0, true, 0 };
    const std::size_t size = x.size();
    std::size_t n = 1;
    while (n < 2 * size)
        n *= 2;
    const std::vector<double> r = autocorrelation(x, n);
    const std::size_t shortest = std::size_t(sampleRate / highestPitch);
    const std::size_t longest = std::min(size / 2, std::size_t(sampleRate / lowestPitch));
    // m(τ) by a running sum: m(0) = 2 Σ x², less x[τ-1]² at the end and x[N-τ]² at the start.
    std::vector<double> nsdf(longest + 2, 0.0);
    double m = 0;
    for (const double v : x)
        m += 2 * v * v;
    for (std::size_t tau = 0; tau < nsdf.size() && tau < size; ++tau) {
        if (tau > 0)
            m -= x[tau - 1] * x[tau - 1] + x[size - tau] * x[size - tau];
        nsdf[tau] = m > 0 ? 2 * r[tau] / m : 0;
    }
    // The key maxima: the highest point of each lobe above zero, after the first zero crossing.
    std::vector<std::size_t> keys;
    std::size_t tau = 1;
    while (tau < nsdf.size() - 1 && nsdf[tau] > 0)
        ++tau;
    for (; tau < nsdf.size() - 1; ++tau) {
        if (nsdf[tau] <= 0)
            continue;
        std::size_t best = tau;
        for (; tau < nsdf.size() - 1 && nsdf[tau] > 0; ++tau)
            if (nsdf[tau] > nsdf[best])
                best = tau;
        if (best >= shortest && best > 0 && best + 1 < nsdf.size())
            keys.push_back(best);
    }
    PlayedPitch pitch;
    if (!keys.empty()) {
        double highest = 0;
        for (const std::size_t k : keys)
            highest = std::max(highest, nsdf[k]);
        for (const std::size_t k : keys)
            if (nsdf[k] >= 0.9 * highest) {
                const auto [offset, height] = parabolicPeak(nsdf[k - 1], nsdf[k], nsdf[k + 1]);
                pitch.hz = sampleRate / (double(k) + offset);
                pitch.clarity = std::min(height, 1.0);
                break;
            }
    }
    if (!(pitch.hz > 0))
        return pitch;
    // The spectrum's peaks: a periodic sound has them only at multiples of its fundamental.
    std::vector<double> window(size);
    for (std::size_t i = 0; i < size; ++i)
        window[i] = 0.5 - 0.5 * std::cos(twoPi * double(i) / double(size - 1));
    const std::vector<double> power = powerSpectrum(x, n, window);
    const double binHz = double(sampleRate) / double(n);
    const std::size_t low = std::max<std::size_t>(1, std::size_t(lowestPitch / binHz));
    const std::size_t high = std::min(power.size() - 2, std::size_t(highestPitch / binHz));
    const auto db = [&](std::size_t k) { return std::log(std::max(power[k], 1e-300)); };
    struct Peak
    {
        double hz, power;
    };
    std::vector<Peak> peaks;
    for (std::size_t k = low; k <= high; ++k)
        if (power[k] > power[k - 1] && power[k] >= power[k + 1])
            peaks.push_back(
                { (double(k) + parabolicPeak(db(k - 1), db(k), db(k + 1)).first) * binHz,
                    power[k] });
    if (peaks.empty())
        return pitch;
    const Peak strongest = *std::max_element(
        peaks.begin(), peaks.end(), [](const Peak &a, const Peak &b) { return a.power < b.power; });
    // A component counts from a hundredth of the strongest's power (−20 dB); it is harmonic
    // within a hundredth of a semitone's worth of its own frequency, or two bins.
    const auto harmonicOf = [&](double f0, const Peak &peak) {
        const double multiple = std::max(1.0, std::round(peak.hz / f0));
        return std::fabs(peak.hz - multiple * f0) <= std::max(2 * binHz, 0.006 * peak.hz);
    };
    const auto strong = [&](const Peak &peak) { return peak.power >= 0.01 * strongest.power; };
    pitch.periodic = pitch.clarity >= periodicClarity
        && std::all_of(peaks.begin(), peaks.end(),
            [&](const Peak &peak) { return !strong(peak) || harmonicOf(pitch.hz, peak); });
    // A period doubling: periodic at f0, but every component of an odd multiple of f0 more
    // than 10 dB below the strongest, itself an even multiple: a note at 2·f0 whose every
    // other cycle differs. It is named by its strongest component.
    const auto odd = [&](const Peak &peak) {
        return harmonicOf(pitch.hz, peak) && int(std::lround(peak.hz / pitch.hz)) % 2 == 1;
    };
    if (pitch.periodic && int(std::lround(strongest.hz / pitch.hz)) % 2 == 0
        && std::none_of(peaks.begin(), peaks.end(),
            [&](const Peak &peak) { return odd(peak) && peak.power >= 0.1 * strongest.power; })) {
        pitch.periodic = false;
        pitch.doubled = true;
        pitch.hz = strongest.hz;
        return pitch;
    }
    if (pitch.periodic) {
        // The crossings' mean period where it is this period: hundredths of a hertz.
        const double crossings = crossingFrequency(pressure);
        if (crossings > 0 && std::fabs(1200 * std::log2(crossings / pitch.hz)) < 10)
            pitch.hz = crossings;
        return pitch;
    }
    // Not periodic: named by its strongest component; a period doubling when every strong
    // component is a multiple of half of it.
    pitch.hz = strongest.hz;
    pitch.doubled = std::all_of(peaks.begin(), peaks.end(),
        [&](const Peak &peak) { return !strong(peak) || harmonicOf(strongest.hz / 2, peak); });
    return pitch;
}

double playedFrequency(const std::vector<double> &pressure)
{
    return playedPitch(pressure).hz;
}

std::vector<double> harmonics(const std::vector<double> &pressure, double hz, int count)
{
    std::vector<double> amplitudes(std::size_t(std::max(count, 0)), 0.0);
    const std::size_t from = pressure.size() / 2;
    const std::size_t to
        = pressure.size() - std::min(pressure.size() / 8, std::size_t(0.04 * sampleRate));
    if (!(hz > 0) || to <= from)
        return amplitudes;
    double mean = 0;
    for (std::size_t n = from; n < to; ++n)
        mean += pressure[n];
    mean /= double(to - from);
    for (int h = 1; h <= count; ++h) {
        const double w = twoPi * hz * h / sampleRate, c = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (std::size_t n = from; n < to; ++n) {
            const double s0 = pressure[n] - mean + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        amplitudes[std::size_t(h - 1)]
            = 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(to - from);
    }
    return amplitudes;
}

namespace {

// A growing byte string as libsndfile's virtual file: the WAV is written to memory, then to
// its file atomically by the caller.
struct MemoryFile
{
    std::string bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void *user)
{
    return sf_count_t(static_cast<MemoryFile *>(user)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *user)
{
    auto *file = static_cast<MemoryFile *>(user);
    const sf_count_t base = whence == SEEK_CUR ? file->position
        : whence == SEEK_END                   ? sf_count_t(file->bytes.size())
                                               : 0;
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}

sf_count_t memoryRead(void *to, sf_count_t count, void *user)
{
    auto *file = static_cast<MemoryFile *>(user);
    const sf_count_t size = sf_count_t(file->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
    std::copy_n(file->bytes.data() + file->position, n, static_cast<char *>(to));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void *from, sf_count_t count, void *user)
{
    auto *file = static_cast<MemoryFile *>(user);
    const auto end = std::size_t(file->position + count);
    if (end > file->bytes.size())
        file->bytes.resize(end);
    std::copy_n(static_cast<const char *>(from), count, file->bytes.data() + file->position);
    file->position += count;
    return count;
}

sf_count_t memoryTell(void *user)
{
    return static_cast<MemoryFile *>(user)->position;
}

} // namespace

std::string wavBytes(const std::vector<double> &pressure)
{
    // A note that speaks is scaled to 90 % of full scale; one that does not is written as it
    // is, the closing pressure at 90 %, so that the little it moves stays as quiet as it is.
    double peak = 0;
    for (const double p : pressure)
        peak = std::max(peak, std::fabs(p));
    const bool speaks = playedFrequency(pressure) > 0;
    const double scale = speaks && peak > 0 ? 0.9 * 32767 / peak : 0.9 * 32767;
    std::vector<short> samples(pressure.size());
    for (std::size_t n = 0; n < pressure.size(); ++n)
        samples[n] = short(std::lround(std::clamp(pressure[n] * scale, -32767.0, 32767.0)));

    SF_VIRTUAL_IO io { memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell };
    MemoryFile file;
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound)
        throw std::runtime_error(std::string("WAV: ") + sf_strerror(nullptr));
    const sf_count_t written = sf_write_short(sound, samples.data(), sf_count_t(samples.size()));
    sf_close(sound);
    if (written != sf_count_t(samples.size()))
        throw std::runtime_error("WAV: the samples could not be written");
    return file.bytes;
}

} // namespace ovrin
