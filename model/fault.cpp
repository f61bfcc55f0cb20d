/*
 * Gives each fault kind its message and throws it as a FloatFault, which keeps the kind so that a
 * deferred fault can be raised again later.
 */
#include "model/fault.h"

namespace ovrin {

namespace {
const char *faultText(FaultKind kind)
{
    switch (kind) {
    case FaultKind::DivisionByZero:
        return "Floating point division by zero";
    case FaultKind::InvalidOperation:
        return "Invalid floating point operation";
    case FaultKind::Overflow:
        // Leaves the switch for the shared final return.
        break;
    }
    return "Floating point overflow";
}
} // namespace

FloatFault::FloatFault(FaultKind kind)
    : std::runtime_error(faultText(kind))
    , m_kind(kind)
{
}

void raiseFault(FaultKind kind)
{
    throw FloatFault(kind);
}

} // namespace ovrin
