#pragma once
// The special functions of the visco-thermal boundary layer of a tube (Zwikker & Kosten;
// Keefe, JASA 75, 1984): F(z) = 2·J1(z)/(z·J0(z)) by the Bessel functions' power series, by the
// asymptotic series of the Hankel functions (DLMF 10.17.5) and from tables of both, and a wide
// tube's loss factors as power series in 1/x. Pure functions; the tables are built once, on
// first use, and only read after.
#include "model/air.h"

#include <array>
#include <complex>

namespace ovrin::model {

using Complex = std::complex<double>;

// F(z) = 2·J1(z)/(z·J0(z)) for the boundary-layer argument z = x·e^(−jπ/4), x ≥ 0: the power
// series of both Bessel functions below |z| = 25, above it the ratio of the Hankel functions
// H1(1)/H0(1) by their asymptotic series (DLMF 10.17.5), J's other part being below e^(−17).
// Both to about 1e-12 relative.
Complex besselRatio(Complex z);
// F(x·e^(−jπ/4)) for x ≥ 0, below x = 25 interpolated in a table of the series, to about 2e-10.
Complex boundaryLayerRatio(double x);

// A wide tube's loss factors as power series in v = 1/x_v, x_v = r·√(ωρ/μ), formed once per
// air from the asymptotic series of F above: P = √((1 − Fv)·B), 1/P and B/P, where
// 1 − Fv = 1/A and B are the viscous and thermal factors of the line constants. From x_v = 27
// on (x_t = x_v·√Pr ≥ 22.7) the powers up to v^14 agree with the Bessel functions to about
// 1e-13, and fewer do as x_v grows (v^5 from x_v = 200). A bore of 15 mm or more is wide at
// every column of the sweep, a narrower one from a few hundred hertz on; there the series
// replace two table readings, a complex root and a division per segment and column.
struct WideTube
{
    static constexpr double from = 27;
    static constexpr int terms = 15; // v^0 .. v^14
    std::array<Complex, terms> p, invP, bOverP;
};
WideTube wideTube(const AirState &air);

} // namespace ovrin::model
