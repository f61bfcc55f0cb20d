#include "model/sweep.h"

#include "model/elements.h"
#include "model/impedance.h"

namespace ovrin {

Resonances sweep(const ParameterSet &params, ColumnConsumer &consumer, int width)
{
    using namespace checked;
    const model::Air air = model::readAir(params);
    consumer.start();

    const BoreSnapshot bore(params, air);
    const double twoPi = double(2.0f * model::pi); // 2 and pi as floats: 6.2831854820251465
    double f = sweepStartHz;
    Resonances F { 0.0, 0.0, 0.0 };
    int ind = 0;
    double ap = 0; // Im zin of the previous column
    for (int x = 0; x <= width; ++x) {
        const double fp = f;
        f = f * sweepStepFactor;
        const double w = twoPi * f;
        const double a = zin(w, bore).im;
        if (ind < 3 && ap > a && ap > 0) {
            double f1;
            if (a < 0)
                f1 = add(fp, div(mul(sub(f, fp), a), sub(a, ap)));
            else
                f1 = add(fp, mul(sub(f, fp), 0.5));
            F[ind++] = f1;
        }
        ap = a;
        consumer.column(x, a);
    }
    return F;
}

double columnFrequency(int x)
{
    double f = sweepStartHz;
    for (int i = 0; i <= x; ++i)
        f = f * sweepStepFactor;
    return f;
}

} // namespace ovrin
