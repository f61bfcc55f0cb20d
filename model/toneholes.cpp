#include "model/toneholes.h"

#include "model/lossy.h"
#include "model/radiation.h"

#include <cmath>
#include <numbers>

namespace ovrin::model {

namespace {

constexpr Complex j { 0, 1 };
constexpr double exactPi = std::numbers::pi; // not the single-precision π of the lossless walk

} // namespace

HoleBranch lefebvreScavoneHole(
    const Frequency &f, double a, double b, double t, bool open, const AirState &air, bool losses)
{
    const double delta = b / a; // δ
    const double k = f.w / air.c; // 1/m
    // Wall curvature, Nederveen, Jansen & van Hassel 1998 (L–S eq. 8): the chimney's height
    // gains t_m on the bore's side, open or closed.
    const double tm = b * delta / 8 * (1 + 0.207 * delta * delta * delta);
    const double h = t + tm; // m
    // Inner length correction (L–S eq. 31), for an open hole with its frequency dependence
    // in x = ka (L–S eq. 32).
    const double d2 = delta * delta, d3 = d2 * delta, d4 = d3 * delta, d5 = d4 * delta;
    double ti = b * (0.822 - 0.095 * delta - 1.566 * d2 + 2.138 * d3 - 1.640 * d4 + 0.502 * d5);
    if (open) {
        const double x = k * a, x2 = x * x;
        ti *= 1
            + (1 - 4.56 * delta + 6.55 * d2)
                * (0.17 * x + 0.92 * x2 + 0.16 * x2 * x - 0.29 * x2 * x2);
    }
    // Series length correction, negative (L–S eqs. 33 open, 34 closed), as a mass in the bore.
    const double ta = open ? (-0.35 + 0.06 * std::tanh(2.7 * t / b)) * b * d2
                           : (-0.12 - 0.17 * std::tanh(2.4 * t / b)) * b * d2;
    const Complex Za = j * (f.w * air.rho * ta / (exactPi * a * a));

    // The chimney: a tube of radius b and height h, lossy (Zwikker–Kosten) or lossless.
    const double Sh = exactPi * b * b;
    const double Zh = air.rho * air.c / Sh; // ρc/(πb²)
    Complex Zch = Zh, khh = k * h;
    if (losses) {
        const LineConstants line = lineConstants(f, b, air);
        const Complex gamma = std::sqrt(line.Zv * line.Yt); // Γ, Re Γ ≥ 0
        Zch = std::sqrt(line.Zv / line.Yt);
        khh = -j * gamma * h; // k = −jΓ
    }
    const Complex T = std::tan(khh);
    Complex Zs = j * (f.w * air.rho * ti / Sh);
    if (open) {
        // Radiation of the open hole: a flanged end of radius b (Silva et al. 2009).
        const Complex Zr = Zh * radiationRatio(k * b, flangedPipe);
        Zs += Zch * (Zr + j * Zch * T) / (Zch + j * Zr * T);
    } else {
        Zs -= j * Zch / T; // −j·Zch·cot(kh·h)
    }
    return { 0.5 * Za, 1.0 / Zs };
}

} // namespace ovrin::model
