#include "model/air.h"

#include "model/number.h"

namespace ovrin::model {

Air readAir(const ParameterSet &params)
{
    Air air;
    air.c = toSingle(checkedNumber(params.text(offsets::speedOfSound)));
    air.p = toSingle(checkedNumber(params.text(offsets::airDensity)));
    return air;
}

} // namespace ovrin::model
