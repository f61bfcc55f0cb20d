#include "model/boundary_layer.h"

#include "model/number.h"

#include <cmath>
#include <limits>

namespace ovrin::model {

namespace {

constexpr Complex j { 0, 1 };

// √(−j) = e^(−jπ/4): the phase of both boundary-layer arguments.
const Complex rootMinusJ { std::sqrt(0.5), -std::sqrt(0.5) };

} // namespace

namespace {

// F by the power series of J0 and J1: J0 = Σ t^m/(m!)², 2·J1/z = Σ t^m/(m!·(m+1)!), t = −z²/4.
// Rounding grows with |z| as e^(0.3·|z|) from the cancelling terms: about 1e-13 at |z| = 25.
Complex besselRatioSeries(Complex z)
{
    const Complex t = -z * z / 4.0;
    Complex j0 = 1, j1 = 1, term0 = 1, term1 = 1;
    for (int m = 1; m < 200; ++m) {
        term0 *= t / double(m * m);
        term1 *= t / double(m * (m + 1));
        j0 += term0;
        j1 += term1;
        if (std::norm(term0) < 1e-34 * std::norm(j0) && std::norm(term1) < 1e-34 * std::norm(j1))
            break;
    }
    return j1 / j0;
}

// H(1)ν(z) ~ √(2/(πz))·e^(j(z − νπ/2 − π/4))·Σ j^k·a_k(ν)/z^k (DLMF 10.17.5) with
// a_k(ν) = Π_{i=1..k} (4ν² − (2i−1)²) / (k!·8^k): the ratio of ν = 1 to ν = 0 is −j·S1/S0.
constexpr int asymptoticTerms = 14;
using Asymptotic = std::array<std::array<double, asymptoticTerms + 1>, 2>; // [ν][k] = a_k(ν)
const Asymptotic &asymptoticCoefficients()
{
    static const Asymptotic coefficients = [] {
        Asymptotic a {};
        for (std::size_t nu = 0; nu < 2; ++nu) {
            a[nu][0] = 1;
            for (int k = 1; k <= asymptoticTerms; ++k)
                a[nu][std::size_t(k)] = a[nu][std::size_t(k - 1)]
                    * (4.0 * double(nu * nu) - (2.0 * k - 1) * (2.0 * k - 1)) / (8.0 * k);
        }
        return a;
    }();
    return coefficients;
}

// S1/S0 as a function of u = j/z, to 1e-12 or below for |z| ≥ 25 (the k-th term is about
// a_k/|z|^k, so fewer terms do as |z| grows).
Complex hankelRatioSeries(Complex u, double size2)
{
    static constexpr int maxTerms = 12;
    const Asymptotic &coefficients = asymptoticCoefficients();
    const int terms = size2 > 200.0 * 200.0 ? 5
        : size2 > 80.0 * 80.0               ? 7
        : size2 > 40.0 * 40.0               ? 9
                                            : maxTerms;
    Complex s0 = coefficients[0][std::size_t(terms)], s1 = coefficients[1][std::size_t(terms)];
    for (int k = terms - 1; k >= 0; --k) {
        s0 = s0 * u + coefficients[0][std::size_t(k)];
        s1 = s1 * u + coefficients[1][std::size_t(k)];
    }
    return s1 / s0;
}

// F(x·e^(−jπ/4)) for 0 ≤ x ≤ 25 at steps of 1/128, from the series; the sweep reads it by
// cubic interpolation, to about 2e-10, instead of summing up to fifty terms at every column.
constexpr int tableSteps = 128;
constexpr int tableSize = 25 * tableSteps + 4;
const std::array<Complex, tableSize> &besselTable()
{
    static const auto table = [] {
        std::array<Complex, tableSize> t;
        for (int i = 0; i < tableSize; ++i)
            t[std::size_t(i)] = besselRatioSeries(double(i) / tableSteps * rootMinusJ);
        return t;
    }();
    return table;
}

// Above x = 25, F = (2/x)·e^(−jπ/4)·G(1/x) with G = S1/S0 of the asymptotic series below,
// smooth in v = 1/x: tabulated for 0 ≤ v ≤ 1/25, fine enough for a straight line between
// neighbours to be within about 1e-11 (h²/8·|G''| with |G''| of order 1).
constexpr int farSteps = 4096;
constexpr double farEnd = 1.0 / 25;
const std::array<Complex, farSteps + 4> &farTable()
{
    static const auto table = [] {
        std::array<Complex, farSteps + 4> t;
        for (int i = 0; i < farSteps + 4; ++i) {
            const double v = (i - 1) * farEnd / farSteps; // from −1 step, for the interpolation
            // u = j/z with 1/z = v·e^(jπ/4); all twelve terms.
            t[std::size_t(i)] = hankelRatioSeries(j * v * std::conj(rootMinusJ), 0);
        }
        return t;
    }();
    return table;
}

// Four-point Lagrange interpolation at u (in table steps) in a table that starts one step
// before u = 0.
template<std::size_t N> Complex interpolate(const std::array<Complex, N> &table, double u)
{
    const int i = int(u) + 1;
    const double p = u - int(u);
    const Complex f0 = table[std::size_t(i - 1)], f1 = table[std::size_t(i)],
                  f2 = table[std::size_t(i + 1)], f3 = table[std::size_t(i + 2)];
    return f0 * (-p * (p - 1) * (p - 2) / 6) + f1 * ((p + 1) * (p - 1) * (p - 2) / 2)
        + f2 * (-(p + 1) * p * (p - 2) / 2) + f3 * ((p + 1) * p * (p - 1) / 6);
}

} // namespace

Complex boundaryLayerRatio(double x)
{
    // The fields of a bore can make a radius or a density that is no number at all; the walk
    // raises their fault before it uses this, so the value only has to be harmless.
    if (!(x >= 0))
        return { std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::quiet_NaN() };
    if (x >= 25) {
        const double v = 1 / x;
        const double u = v / farEnd * farSteps;
        const int i = int(u) + 1; // the table starts one step before v = 0
        const double p = u - int(u);
        const std::array<Complex, farSteps + 4> &table = farTable();
        const Complex g
            = table[std::size_t(i)] + p * (table[std::size_t(i + 1)] - table[std::size_t(i)]);
        return (2 * v) * rootMinusJ * g;
    }
    if (x < 1.0 / tableSteps)
        return besselRatioSeries(x * rootMinusJ);
    return interpolate(besselTable(), x * tableSteps - 1);
}

Complex besselRatio(Complex z)
{
    if (std::norm(z) < 25.0 * 25.0)
        return besselRatioSeries(z);
    return 2.0 / z * -j * hankelRatioSeries(j / z, std::norm(z));
}

namespace {

using Series = std::array<Complex, WideTube::terms>; // coefficients of v^0, v^1, ...

Series product(const Series &a, const Series &b)
{
    Series c {};
    for (std::size_t k = 0; k < c.size(); ++k)
        for (std::size_t i = 0; i <= k; ++i)
            c[k] += a[i] * b[k - i];
    return c;
}

} // namespace

WideTube wideTube(const AirState &air)
{
    // G = S1/S0 of the asymptotic series above, in u = j/z = e^(j3π/4)·v for z = x·e^(−jπ/4),
    // so that F(x·e^(−jπ/4)) = 2v·e^(−jπ/4)·G: a power series in v = 1/x.
    const Asymptotic &a = asymptoticCoefficients();
    Series G {};
    for (std::size_t k = 0; k + 1 < G.size(); ++k) {
        Complex t = a[1][k];
        for (std::size_t i = 1; i <= k; ++i)
            t -= a[0][i] * G[k - i];
        G[k] = t;
    }
    const Complex turn = std::polar(1.0, 0.75 * double(pi));
    Series Fv {}; // F(x_v) in v = 1/x_v
    Complex power = 1;
    for (std::size_t k = 0; k + 1 < Fv.size(); ++k) {
        Fv[k + 1] = 2.0 * rootMinusJ * G[k] * power;
        power *= turn;
    }
    // x_t = x_v·√Pr, Pr = μ·Cp/κ: the thermal F in v is F(x_v) with v scaled by 1/√Pr.
    const double scale = std::sqrt(air.kappa / (air.mu * air.Cp));
    Series oneMinusFv {}, B {};
    double scaleK = 1;
    for (std::size_t k = 0; k < Fv.size(); ++k) {
        oneMinusFv[k] = -Fv[k];
        B[k] = (air.gamma - 1) * Fv[k] * scaleK;
        scaleK *= scale;
    }
    oneMinusFv[0] += 1.0;
    B[0] += 1.0;
    const Series Q = product(oneMinusFv, B);
    WideTube wide;
    // P = √Q with Q0 = P0 = 1: 2·P_k = Q_k − Σ_{0<i<k} P_i·P_(k−i); 1/P by R_k = −Σ P_i·R_(k−i).
    wide.p[0] = 1;
    for (std::size_t k = 1; k < Q.size(); ++k) {
        Complex t = Q[k];
        for (std::size_t i = 1; i < k; ++i)
            t -= wide.p[i] * wide.p[k - i];
        wide.p[k] = 0.5 * t;
    }
    wide.invP[0] = 1;
    for (std::size_t k = 1; k < Q.size(); ++k) {
        Complex t = 0;
        for (std::size_t i = 1; i <= k; ++i)
            t -= wide.p[i] * wide.invP[k - i];
        wide.invP[k] = t;
    }
    wide.bOverP = product(B, wide.invP);
    return wide;
}

} // namespace ovrin::model
