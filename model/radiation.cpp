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
    // j·tan(p + jq), p = x·L, q = ln|R|/2: tan(p + jq) = (sin 2p + j·sinh 2q)/(cos 2p + cosh 2q),
    // and e^(2q) = |R|, so that no logarithm and one sincos do.
    const double e = modulus, sinh2q = 0.5 * (e - 1 / e), cosh2q = 0.5 * (e + 1 / e);
    const double s = std::sin(2 * x * length), c = std::cos(2 * x * length);
    const double d = c + cosh2q;
    return { -sinh2q / d, s / d };
}

} // namespace ovrin::model
