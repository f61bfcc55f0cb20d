#include "model/elements.h"

#include <cmath>

namespace ovrin::model {

using namespace checked;

namespace {

double root(double x)
{
    if (x < 0)
        raiseFault(FaultKind::InvalidOperation);
    return std::sqrt(x);
}

// π·d²/4 with the single-precision π, as pi·d·d·0.25.
double holeArea(double d)
{
    return mul(mul(mul(double(pi), d), d), 0.25);
}

} // namespace

Segment makeSegment(double l, double s1, double s2, const Air &air)
{
    Segment s;
    s.l = l;
    s.c = double(air.c);
    s.s12 = defer([&] { return root(div(s1, s2)); });
    s.s21 = defer([&] { return root(div(s2, s1)); });
    s.ss = defer([&] { return root(mul(s1, s2)); });
    s.y = double(air.p) * double(air.c);
    s.yOverSs = defer([&] { return div(s.y, s.ss.get()); });
    s.ssub2 = defer([&] {
        const double ssub = root(s1) - root(s2);
        return mul(ssub, ssub);
    });
    s.negSsOverY = defer([&] { return div(-s.ss.get(), s.y); });
    s.faulty = s.s12.faulty() || s.s21.faulty() || s.ss.faulty() || s.yOverSs.faulty()
        || s.ssub2.faulty() || s.negSsOverY.faulty();
    return s;
}

// The lossless truncated cone (spherical waves), Chaigne & Kergomard, Acoustics of Musical
// Instruments (2016), ch. 7: with x1, x2 the distances of the ends from the apex, the taper
// term of alfa is l/(k·x1·x2)·(sin kl/kl − cos kl), written through the areas because
// (√s1 − √s2)²/√(s1·s2) = l²/(x1·x2). kl is dimensionless, alfa in m³/(Pa·s), b in Pa·s/m³.
Transfer transfer(double w, const Segment &s)
{
    const double speed = s.c;
    if (!s.faulty && speed != 0) {
        // Unchecked first, the same operations in the same order: when no step met an infinity
        // or a NaN (their sum stays finite) and no divisor was 0, the checked way below would
        // give the same and raise nothing.
        const double wl = w * s.l, kl = wl / speed;
        if (kl != 0) {
            const double coskl = std::cos(kl), sinkl = std::sin(kl);
            const double sinckl = sinkl / kl;
            const double s12 = s.s12.value(), s21 = s.s21.value();
            const double am = sinckl * (s21 - 1), a0 = coskl + am, a = a0 * s12;
            const double bm = sinckl * (s12 - 1), b0 = coskl + bm, beta = b0 * s21;
            const double b = s.yOverSs.value() * sinkl;
            const double sskl = s.ss.value() * kl, taper = s.ssub2.value() / sskl;
            const double diff = sinckl - coskl, td = taper * diff, sum = sinkl + td;
            const double alfa = sum * s.negSsOverY.value();
            if (sskl != 0
                && std::isfinite(wl + kl + sinckl + am + a0 + a + bm + b0 + beta + b + sskl + taper
                    + diff + td + sum + alfa))
                return { a, beta, b, alfa };
        }
    }
    const double kl = div(mul(w, s.l), s.c);
    const double coskl = std::cos(kl);
    const double sinkl = std::sin(kl);
    const double sinckl = kl != 0 ? div(sinkl, kl) : 1.0;
    const double s12 = s.s12.get();
    const double s21 = s.s21.get();
    const double ss = s.ss.get();
    Transfer t;
    t.a = mul(add(coskl, mul(sinckl, sub(s21, 1))), s12);
    t.beta = mul(add(coskl, mul(sinckl, sub(s12, 1))), s21);
    t.b = mul(s.yOverSs.get(), sinkl);
    t.alfa = 0;
    if (kl != 0) {
        const double ssub2 = s.ssub2.get();
        const double taper = div(ssub2, mul(ss, kl));
        const double sum = add(sinkl, mul(taper, sub(sinckl, coskl)));
        t.alfa = mul(sum, s.negSsOverY.get());
    }
    return t;
}

double ziReactanceChecked(double X, const Transfer &t)
{
    const double N = sub(-mul(t.beta, X), t.b);
    const double D = add(t.a, mul(t.alfa, X));
    const double d = mul(D, D);
    if (d == 0)
        raiseFault(FaultKind::InvalidOperation); // the real part's 0/0 comes first
    return div(-mul(N, D), d);
}

double llReactanceChecked(double A, double B)
{
    const double P = mul(A, B);
    const double S = add(A, B);
    const double d = mul(S, S);
    if (d == 0)
        raiseFault(FaultKind::InvalidOperation);
    return div(mul(P, S), d);
}

// The end correction π·d/4 is Rayleigh's circular aperture in a thin wall: conductivity 2a,
// so an equivalent length π·a/2 over both sides (Theory of Sound, vol. II §306).
Branch openHoleBranch(double h, double d, const Air &air)
{
    Branch b;
    b.p = double(air.p);
    b.first = defer([&] { return add(h, mul(mul(d, double(pi)), 0.25)); });
    b.second = defer([&] { return holeArea(d); });
    return b;
}

// 8/(3π)·a is Rayleigh's end correction of a pipe opening into a large flange (§307).
Branch openEndBranch(double d, const Air &air)
{
    Branch b;
    b.p = double(air.p);
    // h + correction with h = 0: adding 0 changes no bit and raises nothing.
    b.first = defer([&] { return div(mul(d, 4.0), mul(3.0, double(pi))); });
    b.second = defer([&] { return holeArea(d); });
    return b;
}

Branch closedHoleBranch(double h, double d, const Air &air)
{
    Branch b;
    b.compliance = true;
    b.first = defer([&] {
        const double stiffness = mul(mul(-double(air.p), double(air.c)), double(air.c));
        return div(stiffness, holeArea(d));
    });
    b.second = Deferred(h);
    return b;
}

double branchReactance(const Branch &b, double w)
{
    if (b.compliance) {
        const double perArea = b.first.get();
        return div(perArea, mul(w, b.second.get()));
    }
    const double mass = mul(b.first.get(), mul(b.p, w));
    return div(mass, b.second.get());
}

} // namespace ovrin::model
