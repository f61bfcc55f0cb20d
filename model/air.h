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

// The state of moist air with carbon dioxide, in SI units.
struct AirState
{
    double c; // speed of sound, m/s
    double rho; // density, kg/m³
    double Cp; // specific heat at constant pressure, J/(kg·K)
    double gamma; // ratio of specific heats
    double mu; // viscosity, Pa·s
    double kappa; // thermal conductivity, W/(m·K)
};

// Air at temperature T (°C), relative humidity RH (%) and CO2 (ppm) at standard pressure:
// the expressions of A. Ernoult's research report on the effect of humidity and CO2 on the air
// of wind instruments (Inria, 2023), linearised around 20 °C, 50 % and 420 ppm; μ and κ are
// the dry-air values.
AirState airState(double T, double RH = 50, double CO2 = 420);

// The inputs that a user may give for the air: °C, %, ppm.
struct Range
{
    double low, high;
    bool contains(double v) const { return v >= low && v <= high; }
};
constexpr Range temperatureRange { -20, 60 };
constexpr Range humidityRange { 0, 100 };
constexpr Range co2Range { 0, 100000 };

// The temperature (°C) at which the air of RH and CO2 has the speed of sound c (m/s), by Newton
// steps on airState(T).c; clamped to −100…200 °C, where the expressions stop meaning anything.
double temperatureForSpeed(double c, double RH = 50, double CO2 = 420);

// The state used with wall losses: c and ρ as the fields give them, the other constants of the
// air at 50 % and 420 ppm whose speed of sound is the field's.
AirState lossAir(const Air &air);

} // namespace ovrin::model
