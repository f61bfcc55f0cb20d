// Loading and saving an instrument whose [Tuning] section fills the file size limit: about
// 170,000 rows in 4 MB, read and written in one pass each.
#include "project/instrumentfile.h"
#include "project/instrumentio.h"
#include "project/profile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace ovrin;

namespace {

// A profile of the default bore and `rows` rows without targets: 4.14 MB for 170,000, just
// under the size limit.
std::string bigTable(int rows)
{
    std::string text = "[Segment 0]\nD=16.0\nL=20.0\n[Tuning]\nA4=440\nRegister=twelfth\n";
    for (int i = 1; i <= rows; ++i)
        text += "Row" + std::to_string(i) + "=ccccccccco - 1\n";
    return text;
}

struct Scratch
{
    std::filesystem::path file = std::filesystem::temp_directory_path() / "ovrin-file-bench.txt";
    ~Scratch() { std::filesystem::remove(file); }
};

void BM_LoadBigTable(benchmark::State &state)
{
    Scratch scratch;
    const std::string text = bigTable(int(state.range(0)));
    std::ofstream(scratch.file) << text;
    for (auto _ : state) {
        Instrument instrument;
        const FileExtras extras = LoadFromIni(instrument, scratch.file.string());
        benchmark::DoNotOptimize(extras.tuning->rows.size());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LoadBigTable)->Arg(170000)->Unit(benchmark::kMillisecond);

void BM_SaveBigTable(benchmark::State &state)
{
    Scratch scratch;
    const std::string text = bigTable(int(state.range(0)));
    std::ofstream(scratch.file) << text;
    Instrument instrument;
    const TuningTable table = *LoadFromIni(instrument, scratch.file.string()).tuning;
    for (auto _ : state)
        saveInstrument(instrument, scratch.file.string(), {}, &table, true);
    state.counters["bytes"] = double(std::filesystem::file_size(scratch.file));
}
BENCHMARK(BM_SaveBigTable)->Arg(170000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
