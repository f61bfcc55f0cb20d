// A [Tuning] section and a --fit group list from any bytes, then the table's rows over the
// default instrument: a bad row is reported, never a crash, an infinity or a NaN.
#include "model/fit.h"
#include "model/tuning.h"
#include "project/instrumentfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    return 0;
}
