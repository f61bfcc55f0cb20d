#pragma once
// Element impedances of the lossless transmission-line model, in SI units: w in rad/s,
// lengths and diameters in metres, areas in m², impedances in Pa·s/m³.
#include "model/complex.h"
#include "model/fault.h"

#include <cmath>

namespace ovrin::model {

// The model's constants, single precision as the instrument's fields are read into them; they
// are widened to double exactly where they enter a formula.
constexpr float pi = 3.1415927f;
extern float p; // air density, kg/m³ (1.2 until the first recomputation)
extern float c; // speed of sound, m/s (343.0 until the first recomputation)

// Parallel combination z1·z2 / (z1 + z2).
complex ll(complex z1, complex z2);

// The frequency-independent part of zi for one segment of length l between the areas s1 (near
// end) and s2 (far end), computed once per recomputation. A fault met here is raised where the
// plain evaluation of zi would meet it.
struct Segment
{
    double l = 0;
    checked::Deferred s12, s21, ss; // √(s1/s2), √(s2/s1), √(s1·s2)
    double y = 0; // p·c
    checked::Deferred yOverSs, ssub2, negSsOverY; // y/ss, (√s1 − √s2)², −ss/y
    bool faulty = false; // any of the above
};
Segment makeSegment(double l, double s1, double s2);

// Coefficients of a segment's transfer matrix [[beta, j·b], [−j·alfa, a]] at w; lossless, so
// beta·a − b·alfa = 1.
struct Transfer
{
    double a, beta, b, alfa;
};
Transfer transfer(double w, const Segment &segment);

// Load z carried through a lossless conical frustum (spherical waves) to its near end:
// (A·z + B)/(C·z + D) with A = beta, B = j·b, C = −j·alfa, D = a (Chaigne & Kergomard, ch. 7).
complex zi(complex z, double w, const Segment &segment);
complex zi(complex z, double w, double l, double s1, double s2);

// Reactance-only forms for pure imaginary impedances (every impedance of the model is one):
// the same operations as zi and ll on the parts that are not zero, so the same imaginary part
// to the bit and the same faults in the same order, at less than half the work.
double ziReactanceChecked(double X, const Transfer &t);
double llReactanceChecked(double A, double B);

// Im zi((0, X), ...) for that transfer: numerator (0, beta)·(0, X) − b = (−beta·X − b, 0),
// denominator (0, a + alfa·X), the quotient's imaginary part (0·0 − N·D) / (0·0 + D·D).
inline double ziReactance(double X, const Transfer &t)
{
    // Unchecked first: an infinity or a NaN anywhere leaves the sum of all steps not finite
    // (a sum that is merely too large sends it the checked way, which decides exactly).
    const double bX = t.beta * X, N = -bX - t.b, aX = t.alfa * X, D = t.a + aX;
    const double d = D * D, ND = N * D, r = -ND / d;
    if (d != 0 && std::isfinite(bX + N + aX + D + d + ND + r)) [[likely]]
        return r;
    return ziReactanceChecked(X, t);
}

// Im ll((0, A), (0, B)): (0, A)·(0, B) = (−A·B, 0) over (0, A + B), that is (A·B·S) / (S·S).
inline double llReactance(double A, double B)
{
    const double P = A * B, S = A + B, d = S * S, PS = P * S, r = PS / d;
    if (d != 0 && std::isfinite(P + S + d + PS + r)) [[likely]]
        return r;
    return llReactanceChecked(A, B);
}

// A side branch or the open-end load, split into its frequency-independent part, computed once
// per recomputation, and the rest. Masses (zd, zd2): first = tube length with the end
// correction, second = area, reactance first·(p·w) / second. Compliance (zdz): first = −ρc²/S,
// second = depth, reactance first / (w·depth). Each part raises its fault where zd, zd2 or zdz
// would meet it.
struct Branch
{
    checked::Deferred first, second;
    bool compliance = false;
};
Branch openHoleBranch(double h, double d);
Branch openEndBranch(double h, double d);
Branch closedHoleBranch(double h, double d);
double branchReactance(const Branch &branch, double w);

// Open tone hole: acoustic mass of a tube of depth h plus the end correction π·d/4.
complex zd(double w, double h, double d);
// Open end of the bore: the same mass form with the end correction 4·d/(3·π) (8/(3π)·radius).
complex zd2(double w, double h, double d);
// Closed tone hole: compliance of its air volume, −j·ρc²/(ω·V), V = π·d²/4·h.
complex zdz(double w, double h, double d);

} // namespace ovrin::model
