// A [Tuning] section and a --fit group list from any bytes, then the table's rows over the
// default instrument: a bad row is reported, never a crash, an infinity or a NaN. Then a fit of
// a few evaluations of the bore the bytes describe: what it writes reads back as finite
// numbers inside the fit's bounds.
#include "model/fit.h"
#include "model/number.h"
#include "model/tuning.h"
#include "project/instrumentfile.h"
#include "project/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

double value(const ovrin::ParameterSet &params, int offset)
{
    return ovrin::parseNumber(params.text(offset));
}

void fitAndReadBack(const std::string &content, const ovrin::TuningTable &rows,
    const ovrin::FitGroups &groups, ovrin::ModelOptions options, bool bringInside)
{
    using namespace ovrin;
    Instrument start;
    const Profile ini(content);
    loadProfile(start, ini);
    FitSettings settings;
    settings.groups = groups;
    settings.maxEvaluations = 6;
    settings.bringInside = bringInside;
    FitResult result;
    try {
        result = fit(start, rows, settings, options);
    } catch (const FitError &) {
        return;
    } catch (const FloatFault &) {
        return;
    }
    Instrument fitted = start;
    for (const auto &[offset, text] : result.changes) {
        const std::optional<double> number = exactNumber(text);
        if (!number || !std::isfinite(*number))
            std::abort();
        fitted.setText(offset, text);
    }
    if (result.changes.empty())
        return;
    // Written and read back as a file is.
    Profile written;
    storeInstrument(fitted, written);
    Instrument back = start;
    loadProfile(back, Profile(written.text()));
    const FitBounds &b = settings.bounds;
    auto present = [&](int k) { return back.holeState(offsets::holeState(k)) != HoleState::None; };
    if (groups.reed
        && !(
            value(back, offsets::reedLength) >= 0 && value(back, offsets::reedLength) <= b.maxReed))
        std::abort();
    for (int k = 0; groups.diameters && k < offsets::holes; ++k) {
        const double d = value(back, offsets::holeDiameter(k));
        const double bore = value(back, offsets::diameter(k + 1));
        if (present(k) && bore > b.minHole && !(d >= b.minHole && d <= bore))
            std::abort();
    }
    // The bore stays within its tolerance, and no segment tapers beyond its greatest angle
    // (or its own, where the start had it steeper).
    const double tanMax = std::tan(b.taperMax * std::acos(-1.0) / 180);
    for (int j = 0; groups.bore && j < offsets::joints; ++j) {
        if (std::fabs(value(back, offsets::diameter(j)) - value(start, offsets::diameter(j)))
            > b.boreTolerance + 0.005)
            std::abort();
        if (j == 0)
            continue;
        const double step
            = std::fabs(value(back, offsets::diameter(j)) - value(back, offsets::diameter(j - 1)));
        const double was = std::fabs(
            value(start, offsets::diameter(j)) - value(start, offsets::diameter(j - 1)));
        if (step > std::max(2 * value(back, offsets::length(j - 1)) * tanMax, was) + 0.011)
            std::abort();
    }
    // Every length the fit writes keeps its minimum.
    for (const auto &[offset, text] : result.changes)
        for (int j = 0; j < offsets::segments; ++j) {
            if (offset != offsets::length(j))
                continue;
            double minimum = b.minSegment;
            for (int joint : { j, j + 1 })
                if (joint >= 1 && joint <= offsets::holes && present(joint - 1))
                    minimum = std::max(minimum,
                        value(back,
                            groups.diameters && !groups.bore ? offsets::diameter(joint)
                                                             : offsets::holeDiameter(joint - 1)));
            if (!(value(back, offsets::length(j)) >= minimum))
                std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string content(reinterpret_cast<const char *>(data + 1), size - 1);
    // The first line doubles as a list of groups to fit.
    ovrin::FitGroups groups;
    std::string reason;
    ovrin::parseFitGroups(content.substr(0, content.find('\n')), groups, reason);

    std::vector<std::pair<std::string, ovrin::TableProblem>> problems;
    const std::optional<ovrin::TuningTable> table
        = ovrin::readTuning(ovrin::Profile(content), problems);
    for (const auto &[key, problem] : problems)
        if (!problem || ovrin::describe(problem).empty())
            std::abort(); // a skipped row always says why
    if (!table)
        return 0;
    ovrin::TuningTable rows = *table;
    if (rows.rows.size() > 4)
        rows.rows.resize(4); // a few rows say all; a sweep each is slow under the sanitizers
    const ovrin::Instrument instrument;
    const ovrin::ModelOptions options { (data[0] & 1) != 0 };
    for (const ovrin::RowResult &r : ovrin::computeTable(instrument, rows, options, 1)) {
        for (double f : r.F)
            if (!std::isfinite(f) || f < 0)
                std::abort();
        for (const std::optional<double> &cents : { r.deviation, r.registerDeviation, r.targetHz })
            if (cents && !std::isfinite(*cents))
                std::abort();
        if (r.computed() && r.targetHz && r.F[0] > 0 && !r.deviation)
            std::abort();
    }
    if (groups.any())
        fitAndReadBack(content, rows, groups, options, (data[0] & 2) != 0);
    return 0;
}
