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

// The boundary-layer argument's wavenumbers of one frequency (see lossy.h).
struct Frequency;

// The hole of A. Lefebvre and G. P. Scavone, "Characterization of woodwind instrument toneholes
// with the finite element method", JASA 131(4), 2012, 3153–3163, on a bore of radius a with a
// hole of radius b and chimney height t, open or closed; its chimney a lossy tube when
// `losses`, else a lossless one.
HoleBranch lefebvreScavoneHole(
    const Frequency &f, double a, double b, double t, bool open, const AirState &air, bool losses);

} // namespace ovrin::model
