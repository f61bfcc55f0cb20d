#pragma once
// Floating-point faults as errors. The acoustic model never lets an infinity or a NaN through:
// every operation that could produce one is checked where it happens, so the first fault in
// evaluation order is the one reported, with the text users know from the run time.
#include <cmath>
#include <stdexcept>

namespace ovrin {

enum class FaultKind { DivisionByZero, InvalidOperation, Overflow };

class FloatFault : public std::runtime_error
{
public:
    explicit FloatFault(FaultKind kind);
    FaultKind kind() const { return m_kind; }

private:
    FaultKind m_kind;
};

[[noreturn]] void raiseFault(FaultKind kind);

namespace checked {

// x / y: 0/0 is an invalid operation, any other x/0 a division by zero, a finite quotient too
// large for a double an overflow.
inline double div(double x, double y)
{
    if (y == 0)
        raiseFault(x == 0 ? FaultKind::InvalidOperation : FaultKind::DivisionByZero);
    const double r = x / y;
    if (std::isinf(r))
        raiseFault(FaultKind::Overflow);
    return r;
}

inline double mul(double x, double y)
{
    const double r = x * y;
    if (std::isinf(r))
        raiseFault(FaultKind::Overflow);
    return r;
}

inline double add(double x, double y)
{
    const double r = x + y;
    if (std::isinf(r))
        raiseFault(FaultKind::Overflow);
    return r;
}

inline double sub(double x, double y)
{
    const double r = x - y;
    if (std::isinf(r))
        raiseFault(FaultKind::Overflow);
    return r;
}

// A value computed ahead of the place where it is used, together with the fault its
// computation met, if any. The fault is raised only when the value is used, so a hoisted
// computation reports its fault at the same point of the evaluation as the plain one.
class Deferred
{
public:
    Deferred() = default;
    explicit Deferred(double v)
        : m_value(v)
    {
    }
    static Deferred fault(FaultKind kind)
    {
        Deferred d;
        d.m_faulty = true;
        d.m_kind = kind;
        return d;
    }
    bool faulty() const { return m_faulty; }
    double value() const { return m_value; } // unchecked: for callers that tested faulty()
    double get() const
    {
        if (m_faulty)
            raiseFault(m_kind);
        return m_value;
    }

private:
    double m_value = 0;
    bool m_faulty = false;
    FaultKind m_kind = FaultKind::Overflow;
};

// Runs f() and keeps either its value or the fault it raised.
template<class F> Deferred defer(F &&f)
{
    try {
        return Deferred(f());
    } catch (const FloatFault &e) {
        return Deferred::fault(e.kind());
    }
}

} // namespace checked
} // namespace ovrin
