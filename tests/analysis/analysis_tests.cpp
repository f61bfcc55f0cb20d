#include "analysis/batch.h"
#include "analysis/figures.h"
#include "analysis/holes.h"
#include "analysis/note.h"
#include "analysis/problems.h"
#include "model/number.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace ovrin;
using namespace ovrin::analysis;
namespace fs = std::filesystem;

namespace {

const fs::path scratch
    = fs::temp_directory_path() / ("ovrin-analysis-tests-" + std::to_string(getpid()));

fs::path writeFile(const std::string &name, const std::string &text)
{
    fs::create_directories(scratch);
    const fs::path path = scratch / name;
    std::ofstream(path) << text;
    return path;
}

// Every section's unreadable value is one problem, in the order the sections are reported,
// with the section, the key and the value as the file has them.
TEST(ReadProblems, OneListInTheSectionsOrder)
{
    const fs::path file = writeFile("problems.ini",
        "[Segment "
        "0]\nL=20\n[Player]\nZeta=5\n[Air]\nTemperature=22\nHumidity=50\nCO2=lots\n[Holes]\nAbsent="
        "q\n"
        "[Model]\nEnd=Horn\n[Fit]\nHoleMax=abc\n[Tuning]\nRow1=cccccccccc D3 1\nRow2=ccc\n"
        "Row3=ccccccccco Q9 1\n");
    InstrumentState state;
    const std::vector<ReadProblem> problems = readProblems(load(state, file.string()));
    using Kind = ReadProblem::Kind;
    const struct
    {
        Kind kind;
        const char *section, *key, *value;
    } expected[] = {
        { Kind::Unread, "Tuning", "Row2", "" },
        { Kind::Uncomputable, "Tuning", "Row3", "" },
        { Kind::BadValue, "Fit", "HoleMax", "abc" },
        { Kind::UnknownChoice, "Model", "End", "Horn" },
        { Kind::BadHoleList, "Holes", "Absent", "q" },
        { Kind::BadRoom, "Air", "CO2", "lots" },
        { Kind::BadValue, "Player", "Zeta", "5" },
    };
    ASSERT_EQ(problems.size(), std::size(expected));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(problems[i].kind, expected[i].kind);
        EXPECT_EQ(problems[i].section, expected[i].section);
        EXPECT_EQ(problems[i].key, expected[i].key);
        EXPECT_EQ(problems[i].value, expected[i].value);
    }
    // The default each bad value gives way to is named.
    EXPECT_EQ(problems[2].fallback, "0");
    EXPECT_EQ(problems[3].fallback, "Mass");
    EXPECT_EQ(problems[6].fallback, "0.3");
    EXPECT_EQ(problems[4].fallback, ""); // [Holes] keeps the holes as they were
    EXPECT_NE(problems[0].table.kind, TableProblem::Kind::None);
    EXPECT_NE(problems[1].table.kind, TableProblem::Kind::None);
}

// The note of a bore that does not compute carries the fault and no figures; a cancelled
// note stops early.
TEST(HearNote, FaultsAndCancelling)
{
    InstrumentState state;
    state.setText(offsets::speedOfSound, "0");
    const HeardNote faulted = hearNote(state);
    EXPECT_FALSE(faulted.fault.empty());
    EXPECT_TRUE(faulted.pressure.empty());
    EXPECT_EQ(faulted.playedHz, 0);

    const InstrumentState plain;
    const CancelToken token;
    token.cancel();
    const HeardNote cancelled = hearNote(plain, plain.fingering(), defaultPlayer, token.flag());
    const HeardNote whole = hearNote(plain);
    EXPECT_LT(cancelled.pressure.size(), whole.pressure.size());
    EXPECT_GT(whole.playedHz, 0);
}

// A copy of a token shares its flag, so that a worker sees its starter's cancel.
TEST(CancelToken, CopiesShareOneFlag)
{
    const CancelToken token;
    const CancelToken worker = token;
    EXPECT_FALSE(worker.cancelled());
    token.cancel();
    EXPECT_TRUE(worker.cancelled());
    EXPECT_EQ(worker.flag(), token.flag());
}

// One file's run in-process: what it prints, what it reports and the status it ends with.
TEST(Batch, StatusAndLines)
{
    const std::string instrument = ovrin::testing::slurp(ovrin::testing::sourceFile("Ovrin.ini"));
    const fs::path plain = writeFile("plain.ini", instrument);
    const fs::path player = writeFile("player.ini", instrument + "[Player]\nGamma=2.5\n");
    const fs::path missing = scratch / "missing.ini";
    struct Case
    {
        const char *name;
        fs::path file;
        BatchSettings settings;
        int status;
        std::string out, err; // found in the output, in the errors
    };
    BatchSettings fit;
    fit.fit.reed = true;
    BatchSettings tuning;
    tuning.tuning = true;
    const Case cases[] = {
        { "readouts", plain, {}, 0, "(952.33 Гц)\t", "" },
        { "missing", missing, {}, 2, "", "cannot read " + missing.string() + ": no such file" },
        { "fit without targets", plain, fit, 2, "", "no [Tuning] section, so no targets" },
        { "default rows", plain, tuning, 0, "\ncccccccccc\t128.12\t", "" },
        { "bad player", player, {}, 0, "played\t", "[Player] Gamma: \"2.5\" is not valid" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, err;
        EXPECT_EQ(batch(c.file.string(), c.settings, out, err), c.status) << err.str();
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
}

} // namespace

// Holes as a maker counts them: 1..n from the top among the holes that exist, and which from
// the bottom; an absent hole has no number.
TEST(HolePlace, CountsTheHolesThatExist)
{
    const struct
    {
        const char *name;
        std::vector<int> absent;
        int k, number, fromBottom;
        const char *where;
    } cases[] = {
        { "every hole", {}, 3, 4, 7, "hole 4 (7th from the bottom, 200.0 mm from the top)" },
        { "the lowest", {}, 9, 10, 1, "hole 10 (1st from the bottom, 560.0 mm from the top)" },
        { "the top four absent", { 0, 1, 2, 3 }, 4, 1, 6,
            "hole 1 (6th from the bottom, 260.0 mm from the top)" },
        { "one absent between", { 5 }, 7, 7, 3,
            "hole 7 (3rd from the bottom, 440.0 mm from the top)" },
        { "absent itself", { 5 }, 5, 0, 0, nullptr },
        { "only two", { 0, 1, 2, 3, 4, 5, 6, 7 }, 8, 1, 2,
            "hole 1 (2nd from the bottom, 500.0 mm from the top)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Instrument instrument;
        for (const int k : c.absent)
            instrument.setHoleState(offsets::holeState(k), HoleState::None);
        EXPECT_EQ(makerHole(instrument, c.k), c.number);
        EXPECT_EQ(holeFromBottom(instrument, c.k), c.fromBottom);
        EXPECT_EQ(holePlace(instrument, c.k).number, c.number);
        if (c.where) {
            EXPECT_EQ(holeWhere(instrument, c.k), c.where);
        }
    }
}
