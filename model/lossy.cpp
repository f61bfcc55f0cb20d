#include "model/lossy.h"

#include "model/number.h"
#include "model/radiation.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <system_error>
#include <thread>

namespace ovrin::model {

namespace {

constexpr Complex j { 0, 1 };

double metres(const ParameterSet &params, int offset)
{
    return 0.001 * parseNumber(params.text(offset));
}

// pi·(0.0005·D)² with the single-precision π, as the lossless walk computes it.
double area(const ParameterSet &params, int offset)
{
    const double r = 0.0005 * parseNumber(params.text(offset));
    return double(pi) * (r * r);
}

// 1/z and a/z with one real division: the textbook quotient (the values are far from the
// ends of the range of a double, and a value that is not finite is a fault either way).
Complex inverse(Complex z)
{
    const double s = 1 / (z.real() * z.real() + z.imag() * z.imag());
    return { z.real() * s, -z.imag() * s };
}

Complex quotient(Complex a, Complex z)
{
    const double s = 1 / (z.real() * z.real() + z.imag() * z.imag());
    return { (a.real() * z.real() + a.imag() * z.imag()) * s,
        (a.imag() * z.real() - a.real() * z.imag()) * s };
}

} // namespace

Frequency frequency(double w, const AirState &air)
{
    return { w, std::sqrt(w * air.rho / air.mu), std::sqrt(w * air.rho * air.Cp / air.kappa),
        w / air.c };
}

namespace {

// The viscous factor A = 1/(1 − F(rv)) of Zv and the thermal factor B = 1 + (γ−1)·F(rt) of Yt.
Complex viscousFactor(const Frequency &f, double r)
{
    return 1.0 / (1.0 - boundaryLayerRatio(r * f.kv));
}

Complex thermalFactor(const Frequency &f, double r, const AirState &air)
{
    return 1.0 + (air.gamma - 1) * boundaryLayerRatio(r * f.kt);
}

} // namespace

LineConstants lineConstants(const Frequency &f, double r, const AirState &air)
{
    const double S = double(pi) * r * r;
    return { j * (f.w * air.rho / S) * viscousFactor(f, r),
        j * (f.w * S / (air.rho * air.c * air.c)) * thermalFactor(f, r, air) };
}

LossySegment makeLossySegment(double l, double s1, double s2)
{
    LossySegment s;
    s.l = l;
    const double r1 = std::sqrt(s1 / double(pi)), r2 = std::sqrt(s2 / double(pi));
    s.rEq = std::fabs(r2 - r1) <= 1e-9 * r1 ? r1 : (r2 - r1) / std::log(r2 / r1);
    s.sEq = double(pi) * s.rEq * s.rEq;
    s.s12 = std::sqrt(s1 / s2);
    s.s21 = std::sqrt(s2 / s1);
    s.ss = std::sqrt(s1 * s2);
    const double ssub = std::sqrt(s1) - std::sqrt(s2);
    s.ssub2 = ssub * ssub;
    s.invSs = 1 / s.ss;
    s.ssub2OverSs = s.ssub2 / s.ss;
    return s;
}

namespace {

// The principal square root of a value near 1, as the loss factors are.
Complex rootNearOne(Complex a)
{
    const double r
        = std::sqrt(0.5 * (std::sqrt(a.real() * a.real() + a.imag() * a.imag()) + a.real()));
    return { r, a.imag() / (2 * r) };
}

} // namespace

LossFactors lossFactors(
    const Frequency &f, double r, const AirState &air, const WideTube &wide, bool losses)
{
    const double xv = r * f.kv;
    Complex P, invP, BoverP;
    if (!losses) {
        P = invP = BoverP = 1.0;
    } else if (xv >= WideTube::from) {
        // |c_k| (B/P's the largest) is 3.0 at k = 6, 8.0 at k = 7 and 250 at k = 10, so the
        // first neglected term, |c_k|/x_v^k, stays below 1e-13 with fewer powers as x_v grows.
        const double v = 1 / xv;
        const std::size_t terms = xv >= 200 ? 6 : xv >= 100 ? 7 : xv >= 50 ? 10 : WideTube::terms;
        // The three series side by side: each step the same products and sums as one at a
        // time, with three independent chains for the processor to overlap.
        P = wide.p[terms - 1];
        invP = wide.invP[terms - 1];
        BoverP = wide.bOverP[terms - 1];
        for (std::size_t k = terms - 1; k-- > 0;) {
            P = P * v + wide.p[k];
            invP = invP * v + wide.invP[k];
            BoverP = BoverP * v + wide.bOverP[k];
        }
    } else {
        const Complex B = thermalFactor(f, r, air);
        P = rootNearOne((1.0 - boundaryLayerRatio(xv)) * B);
        invP = inverse(P);
        BoverP = B * invP;
    }
    return { P, invP, BoverP };
}

LossyTransfer lossyTransfer(const Frequency &f, const LossySegment &s, const AirState &air,
    const WideTube &wide, bool losses)
{
    // Zv = jωρ/S·A and Yt = jωS/(ρc²)·B, A = 1/(1 − Fv): Γ = j(ω/c)·√(A·B) and
    // Zc = ρc/S·√(A/B). With P = √((1 − Fv)·B), √(A/B) = 1/P and √(A·B) = B/P (both factors
    // are within a quarter turn of 1, so the root of the product is the product of the
    // roots), k = −jΓ gives kl = (ω/c)·l·B/P, and ρc is scaled by 1/P.
    const auto [P, invP, BoverP] = lossFactors(f, s.rEq, air, wide, losses);
    const double rhoC = air.rho * air.c;
    const Complex y = rhoC * invP; // ρc times Zc/(ρc/S)
    const Complex kl = (f.k * s.l) * BoverP;
    // cos and sin of x + jy from one sincos and one exponential.
    const double ey = std::exp(kl.imag()), ch = 0.5 * (ey + 1 / ey), sh = 0.5 * (ey - 1 / ey);
    const double sx = std::sin(kl.real()), cx = std::cos(kl.real());
    const Complex coskl { cx * ch, -sx * sh }, sinkl { sx * ch, cx * sh };
    const Complex b = y * s.invSs * sinkl;
    Complex a = coskl, beta = coskl, alfa = 0;
    if (kl != 0.0) {
        const Complex invKl = inverse(kl);
        const Complex sinckl = sinkl * invKl;
        a = (coskl + sinckl * (s.s21 - 1)) * s.s12;
        beta = (coskl + sinckl * (s.s12 - 1)) * s.s21;
        // −ss/y = −ss·P/(ρc)
        alfa = (sinkl + s.ssub2OverSs * invKl * (sinckl - coskl)) * (P * (-s.ss / rhoC));
    } else {
        a = (coskl + (s.s21 - 1)) * s.s12;
        beta = (coskl + (s.s12 - 1)) * s.s21;
    }
    return { a, beta, b, alfa };
}

Complex carry(Complex z, const LossyTransfer &t)
{
    return (j * t.beta * z - t.b) / (j * t.a + t.alfa * z);
}

Complex carryLossy(
    Complex z, const Frequency &f, const LossySegment &s, const AirState &air, const WideTube &wide)
{
    return carry(z, lossyTransfer(f, s, air, wide));
}

Complex openHoleAdmittance(const Frequency &f, double h, double d, const AirState &air, bool losses)
{
    // 1/(jm·(h/(1 − F) + δ)) = (1 − F)/(jm·(h + δ·(1 − F))), δ = π·d/4.
    const double S = double(pi) * d * d * 0.25;
    const double mass = f.w * air.rho / S; // ωρ/S per metre of tube, Pa·s/m⁴
    const Complex oneMinusF = losses ? 1.0 - boundaryLayerRatio(d / 2 * f.kv) : 1.0;
    return quotient(oneMinusF, j * mass * (h + d * double(pi) * 0.25 * oneMinusF));
}

Complex closedHoleAdmittance(
    const Frequency &f, double h, double d, const AirState &air, bool losses)
{
    const double S = double(pi) * d * d * 0.25;
    const double compliance = f.w * S * h / (air.rho * air.c * air.c); // ωV/(ρc²), m³/(Pa·s)
    return losses ? j * compliance * thermalFactor(f, d / 2, air) : j * compliance;
}

namespace {

// The walk's impedance as a quotient n/d, so that carrying it through a segment and adding a
// hole's admittance in parallel are products and sums, and only the input divides:
//   carry:  n/d -> (jβ·n − b·d)/(ja·d + α·n)
//   shunt:  n/d -> n/(d + g·n)
// Both terms are scaled by a power of two, exactly, before they could leave the range of a
// double; the quotient does not change.
struct Quotient
{
    Complex n, d;

