#include "model/radiation.h"

#include <cmath>

namespace ovrin::model {

std::complex<double> radiationRatio(double x, const SilvaFit &fit)
{
    const double x2 = x * x, x4 = x2 * x2, x6 = x4 * x2;
    const double modulus
        = (1 + fit.a1 * x2) / (1 + (fit.beta + fit.a1) * x2 + fit.a2 * x4 + fit.a3 * x6);
    const double length
        = fit.eta * (1 + fit.b1 * x2) / (1 + fit.b2 * x2 + fit.b3 * x4 + fit.b4 * x6);
    return std::complex<double>(0, 1)
        * std::tan(std::complex<double>(x * length, 0.5 * std::log(modulus)));
}

} // namespace ovrin::model
