#pragma once
// Impedances: a complex number of two doubles with checked arithmetic (see fault.h).
#include "model/fault.h"

namespace ovrin {

struct complex
{
    double re = 0;
    double im = 0;
};

inline complex operator+(complex a, complex b)
{
    return { checked::add(a.re, b.re), checked::add(a.im, b.im) };
}

inline complex operator-(complex a, complex b)
{
    return { checked::sub(a.re, b.re), checked::sub(a.im, b.im) };
}

inline complex operator*(complex a, complex b)
{
    using namespace checked;
    return { sub(mul(a.re, b.re), mul(a.im, b.im)), add(mul(a.re, b.im), mul(a.im, b.re)) };
}

inline complex operator*(double k, complex z)
{
    return { checked::mul(k, z.re), checked::mul(k, z.im) };
}

// Textbook division: ((ac + bd) + (bc - ad)i) / (c² + d²); a zero divisor faults.
inline complex operator/(complex a, complex b)
{
    using namespace checked;
    const double d = add(mul(b.re, b.re), mul(b.im, b.im));
    const double re = div(add(mul(a.re, b.re), mul(a.im, b.im)), d);
    const double im = div(sub(mul(a.im, b.re), mul(a.re, b.im)), d);
    return { re, im };
}

} // namespace ovrin