    void carry(const LossyTransfer &t)
    {
        const Complex n1 = j * t.beta * n - t.b * d;
        d = j * t.a * d + t.alfa * n;
        n = n1;
        const double size = std::max(
            { std::fabs(n.real()), std::fabs(n.imag()), std::fabs(d.real()), std::fabs(d.imag()) });
        if (size > 0x1p500 || (size < 0x1p-500 && size > 0)) {
            const double scale = size > 1 ? 0x1p-500 : 0x1p500;
            n *= scale;
            d *= scale;
        }
    }
    void shunt(Complex g) { d += g * n; }
    void series(Complex z) { n += z * d; }
    // A hole: half its series term, its shunt, the other half (none for the basic model).
    void hole(const HoleBranch &branch, bool withSeries)
    {
        if (withSeries)
            series(branch.seriesHalf);
        shunt(branch.shunt);
        if (withSeries)
            series(branch.seriesHalf);
    }
    Complex value() const { return quotient(n, d); }
};

} // namespace

LossyBore::LossyBore(const ParameterSet &params, const Air &air, ModelOptions options)
    : m_options(options)
    , m_air(lossAir(air))
    , m_wide(wideTube(m_air))
{
    const double dEnd = metres(params, offsets::diameter(11));
    m_openEndMass
        = m_air.rho * (dEnd * 4.0 / (3.0 * double(pi))) / (double(pi) * dEnd * dEnd * 0.25);
    m_endRadius = dEnd / 2;
    auto segmentIndex = [&](const LossySegment &segment) {
        const auto end = m_segments.begin() + std::ptrdiff_t(m_segmentCount);
        const auto found = std::find(m_segments.begin(), end, segment);
        if (found == end)
            m_segments[m_segmentCount++] = segment;
        return std::size_t(found - m_segments.begin());
    };
    for (int i = 0; i < 10; ++i) {
        const int k = 10 - i;
        Step &step = m_steps[std::size_t(i)];
        step.segment = segmentIndex(makeLossySegment(metres(params, offsets::length(k)),
            area(params, offsets::diameter(k)), area(params, offsets::diameter(k + 1))));
        const HoleState state = params.holeState(offsets::holeState(k - 1));
        step.t = metres(params, offsets::holeDepth(k - 1));
        step.d = metres(params, offsets::holeDiameter(k - 1));
        if (options.toneHoles == ToneHoles::LefebvreScavone2012 && step.d != 0)
            step.modern = LefebvreScavoneHole::make(
                metres(params, offsets::diameter(k)) / 2, step.d / 2, step.t, m_air.c, m_air.rho);
        step.branch = -1;
        const bool open = state == HoleState::Open && step.d != 0;
        if (open || (state == HoleState::Closed && closedHoleActs(step.t, step.d))) {
            const Branch branch { open, step.t, step.d, step.modern };
            const auto end = m_branches.begin() + std::ptrdiff_t(m_branchCount);
            const auto found = std::find(m_branches.begin(), end, branch);
            if (found == end)
                m_branches[m_branchCount++] = branch;
            step.branch = int(found - m_branches.begin());
        }
    }
    m_segment0 = segmentIndex(
        makeLossySegment(metres(params, offsets::length(0)) + metres(params, offsets::reedLength),
            area(params, offsets::diameter(0)), area(params, offsets::diameter(1))));
}

bool LossyBore::closedHoleActs(double t, double d) const
{
    // The basic closed hole is its chimney's volume; Lefebvre and Scavone's keeps its inner
    // and series corrections with no chimney at all.
    return d != 0 && (t != 0 || m_options.toneHoles == ToneHoles::LefebvreScavone2012);
}

HoleBranches LossyBore::branches(const Frequency &f, double t, double d,
    const LefebvreScavoneHole &modern, bool open, bool closed) const
{
    if (m_options.toneHoles == ToneHoles::LefebvreScavone2012) {
        const LossFactors chimney = lossFactors(f, modern.b, m_air, m_wide, m_options.losses);
        return lefebvreScavoneBranches(
            modern, f.w, f.k, chimney.invP, chimney.BoverP, open, closed);
    }
    HoleBranches basic;
    if (open)
        basic.open.shunt = openHoleAdmittance(f, t, d, m_air, m_options.losses);
    if (closed && closedHoleActs(t, d))
        basic.closed.shunt = closedHoleAdmittance(f, t, d, m_air, m_options.losses);
    return basic;
}

Complex LossyBore::endImpedance(const Frequency &f) const
{
    if (m_options.end == OpenEnd::Mass)
        return j * (f.w * m_openEndMass);
    // ρc/(πa²) times Silva et al.'s Zr/Zc at ka, a the far radius of the last segment.
    const double a = m_endRadius;
    const double Z0 = m_air.rho * m_air.c / (std::numbers::pi * a * a);
    return Z0
        * radiationRatio(
            f.w / m_air.c * a, m_options.end == OpenEnd::Flanged ? flangedPipe : unflangedPipe);
}

namespace {

// ω of columns 0..width of the sweep that starts at firstHz·stepFactor, formed as the sweep
// forms it: the frequency by repeated multiplication, then 2π in single precision.
std::vector<double> columnOmegas(int width, double firstHz, double stepFactor)
{
    std::vector<double> w(std::size_t(width + 1));
    double f = firstHz;
    for (double &column : w) {
        f = f * stepFactor;
        column = double(2.0f * pi) * f;
    }
    return w;
}

// Where the chunks of n columns end: 32 columns, and an eighth of what is left once that is
// less, down to eight, so that the two threads finish within a few columns of each other;
// always a multiple of eight, so that the threads write to separate cache lines. No
// chunk is long: a helper that the system keeps waiting (the rows' threads share the cores)
// holds up the caller by one short chunk at most.
std::vector<std::size_t> chunkEnds(std::size_t n)
{
    std::vector<std::size_t> ends;
    for (std::size_t from = 0; from < n;)
        ends.push_back(
            from += std::min(n - from, std::clamp<std::size_t>((n - from) / 64 * 8, 8, 32)));
    return ends;
}

// compute(from, to) over columns [0, n), on two threads when asked and worth it, and
// consume(from, to) on the calling thread for each chunk in increasing order, as soon as it and
// every chunk below it are computed: the caller's use of the columns overlaps the helper's
// computing of later ones. The chunks are handed out as each thread is free, because their
// costs differ (the boundary layers of low frequencies cost more) and the helper starts late.
// Columns are independent, so the split changes no figure. An exception from consume ends the
// computing and is rethrown once the helper has stopped.
template<class Compute, class Consume>
void forColumnsInOrder(
    std::size_t n, int threads, const ThreadFactory &factory, Compute compute, Consume consume)
{
    if (threads < 2 || n <= 64) {
        compute(std::size_t(0), n);
        consume(std::size_t(0), n);
        return;
    }
    const std::vector<std::size_t> ends = chunkEnds(n);
    const std::size_t chunks = ends.size();
    auto begin = [&](std::size_t i) { return i == 0 ? std::size_t(0) : ends[i - 1]; };
    const auto done = std::make_unique<std::atomic<bool>[]>(chunks);
    std::atomic<std::size_t> next = 0;
    // Takes the next chunk and computes it; false when none is left.
    auto computeOne = [&] {
        const std::size_t i = next++;
        if (i >= chunks)
            return false;
        compute(begin(i), ends[i]);
        done[i].store(true, std::memory_order_release);
        done[i].notify_one();
        return true;
    };
    const std::thread::id caller = std::this_thread::get_id();
    std::size_t consumed = 0; // chunks handed to `consume`
    std::exception_ptr failure;
    auto consumeChunk = [&] {
        consume(begin(consumed), ends[consumed]);
        ++consumed;
    };
    runShared(
        2,
        [&] {
            if (std::this_thread::get_id() != caller) {
                while (computeOne()) { }
                return;
            }
            // The caller consumes, in order, whatever is ready between the chunks it computes,
            // and then waits for the helper's last ones.
            try {
                while (computeOne())
                    while (consumed < chunks && done[consumed].load(std::memory_order_acquire))
                        consumeChunk();
                while (consumed < chunks) {
                    done[consumed].wait(false, std::memory_order_acquire);
                    consumeChunk();
                }
            } catch (...) {
                failure = std::current_exception();
                next = chunks; // the helper ends with the chunk it has
            }
        },
        factory);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

LossyColumns::LossyColumns(const LossyBore &bore, int width, double firstHz, double stepFactor)
    : m_options(bore.m_options)
    , m_w(columnOmegas(width, firstHz, stepFactor))
    , m_steps(bore.m_steps.size())
{
    // The options first: the holes' series terms below depend on them.
    for (std::size_t i = 0; i < bore.m_steps.size(); ++i) {
        const LossyBore::Step &step = bore.m_steps[i];
        m_steps[i]
            = { step.segment, step.t, step.d, step.modern, bore.closedHoleActs(step.t, step.d) };
        if (m_options.toneHoles == ToneHoles::LefebvreScavone2012 && step.d != 0) {
            m_steps[i].seriesOpen = step.modern.seriesOpen;
            m_steps[i].seriesClosed = step.modern.seriesClosed;
        }
    }
    m_segment0 = bore.m_segment0;
    m_segmentCount = bore.m_segmentCount;
    m_series = m_options.toneHoles != ToneHoles::Basic;
    m_count = m_w.size();
    // Each plane starts on a cache line of its own (eight doubles), so that the two threads,
    // which take columns by multiples of eight, never write to one line.
    m_stride = (m_count + mostColumns + 7) / 8 * 8;
    m_w.resize(m_stride);
    // Left as it comes (the columns write every value that a walk uses) but for the room after
    // the last column, which the lanes read and nothing writes: zeros there, never a value
    // that arithmetic is slow on.
    const std::size_t planes = shuntPlane(m_steps.size(), false);
    m_storage = std::make_unique_for_overwrite<double[]>(planes * m_stride + 8);
    const auto address = reinterpret_cast<std::uintptr_t>(m_storage.get());
    m_offset = (64 - address % 64) % 64 / sizeof(double);
    for (std::size_t p = 0; p < planes; ++p)
        std::fill(plane(p) + m_count, plane(p) + m_stride, 0.0);
}

LossyColumns::LossyColumns(const LossyBore &bore, int width, double firstHz, double stepFactor,
    int threads, const ThreadFactory &factory)
    : LossyColumns(bore, width, firstHz, stepFactor)
{
    forColumnsInOrder(
        m_count, threads, factory,
        [&](std::size_t from, std::size_t to) { compute(bore, from, to); },
        [](std::size_t, std::size_t) {});
}

std::shared_ptr<const LossyColumns> LossyColumns::make(const LossyBore &bore, int width,
    double firstHz, double stepFactor, int threads, const Ready &ready,
    const ThreadFactory &factory)
{
    const std::shared_ptr<LossyColumns> columns(new LossyColumns(bore, width, firstHz, stepFactor));
    forColumnsInOrder(
        columns->m_count, threads, factory,
        [&](std::size_t from, std::size_t to) { columns->compute(bore, from, to); },
        [&](std::size_t from, std::size_t to) { ready(*columns, int(from), int(to)); });
    return columns;
}

void LossyColumns::compute(const LossyBore &bore, std::size_t from, std::size_t to)
{
    auto put = [&](std::size_t p, std::size_t x, Complex value) {
        plane(p)[x] = value.real();
        plane(p + 1)[x] = value.imag();
    };
    for (std::size_t x = from; x < to; ++x) {
        const Frequency at = frequency(m_w[x], bore.m_air);
        put(endPlane(), x, bore.endImpedance(at));
        for (std::size_t i = 0; i < m_segmentCount; ++i) {
            const LossyTransfer t
                = lossyTransfer(at, bore.m_segments[i], bore.m_air, bore.m_wide, m_options.losses);
            put(transferPlane(i), x, t.a);
            put(transferPlane(i) + 2, x, t.beta);
            put(transferPlane(i) + 4, x, t.b);
            put(transferPlane(i) + 6, x, t.alfa);
        }
        for (std::size_t i = 0; i < m_steps.size(); ++i) {
            const Step &step = m_steps[i];
            if (step.d == 0)
                continue;
            const HoleBranches both = bore.branches(at, step.t, step.d, step.modern);
            put(shuntPlane(i, false), x, both.open.shunt);
            put(shuntPlane(i, true), x, both.closed.shunt);
        }
    }
}

// The walk of Quotient above for a few neighbouring columns at once, one column in each lane of
// a vector of doubles: each lane sees exactly the products, sums and quotients that one
// column's walk does (complex products in their textbook form, as this file is compiled, and
// j·z as (0·x − y, 0·y + x)), so its figure is the same to the bit; the lanes share the
// instructions. Every helper is inlined into the walk, at every optimisation: a 32-byte vector
// never crosses a call between code built for AVX and code that is not. (The compiler's note on
// that calling convention comes at the end of the file, so it is silenced from here on.)
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

template<class Lanes> struct LaneComplex
{
    Lanes re, im;
};

// The lanes of the values from `values` on.
template<class Lanes> [[gnu::always_inline]] inline Lanes lanesAt(const double *values)
{
    Lanes v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

// The complex values of a pair of planes (real part, then imaginary part) from column x on.
template<class Lanes>
[[gnu::always_inline]] inline LaneComplex<Lanes> complexAt(
    const double *plane, std::size_t stride, std::size_t x)
{
    return { lanesAt<Lanes>(plane + x), lanesAt<Lanes>(plane + stride + x) };
}

template<class Lanes>
[[gnu::always_inline]] inline LaneComplex<Lanes> product(
    const LaneComplex<Lanes> &a, const LaneComplex<Lanes> &b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// j·a as the product with (0, 1): (0·x − 1·y, 0·y + 1·x).
template<class Lanes>
[[gnu::always_inline]] inline LaneComplex<Lanes> timesJ(const LaneComplex<Lanes> &a)
{
    return { 0.0 * a.re - a.im, 0.0 * a.im + a.re };
}

template<class Lanes>
[[gnu::always_inline]] inline void add(LaneComplex<Lanes> &a, const LaneComplex<Lanes> &b)
{
    a.re += b.re;
    a.im += b.im;
}

// Quotient::carry in the lanes, through the transfer coefficients whose planes begin at
// `transfer` (a, beta, b, alfa).
template<class Lanes>
[[gnu::always_inline]] inline void carryLanes(LaneComplex<Lanes> &n, LaneComplex<Lanes> &d,
    const double *transfer, std::size_t stride, std::size_t x)
{
    const LaneComplex<Lanes> a = complexAt<Lanes>(transfer, stride, x);
    const LaneComplex<Lanes> beta = complexAt<Lanes>(transfer + 2 * stride, stride, x);
    const LaneComplex<Lanes> b = complexAt<Lanes>(transfer + 4 * stride, stride, x);
    const LaneComplex<Lanes> alfa = complexAt<Lanes>(transfer + 6 * stride, stride, x);
    const LaneComplex<Lanes> jbn = product(timesJ(beta), n), bd = product(b, d);
    const LaneComplex<Lanes> jad = product(timesJ(a), d), alfan = product(alfa, n);
    n = { jbn.re - bd.re, jbn.im - bd.im };
    d = { jad.re + alfan.re, jad.im + alfan.im };
    Lanes size = n.re < 0.0 ? -n.re : n.re;
    for (const Lanes part : { n.im, d.re, d.im }) {
        const Lanes magnitude = part < 0.0 ? -part : part;
        size = size < magnitude ? magnitude : size;
    }
    const auto scaled = (size > 0x1p500) | ((size < 0x1p-500) & (size > 0.0));
    constexpr int lanes = int(sizeof(Lanes) / sizeof(double));
    for (int k = 0; k < lanes; ++k)
        if (scaled[k]) {
            // Those lanes scaled as Quotient scales, the others by 1, which changes nothing.
            const Lanes scale
                = scaled ? (size > 1.0 ? Lanes {} + 0x1p-500 : Lanes {} + 0x1p500) : Lanes {} + 1.0;
            n = { n.re * scale, n.im * scale };
            d = { d.re * scale, d.im * scale };
            break;
        }
}

} // namespace

template<class Lanes>
[[gnu::always_inline]] inline void walkColumns(
    const LossyColumns &c, int from, int count, const Fingering &holes, Complex *out)
{
    constexpr int lanes = int(sizeof(Lanes) / sizeof(double));
    const std::size_t stride = c.m_stride;
    for (int group = 0; group < count; group += lanes) {
        const std::size_t x = std::size_t(from + group);
        LaneComplex<Lanes> n = complexAt<Lanes>(c.plane(c.endPlane()), stride, x);
        LaneComplex<Lanes> d { Lanes {} + 1.0, Lanes {} };
        const Lanes w = lanesAt<Lanes>(c.m_w.data() + x);
        for (std::size_t i = 0; i < c.m_steps.size(); ++i) {
            const LossyColumns::Step &step = c.m_steps[i];
            carryLanes(n, d, c.plane(c.transferPlane(step.segment)), stride, x);
            // Step i is segment 10 − i, the hole at its near joint hole 9 − i.
            const HoleState state = holes[c.m_steps.size() - 1 - i];
            const bool open = state == HoleState::Open && step.d != 0;
            if (!open && !(state == HoleState::Closed && step.closedActs))
                continue;
            const LaneComplex<Lanes> shunt
                = complexAt<Lanes>(c.plane(c.shuntPlane(i, !open)), stride, x);
            if (c.m_series) {
                // j·(ω·factor): (0·s, 1·s).
                const Lanes s = w * (open ? step.seriesOpen : step.seriesClosed);
                const LaneComplex<Lanes> half { 0.0 * s, s };
                add(n, product(half, d));
                add(d, product(shunt, n));
                add(n, product(half, d));
            } else {
                add(d, product(shunt, n));
            }
        }
        carryLanes(n, d, c.plane(c.transferPlane(c.m_segment0)), stride, x);
        // n/d with one real division, as quotient() does.
        const Lanes s = 1.0 / (d.re * d.re + d.im * d.im);
        const Lanes re = (n.re * d.re + n.im * d.im) * s, im = (n.im * d.re - n.re * d.im) * s;
        for (int k = 0; k < lanes && group + k < count; ++k)
            out[group + k] = { re[k], im[k] };
    }
}

using TwoLanes = double __attribute__((vector_size(16)));

#if defined(__x86_64__)
using FourLanes = double __attribute__((vector_size(32)));
// Four columns a lane each, where the processor has AVX. Only AVX: its products and sums round
// as SSE2's do, and without FMA the compiler cannot fuse a product into a sum.
__attribute__((target("avx"))) void walkFourColumns(
    const LossyColumns &c, int from, int count, const Fingering &holes, Complex *out)
{
    walkColumns<FourLanes>(c, from, count, holes, out);
}
#endif

void LossyColumns::zin(int from, int count, const Fingering &holes, Complex *out) const
{
    assert(count >= 1 && count <= mostColumns && from >= 0 && std::size_t(from + count) <= m_count);
#if defined(__x86_64__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx && count > 2) {
        walkFourColumns(*this, from, count, holes, out);
        return;
    }
#endif
    walkColumns<TwoLanes>(*this, from, count, holes, out);
}

Complex zinLossy(double w, const LossyBore &bore)
{
    // Every distinct segment's coefficients and hole's admittance first, then the walk: the
    // terms are independent of each other, so the processor overlaps their long chains of
    // roots, quotients and sines, and the walk reads them from memory long since written.
    const Frequency f = frequency(w, bore.m_air);
    std::array<LossyTransfer, 11> transfers;
    for (std::size_t i = 0; i < bore.m_segmentCount; ++i)
        transfers[i]
            = lossyTransfer(f, bore.m_segments[i], bore.m_air, bore.m_wide, bore.m_options.losses);
    std::array<HoleBranch, 10> branches;
    for (std::size_t i = 0; i < bore.m_branchCount; ++i) {
        const LossyBore::Branch &branch = bore.m_branches[i];
        const HoleBranches both
            = bore.branches(f, branch.t, branch.d, branch.modern, branch.open, !branch.open);
        branches[i] = branch.open ? both.open : both.closed;
    }
    const bool series = bore.m_options.toneHoles != ToneHoles::Basic;
    Quotient z { bore.endImpedance(f), 1.0 };
    for (const LossyBore::Step &step : bore.m_steps) {
        z.carry(transfers[step.segment]);
        if (step.branch >= 0)
            z.hole(branches[std::size_t(step.branch)], series);
    }
    z.carry(transfers[bore.m_segment0]);
    return z.value();
}

void zinLossyColumnsInOrder(const LossyBore &bore, int width, double firstHz, double stepFactor,
    int threads, const std::function<void(int x, Complex z)> &consume, const ThreadFactory &factory)
{
    const std::vector<double> w = columnOmegas(width, firstHz, stepFactor);
    std::vector<Complex> z(w.size());
    forColumnsInOrder(
        w.size(), threads, factory,
        [&](std::size_t from, std::size_t to) {
            for (std::size_t x = from; x < to; ++x)
                z[x] = zinLossy(w[x], bore);
        },
        [&](std::size_t from, std::size_t to) {
            for (std::size_t x = from; x < to; ++x)
                consume(int(x), z[x]);
        });
}

} // namespace ovrin::model
