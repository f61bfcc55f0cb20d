#pragma once
// Wall losses: the bore and the tone holes' chimneys as tubes with visco-thermal boundary
// layers (Zwikker & Kosten, Sound Absorbing Materials, 1949; in the form of Keefe, "Acoustical
// wave propagation in cylindrical ducts", JASA 75, 1984). Impedances are complex; SI units: w
// in rad/s, lengths and radii in m, areas in m², impedances in Pa·s/m³.
#include "model/air.h"
#include "model/boundary_layer.h"
#include "model/options.h"
#include "model/parameters.h"
#include "model/threads.h"
#include "model/toneholes.h"

#include <array>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

namespace ovrin::model {

// Series impedance per length Zv (Pa·s/m⁴) and shunt admittance per length Yt (m⁴/(Pa·s·m))
// of a tube of radius r:
//   Zv = jωρ/S · 1/(1 − F(kv·r)),  kv = √(−jωρ/μ)
//   Yt = jωS/(ρc²) · (1 + (γ−1)·F(kt·r)),  kt = √(−jωρ·Cp/κ).
struct LineConstants
{
    Complex Zv, Yt;
};

// What every element of one frequency shares: ω (rad/s), the boundary-layer wavenumbers
// √(ωρ/μ) and √(ωρ·Cp/κ) (1/m), so that rv = r·kv and rt = r·kt, and the wavenumber ω/c.
struct Frequency
{
    double w, kv, kt;
    double k; // ω/c, 1/m
};
Frequency frequency(double w, const AirState &air);

LineConstants lineConstants(const Frequency &f, double r, const AirState &air);

// The frequency-independent part of a lossy conical frustum of length l between the areas s1
// (near end) and s2 (far end). Its losses are those of a cylinder of the equivalent radius
// (r2 − r1)/ln(r2/r1), accurate to a few thousandths of a hertz for the frusta of a bore.
struct LossySegment
{
    double l = 0;
    double rEq = 0, sEq = 0; // equivalent loss radius (m) and its area
    double s12 = 0, s21 = 0, ss = 0, ssub2 = 0; // √(s1/s2), √(s2/s1), √(s1·s2), (√s1 − √s2)²
    double invSs = 0, ssub2OverSs = 0; // 1/ss and ssub2/ss
    bool operator==(const LossySegment &) const = default;
};
LossySegment makeLossySegment(double l, double s1, double s2);

// Load z carried through the segment to its near end: the lossless cone's transfer matrix with
// the wavenumber k = −jΓ, Γ = √(Zv·Yt), and the characteristic impedance scaled by
// Zc/(ρc/S) with Zc = √(Zv/Yt); for a cylinder this is the exact lossy line,
// Z = Zc·(z + Zc·tanh Γl)/(Zc + z·tanh Γl).
Complex carryLossy(Complex z, const Frequency &f, const LossySegment &segment, const AirState &air,
    const WideTube &wide);

// The same in two parts: the segment's transfer coefficients at a frequency, independent of
// the load, and the load carried through them, (j·beta·z − b)/(j·a + alfa·z).
struct LossyTransfer
{
    Complex a, beta, b, alfa;
};
// The loss factors of a tube of radius r (m): P = √((1 − Fv)·B), 1/P and B/P, so that its
// characteristic impedance is ρc/S·(1/P) and its wavenumber (ω/c)·B/P; all 1 without losses.
struct LossFactors
{
    Complex P, invP, BoverP;
};
LossFactors lossFactors(
    const Frequency &f, double r, const AirState &air, const WideTube &wide, bool losses);

// Without `losses` the loss factors are 1: the lossless cone in the same complex form.
LossyTransfer lossyTransfer(const Frequency &f, const LossySegment &segment, const AirState &air,
    const WideTube &wide, bool losses = true);
Complex carry(Complex z, const LossyTransfer &t);

// Tone holes as short lossy tubes (depth h, diameter d), as the admittances (m³/(Pa·s)) that
// the walk adds in parallel: an open hole is the inverse of the series impedance of its
// chimney, Zv·h, plus the lossless mass of its end correction π·d/4; a closed hole is the
// compliance of its volume with the thermal losses of its walls, Yt·h. Without `losses`, the
// chimney's mass and the volume's compliance alone.
Complex openHoleAdmittance(
    const Frequency &f, double h, double d, const AirState &air, bool losses = true);
Complex closedHoleAdmittance(
    const Frequency &f, double h, double d, const AirState &air, bool losses = true);

// The instrument's fields for the complex walk, parsed once, with the model's options: wall
// losses, the tone holes' model and the open end's. The lossless walk of the same column
// decides every fault before these values are used.
class LossyBore
{
public:
    LossyBore(const ParameterSet &params, const Air &air, ModelOptions options = { true });
    friend Complex zinLossy(double w, const LossyBore &bore);
    friend class LossyColumns;

private:
    // Bores often repeat a segment or a hole: each distinct one is computed once per column.
    struct Step // segment k (k = 10..1) and the hole at its near joint
    {
        std::size_t segment; // into m_segments
        double t, d; // the hole's depth and diameter
        LefebvreScavoneHole modern; // its terms of that model, when chosen
        int branch; // into m_branches, −1 where this fingering's hole adds none
    };
    struct Branch
    {
        bool open;
        double t, d;
        LefebvreScavoneHole modern;
        bool operator==(const Branch &) const = default;
    };
    bool closedHoleActs(double t, double d) const; // a closed hole adds a branch
    // A hole's series and shunt terms at a frequency, open and closed, by the options' model.
    HoleBranches branches(const Frequency &f, double t, double d, const LefebvreScavoneHole &modern,
        bool open = true, bool closed = true) const;
    // The impedance that loads the last segment: the open end's mass or its radiation.
    Complex endImpedance(const Frequency &f) const;
    ModelOptions m_options;
    AirState m_air;
    WideTube m_wide;
    double m_openEndMass = 0; // ρ·(4d/(3π))/S of the open end, per rad/s
    double m_endRadius = 0; // m, of the open end
    std::array<Step, 10> m_steps;
    std::size_t m_segment0 = 0;
    std::array<LossySegment, 11> m_segments;
    std::size_t m_segmentCount = 0;
    std::array<Branch, 10> m_branches;
    std::size_t m_branchCount = 0;
};

// Input impedance at the reed with wall losses; the open end and the reed as without losses.
Complex zinLossy(double w, const LossyBore &bore);

using Fingering = std::array<HoleState, 10>;

// A bore's frequency-dependent terms at the sweep's columns, computed once for every
// fingering: each segment's transfer coefficients and each hole's branch, open and closed.
// zin(from, count, holes, out) is then zinLossy at those columns with those hole states, to
// the bit.
class LossyColumns
{
public:
    // Columns 0..width of the sweep that starts at firstHz·stepFactor, on up to two threads.
    LossyColumns(const LossyBore &bore, int width, double firstHz, double stepFactor, int threads,
        const ThreadFactory &factory = {});
    // The same columns, handed to `ready` on the calling thread as they are computed: each call
    // gives the next few columns, from..to−1, once they and all below them are computed, so
    // that `ready` may walk them while the helper computes later ones. An exception from
    // `ready` ends the computing and is rethrown once the helper has stopped.
    using Ready = std::function<void(const LossyColumns &columns, int from, int to)>;
    static std::shared_ptr<const LossyColumns> make(const LossyBore &bore, int width,
        double firstHz, double stepFactor, int threads, const Ready &ready,
        const ThreadFactory &factory = {});
    // zinLossy with those hole states at columns from..from+count−1 into out, count ≤
    // mostColumns: the same figures, to the bit; a few at a time cost less than one by one.
    static constexpr int mostColumns = 8;
    void zin(int from, int count, const Fingering &holes, Complex *out) const;
    int width() const { return int(m_count) - 1; }
    const ModelOptions &options() const { return m_options; }

private:
    // The bore's layout and room for its columns, none of them computed.
    LossyColumns(const LossyBore &bore, int width, double firstHz, double stepFactor);
    // Columns from..to−1.
    void compute(const LossyBore &bore, std::size_t from, std::size_t to);
    struct Step
    {
        std::size_t segment; // index into the bore's distinct segments
        double t, d;
        LefebvreScavoneHole modern;
        bool closedActs; // the hole closed adds a branch
        double seriesOpen = 0, seriesClosed = 0; // Za/2 per rad/s, open and closed
    };
    ModelOptions m_options;
    bool m_series = false; // the holes' model has series terms
    std::size_t m_count = 0; // columns
    // Values per column in planes of m_stride, one value of each column after another, so that
    // the walk reads a few neighbouring columns' values at once; the room after the last column
    // is read by a walk of its last columns and never used.
    std::size_t m_stride = 0;
    std::vector<double> m_w; // ω of each column
    std::vector<Step> m_steps;
    std::size_t m_segment0 = 0, m_segmentCount = 0;
    // The open end's impedance (real, imaginary part); each distinct segment's transfer
    // coefficients (a, beta, b, alfa; real, imaginary part); each step's shunt admittance of the
    // hole open and closed (real, imaginary part). The series terms are masses, j·ω times the
    // step's factors.
    std::unique_ptr<double[]> m_storage;
    std::size_t m_offset = 0; // of the first value of m_storage that starts a cache line
    std::size_t endPlane() const { return 0; }
    std::size_t transferPlane(std::size_t segment) const { return 2 + 8 * segment; }
    std::size_t shuntPlane(std::size_t step, bool closed) const
    {
        return 2 + 8 * m_segmentCount + 4 * step + (closed ? 2 : 0);
    }
    double *plane(std::size_t p) { return m_storage.get() + m_offset + p * m_stride; }
    const double *plane(std::size_t p) const { return m_storage.get() + m_offset + p * m_stride; }
    template<class Lanes>
    friend void walkColumns(const LossyColumns &, int, int, const Fingering &, Complex *);
};

// zinLossy of one fingering at columns 0..width of the sweep that starts at
// firstHz·stepFactor, on up to two threads, handed to `consume` on the calling thread in
// increasing order, each as soon as it and all below it are computed: the caller's use of the
// columns overlaps the helper's computing of later ones. An exception from `consume` ends the
// computing and is rethrown once the helper has stopped.
void zinLossyColumnsInOrder(const LossyBore &bore, int width, double firstHz, double stepFactor,
    int threads, const std::function<void(int x, Complex z)> &consume,
    const ThreadFactory &factory = {});

} // namespace ovrin::model
