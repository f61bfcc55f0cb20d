#pragma once
// The air of one recomputation: speed of sound and density as the fields give them. Single
// precision, as the instrument's fields have always been read; widened to double exactly where
// they enter a formula, so p·c with the defaults is 411.6000163555145, not 411.6.
#include "model/parameters.h"

namespace ovrin::model {

constexpr float pi = 3.1415927f; // π as float: 3.1415927410125732

struct Air
{
    float c = 343.0f; // speed of sound, m/s
    float p = 1.2f; // air density, kg/m³
};

// Reads the speed-of-sound field, then the air-density field, each by the text-to-number rule
// and narrowed to float; a value beyond the float range raises the overflow fault.
Air readAir(const ParameterSet &params);

} // namespace ovrin::model
