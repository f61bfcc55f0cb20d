#pragma once
// A tone hole as the walk adds it: half a series impedance on either side of a shunt
// admittance, the symmetric T of Lefebvre & Scavone 2012 (eq. 2). SI units: ω in rad/s,
// lengths in m, impedances in Pa·s/m³, admittances in m³/(Pa·s).
#include "model/air.h"
#include "model/boundary_layer.h"

namespace ovrin::model {

struct HoleBranch
{
    Complex seriesHalf; // Za/2, added to the load on both sides of the shunt; 0 for none
    Complex shunt; // 1/Zs
};

// The hole of A. Lefebvre and G. P. Scavone, "Characterization of woodwind instrument toneholes
// with the finite element method", JASA 131(4), 2012, 3153–3163, on a bore of radius a with a
// hole of radius b and chimney height t: what does not depend on the frequency, formed once
// per hole.
struct LefebvreScavoneHole
{
    double a = 0, b = 0; // m
    double h = 0; // the chimney's height with the wall's curvature, t + t_m, m
    double ti = 0; // inner length correction, m (an open hole's grows with ka)
    double openGrowth = 0; // 1 − 4.56δ + 6.55δ², the weight of eq. 32's polynomial in ka
    double taOpen = 0, taClosed = 0; // series length corrections, m (negative)
    bool operator==(const LefebvreScavoneHole &) const = default;
    static LefebvreScavoneHole make(double a, double b, double t);
};

// The hole at angular frequency w in air of speed c and density rho, open and closed. Its
// chimney is a tube of radius b whose characteristic impedance is ρc/(πb²)·invP and whose
// wavenumber is (ω/c)·BoverP: both factors 1 without wall losses (see lossy.h).
struct HoleBranches
{
    HoleBranch open, closed;
};
// `open` and `closed` choose which are wanted; the others are left zero.
HoleBranches lefebvreScavoneBranches(const LefebvreScavoneHole &hole, double w, double c,
    double rho, Complex invP, Complex BoverP, bool open = true, bool closed = true);
// Za/2 of the hole open or closed, at w: a mass, j·w times this factor (Pa·s/m³ per rad/s).
double lefebvreScavoneSeriesFactor(const LefebvreScavoneHole &hole, bool open, double rho);

} // namespace ovrin::model
