// Any file loaded into the instrument, then one full recomputation, without and with wall
// losses: a fault is fine, a crash, an infinity or a NaN is not.
#include "model/fault.h"
#include "plot/response.h"
#include "project/instrumentfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    ovrin::Instrument instrument;
    // The first three bytes: two bits for each of the ten holes (3 counts as open), then the
    // scale and the losses.
    const std::uint32_t bits = data[0] | data[1] << 8 | std::uint32_t(data[2]) << 16;
    for (int k = 0; k < ovrin::offsets::holes; ++k) {
        const std::uint32_t state = (bits >> (2 * k)) & 3;
        instrument.setHoleState(ovrin::offsets::holeState(k),
            state == 1       ? ovrin::HoleState::Closed
                : state == 2 ? ovrin::HoleState::None
                             : ovrin::HoleState::Open);
    }
    const std::string content(reinterpret_cast<const char *>(data + 3), size - 3);
    ovrin::loadProfile(instrument, ovrin::Profile(content));
    ovrin::ResponsePlot plot;
    plot.logarithmic = (bits >> 20) & 1;
    const ovrin::ModelOptions options { ((bits >> 21) & 1) != 0 };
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
        void lossyColumn(int x, double r, double a) override
        {
            if (!std::isfinite(r))
                std::abort();
            column(x, a);
        }
    } check(plot);
    try {
        const ovrin::Resonances F = ovrin::sweep(instrument, check, ovrin::plotWidth, options);
        for (double f : F)
            if (!std::isfinite(f) || f < 0)
                std::abort();
        ovrin::recompute(instrument, plot, options);
    } catch (const ovrin::FloatFault &) {
    }
    return 0;
}
