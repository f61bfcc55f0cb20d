#include "model/toneholes.h"

#include "model/radiation.h"

#include <cmath>
#include <numbers>

namespace ovrin::model {

namespace {

constexpr Complex j { 0, 1 };
constexpr double exactPi = std::numbers::pi; // not the single-precision π of the lossless walk

// 1/z·a with one real division.
Complex quotient(Complex a, Complex z)
{
    const double s = 1 / (z.real() * z.real() + z.imag() * z.imag());
    return { (a.real() * z.real() + a.imag() * z.imag()) * s,
        (a.imag() * z.real() - a.real() * z.imag()) * s };
}

} // namespace

LefebvreScavoneHole LefebvreScavoneHole::make(double a, double b, double t, double c, double rho)
{
    LefebvreScavoneHole hole;
    hole.a = a;
    hole.b = b;
    const double delta = b / a; // δ
    const double d2 = delta * delta, d3 = d2 * delta, d4 = d3 * delta, d5 = d4 * delta;
    // Wall curvature, Nederveen, Jansen & van Hassel 1998 (L–S eq. 8): the chimney's height
    // gains t_m on the bore's side, open or closed.
    hole.h = t + b * delta / 8 * (1 + 0.207 * d3);
    // Inner length correction (L–S eq. 31).
    hole.ti = b * (0.822 - 0.095 * delta - 1.566 * d2 + 2.138 * d3 - 1.640 * d4 + 0.502 * d5);
    hole.openGrowth = 1 - 4.56 * delta + 6.55 * d2; // L–S eq. 32
    // Series length corrections, negative (L–S eqs. 33 open, 34 closed).
    hole.taOpen = (-0.35 + 0.06 * std::tanh(2.7 * t / b)) * b * d2;
    hole.taClosed = (-0.12 - 0.17 * std::tanh(2.4 * t / b)) * b * d2;
    hole.rho = rho;
    hole.Sh = exactPi * b * b;
    hole.Zh = rho * c / hole.Sh;
    // Za = jωρ·t_a/(πa²), the series mass of the bore beside the hole; half of it.
    hole.seriesOpen = 0.5 * rho * hole.taOpen / (exactPi * a * a);
    hole.seriesClosed = 0.5 * rho * hole.taClosed / (exactPi * a * a);
    return hole;
}

HoleBranches lefebvreScavoneBranches(const LefebvreScavoneHole &hole, double w, double k,
    Complex invP, Complex BoverP, bool open, bool closed)
{
    const double a = hole.a, b = hole.b, rho = hole.rho;
    const double Sh = hole.Sh, Zh = hole.Zh;

    // The chimney, the same tube open or closed: cos and sin of kh·h from one sincos and one
    // exponential.
    const Complex Zch = Zh * invP;
    const Complex khh = (k * hole.h) * BoverP;
    const double ey = std::exp(khh.imag()), ch = 0.5 * (ey + 1 / ey), sh = 0.5 * (ey - 1 / ey);
    const double sx = std::sin(khh.real()), cx = std::cos(khh.real());
    const Complex C { cx * ch, -sx * sh }, S { sx * ch, cx * sh };
    HoleBranches branches;
    if (closed) {
        // Zs = jωρ·t_i/(πb²) − j·Zch·cot(kh·h); 1/Zs = S/(inner·S − j·Zch·C).
        const Complex inner = j * (w * rho * hole.ti / Sh);
        branches.closed.seriesHalf = j * (w * hole.seriesClosed);
        branches.closed.shunt = quotient(S, inner * S - j * Zch * C);
    }
    if (open) {
        // The inner mass grows with x = ka (L–S eq. 32); the hole radiates as a flanged end
        // of radius b (Silva et al. 2009): Zs = inner + Zch·(Zr + j·Zch·tan)/(Zch + j·Zr·tan),
        // tan = S/C; with D = Zch·C + j·Zr·S, 1/Zs = D/(inner·D + Zch·(Zr·C + j·Zch·S)).
        const double x = k * a, x2 = x * x;
        const double ti = hole.ti
            * (1 + hole.openGrowth * (0.17 * x + 0.92 * x2 + 0.16 * x2 * x - 0.29 * x2 * x2));
        const Complex inner = j * (w * rho * ti / Sh);
        const Complex Zr = Zh * radiationRatio(k * b, flangedPipe);
        const Complex D = Zch * C + j * Zr * S;
        branches.open.seriesHalf = j * (w * hole.seriesOpen);
        branches.open.shunt = quotient(D, inner * D + Zch * (Zr * C + j * Zch * S));
    }
    return branches;
}

} // namespace ovrin::model
