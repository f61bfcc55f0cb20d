#pragma once
// The model's elements and walk in their plain form: complex arithmetic throughout and every
// field parsed where the walk reads it, in the textbook order of operations. The sweep's fast
// walk is held to these, bit for bit and fault for fault.
#include "model/complex.h"
#include "model/elements.h"
#include "model/parameters.h"

namespace ovrin::model {

// Parallel combination z1·z2 / (z1 + z2).
complex ll(complex z1, complex z2);
// Load z carried through a lossless conical frustum to its near end: (A·z + B)/(C·z + D) with
// A = beta, B = j·b, C = −j·alfa, D = a.
complex zi(complex z, double w, const Segment &segment);
complex zi(complex z, double w, double l, double s1, double s2, const Air &air = {});
// Open hole (end correction π·d/4), open end (4·d/(3π)), closed hole (compliance).
complex zd(double w, double h, double d, const Air &air = {});
complex zd2(double w, double h, double d, const Air &air = {});
complex zdz(double w, double h, double d, const Air &air = {});

} // namespace ovrin::model

namespace ovrin {

// zin read straight from the fields, every value parsed where the walk uses it.
complex zin(double w, const ParameterSet &params, const model::Air &air = {});

} // namespace ovrin
