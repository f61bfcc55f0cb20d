// Any file loaded into the instrument, then one full recomputation: a fault is fine, a crash,
// an infinity or a NaN is not.
#include "model/fault.h"
#include "plot/response.h"
#include "project/instrumentfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    ovrin::Instrument instrument;
    // The first byte sets the ten hole states, two bits a hole (3 counts as open).
    for (int k = 0; k < ovrin::offsets::holes; ++k) {
        const int bits = (data[0] >> (k % 4 * 2)) & 3;
        instrument.setHoleState(ovrin::offsets::holeState(k),
            bits == 1       ? ovrin::HoleState::Closed
                : bits == 2 ? ovrin::HoleState::None
                            : ovrin::HoleState::Open);
    }
    const std::string content(reinterpret_cast<const char *>(data + 1), size - 1);
    ovrin::loadProfile(instrument, ovrin::Profile(content));
    ovrin::ResponsePlot plot;
    plot.logarithmic = data[0] & 1;
    struct Check : ovrin::ColumnConsumer
    {
        ovrin::ResponsePlot &plot;
        explicit Check(ovrin::ResponsePlot &p)
            : plot(p)
        {
        }
        void start() override { plot.start(); }
        void column(int x, double a) override
        {
            if (!std::isfinite(a))
                std::abort();
            plot.column(x, a);
        }
    } check(plot);
    try {
        const ovrin::Resonances F = ovrin::sweep(instrument, check);
        for (double f : F)
            if (!std::isfinite(f) || f < 0)
                std::abort();
        ovrin::recompute(instrument, plot);
    } catch (const ovrin::FloatFault &) {
    }
    return 0;
}
