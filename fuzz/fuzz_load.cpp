// Any file loaded into the instrument, then one full recomputation, without and with wall
// losses: a fault is fine, a crash, an infinity or a NaN is not. Then the file opened as the
// window opens it, saved, and reopened: what was saved reads back, computes the same figures,
// and a second save writes the same bytes.
#include "model/fault.h"
#include "plot/response.h"
#include "project/instrumentfile.h"
#include "project/instrumentstate.h"
#include "project/profile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

std::string figures(const ovrin::InstrumentState &state)
{
    struct Discard : ovrin::ColumnConsumer
    {
        void column(int, double) override { }
    } discard;
    try {
        const ovrin::Resonances F
            = ovrin::sweep(state, discard, ovrin::plotWidth, state.options, 3);
        return std::to_string(F[0]) + " " + std::to_string(F[1]) + " " + std::to_string(F[2]);
    } catch (const ovrin::FloatFault &e) {
        return e.what();
    }
}

std::string bytesOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Save, reopen, save again: nothing written is lost.
void roundTrip(const std::string &content, const ovrin::Fingering &holes)
{
    static const std::string folder = "/tmp/ovrin-fuzz-" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return;
    const std::string in = folder + "/in.ini", out = folder + "/out.ini";
    std::ofstream(in, std::ios::binary | std::ios::trunc) << content;
    std::remove(out.c_str());
    ovrin::InstrumentState state;
    state.holes = holes;
    try {
        ovrin::load(state, in, true);
        ovrin::save(state, out);
    } catch (const ovrin::FileError &) {
        return; // no instrument, or a value a reader would not give back: refused, not written
    }
    ovrin::InstrumentState back;
    back.holes = holes;
    ovrin::load(back, out, true); // what we wrote, we read: a throw here ends the run
    if (figures(back) != figures(state))
        std::abort();
    const std::string first = bytesOf(out);
    ovrin::save(back, out);
    if (bytesOf(out) != first)
        std::abort();
}

} // namespace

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
    ovrin::Fingering holes {};
    for (int k = 0; k < ovrin::offsets::holes; ++k)
        holes[std::size_t(k)] = instrument.holeState(ovrin::offsets::holeState(k));
    roundTrip(content, holes);
    return 0;
}
