/*
 * Turns the air fields into the constants of the acoustic formulas. readAir takes speed and
 * density directly; lossAir also inverts the speed formula to a temperature, evaluates the full
 * state there, then restores the fields' own two values.
 */
#include "model/air.h"

#include "model/number.h"

#include <algorithm>
#include <cmath>

namespace ovrin::model {

Air readAir(const ParameterSet &params)
{
    Air air;
    air.c = toSingle(checkedNumber(params.text(offsets::speedOfSound)));
    air.p = toSingle(checkedNumber(params.text(offsets::airDensity)));
    return air;
}

AirState airState(double T, double RH, double CO2)
{
    constexpr double T20 = 293.15; // K
    const double kelvin = T + 273.15;
    const double tau = T20 / kelvin;
    // Molar fraction of water vapour from the saturation pressure fit, and of CO2.
    const double xv = RH / 100 * std::pow(10.0, 5.21899 - 5.8294 * tau - 1.0252 * tau * tau);
    const double xc = CO2 * 1e-6;
    // At 20 °C, 50 % and 420 ppm, xv is about 0.01157, so all three offsets practically vanish and
    // c is 343.986.
    const double dh = xv - 0.011571, dc = xc - 4.2e-4, dT = kelvin / T20 - 1;
    AirState a;
    a.c = 343.986
        * std::sqrt(kelvin / T20 * (1 + 0.314 * dh - 0.520 * dc + 0.25 * dc * dc - 0.16 * dc * dT));
    a.rho = 1.19930 * tau * (1 - 0.3767 * dh + 0.4162 * dc - 0.00291 * dT);
    a.Cp = 1012.25
        * (1 + 0.5438 * dh + 0.638 * dh * dh - 0.1594 * dc + 0.075 * dc * dc + 0.00952 * dT
            + 0.0406 * dT * dT + 0.3976 * dc * dT);
    a.gamma = 1.40108 * (1 - 0.060 * dh - 0.104 * dc - 0.0087 * dT - 0.154 * dc * dT);
    a.mu = 1.8206e-5 * (1 + 0.77013 * dT);
    a.kappa = 2.5562e-2 * (1 + 0.8490 * dT);
    return a;
}

double temperatureForSpeed(double c, double RH, double CO2)
{
    constexpr double low = -100, high = 200;
    double T = 20;
    for (int i = 0; i < 20; ++i) {
        const double f = airState(T, RH, CO2).c - c;
        const double slope = (airState(T + 0.01, RH, CO2).c - airState(T - 0.01, RH, CO2).c) / 0.02;
        // Written negated so that a NaN slope also stops the loop.
        if (!(slope > 0))
            break;
        const double next = std::clamp(T - f / slope, low, high);
        if (std::fabs(next - T) < 1e-10)
            return next;
        T = next;
    }
    // Reached without convergence: a NaN c makes T NaN, which falls back to 20.
    return std::isfinite(T) ? std::clamp(T, low, high) : 20;
}

AirState lossAir(const Air &air)
{
    AirState state = airState(temperatureForSpeed(double(air.c)));
    // The solved temperature may be clamped or approximate, so the exact field value replaces the
    // computed speed.
    state.c = double(air.c);
    state.rho = double(air.p);
    return state;
}

} // namespace ovrin::model
