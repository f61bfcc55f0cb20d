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
// hole of radius b and chimney height t, in air of speed c (m/s) and density rho (kg/m³): what
// does not depend on the frequency, formed once per hole.
struct LefebvreScavoneHole
{
    double a = 0, b = 0; // m
    double h = 0; // the chimney's height with the wall's curvature, t + t_m, m
    double ti = 0; // inner length correction, m (an open hole's grows with ka)
    double openGrowth = 0; // 1 − 4.56δ + 6.55δ², the weight of eq. 32's polynomial in ka
    double taOpen = 0, taClosed = 0; // series length corrections, m (negative)
    double rho = 0; // the air's density, kg/m³
    double Sh = 0; // πb², m²
    double Zh = 0; // ρc/(πb²), Pa·s/m³
    double seriesOpen = 0, seriesClosed = 0; // Za/2 per rad/s, open and closed
    bool operator==(const LefebvreScavoneHole &) const = default;
    static LefebvreScavoneHole make(double a, double b, double t, double c, double rho);
};

// The hole at angular frequency w (k = w/c, 1/m), open and closed. Its chimney is a tube of
// radius b whose characteristic impedance is ρc/(πb²)·invP and whose wavenumber is k·BoverP:
// both factors 1 without wall losses (see lossy.h).
struct HoleBranches
{
    HoleBranch open, closed;
};
// `open` and `closed` choose which are wanted; the others are left zero.
HoleBranches lefebvreScavoneBranches(const LefebvreScavoneHole &hole, double w, double k,
    Complex invP, Complex BoverP, bool open = true, bool closed = true);

} // namespace ovrin::model
