#pragma once
// Element impedances of the lossless transmission-line model, in SI units: w in rad/s,
// lengths and diameters in metres, areas in m², impedances in Pa·s/m³.
#include "model/air.h"
#include "model/fault.h"

#include <cmath>

namespace ovrin::model {

// The frequency-independent part of zi for one segment of length l between the areas s1 (near
// end) and s2 (far end), computed once per recomputation. A fault met here is raised where the
// plain evaluation of zi would meet it.
struct Segment
{
    double l = 0;
    double c = 343.0; // speed of sound, m/s
    checked::Deferred s12, s21, ss; // √(s1/s2), √(s2/s1), √(s1·s2)
    double y = 0; // p·c
    checked::Deferred yOverSs, ssub2, negSsOverY; // y/ss, (√s1 − √s2)², −ss/y
    bool faulty = false; // any of the above
};
Segment makeSegment(double l, double s1, double s2, const Air &air);

// Coefficients of a segment's transfer matrix [[beta, j·b], [−j·alfa, a]] at w; lossless, so
// beta·a − b·alfa = 1.
struct Transfer
{
    double a, beta, b, alfa;
};
Transfer transfer(double w, const Segment &segment);

// Reactance-only forms of carrying a load through a segment and of a parallel combination, for
// pure imaginary impedances (every impedance of the lossless model is one): the same operations
// as the complex forms on the parts that are not zero, so the same imaginary part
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
// second = depth, reactance first / (w·depth). Each part raises its fault where the plain
// evaluation of the element would meet it. h and d in metres.
struct Branch
{
    checked::Deferred first, second;
    double p = 1.2000000476837158; // air density, kg/m³, for the masses
    bool compliance = false;
};
// Open tone hole: acoustic mass of a tube of depth h lengthened by the end correction π·d/4
// (m), over the hole's area π·d²/4 (m²).
Branch openHoleBranch(double h, double d, const Air &air);
// Open end of the bore: the same mass with no tube of its own and the end correction
// 4·d/(3·π) = 8/(3π)·radius (m).
Branch openEndBranch(double d, const Air &air);
// Closed tone hole: compliance of its air volume, −j·ρc²/(ω·V), V = π·d²/4·h (m³).
Branch closedHoleBranch(double h, double d, const Air &air);
double branchReactance(const Branch &branch, double w);

} // namespace ovrin::model
