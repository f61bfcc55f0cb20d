#pragma once
// The radiation impedance of an open pipe end or an open tone hole: the approximation formulae
// of F. Silva, Ph. Guillemain, J. Kergomard, B. Mallaroni and A. N. Norris, "Approximation
// formulae for the acoustic radiation impedance of a cylindrical pipe", JASA 125(5), 2009,
// 2825–2838. The reflection coefficient at the end is R = −|R|·e^(−2jkl), with |R| and the
// length correction l/a as rational functions of x = ka fitted to the exact results (Levine &
// Schwinger's unflanged pipe, Norris & Sheng's infinite flange); then
//   Zr/Zc = (1 + R)/(1 − R) = j·tan(x·L + (j/2)·ln|R|),   L = l/a,
//   |R| = (1 + a1·x²)/(1 + (β + a1)·x² + a2·x⁴ + a3·x⁶),
//   L   = η·(1 + b1·x²)/(1 + b2·x² + b3·x⁴ + b4·x⁶),
// η being the low-frequency end correction over the radius (0.6133 unflanged, 0.8216 flanged)
// and β the low-frequency slope of the radiated power (1/2 unflanged, 1 flanged).
#include <complex>

namespace ovrin::model {

struct SilvaFit
{
    double a1, a2, a3; // of |R|
    double b1, b2, b3, b4; // of l/a
    double beta, eta;
};
inline constexpr SilvaFit unflangedPipe { 0.8, 0.266, 0.0263, 0.0599, 0.238, -0.0153, 0.0015, 0.5,
    0.6133 };
inline constexpr SilvaFit flangedPipe { 0.73, 0.372, 0.0231, 0.244, 0.723, -0.0198, 0.00366, 1,
    0.8216 };

// Zr/Zc, dimensionless, at x = k·a (k = ω/c in 1/m, a the radius in m), e^(jωt) convention:
// the real part (radiation resistance) is positive, the imaginary part the end's mass.
std::complex<double> radiationRatio(double x, const SilvaFit &fit);

} // namespace ovrin::model
