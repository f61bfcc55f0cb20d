// An instrument as one value, to a file and back: what a save writes, a reader reads back
// whole, and a fresh window computes the same figures from it.
#include "model/fault.h"
#include "model/number.h"
#include "project/instrumentstate.h"
#include "project/profile.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace ovrin;
namespace fs = std::filesystem;
using ovrin::testing::slurp;

namespace {

class Discard : public ColumnConsumer
{
public:
    void column(int, double) override { }
};

// The first three resonances, or the fault's text.
std::string figures(const InstrumentState &state)
{
    Discard discard;
    try {
        const Resonances f = sweep(state, discard, plotWidth, state.options);
        return formatFixed2(f[0]) + " " + formatFixed2(f[1]) + " " + formatFixed2(f[2]);
    } catch (const FloatFault &e) {
        return e.what();
    }
}

class StateFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path()
            / ("ovrin-state-"
                + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A room typed with a decimal comma reads as with a point and stays as typed; a room without
// its speed and density gives them as "Воздух…" does; the next save keeps all of it. A room
// that does not read is reported and kept as the file has it.
TEST_F(StateFile, TheAirsRoomIsReadAndKept)
{
    const fs::path file = dir / "room.ini";
    std::ofstream(file) << "[Air]\nTemperature=22,5\nHumidity=50\nCO2=420\n";
    InstrumentState state;
    FileExtras extras = load(state, file.string());
    ASSERT_TRUE(state.air);
    EXPECT_EQ(state.air->temperature, "22,5");
    EXPECT_TRUE(extras.badAirKeys.empty());
    const std::optional<std::pair<std::string, std::string>> room = airOfRoom(*state.air);
    ASSERT_TRUE(room);
    EXPECT_EQ(state.text(offsets::speedOfSound), room->first);
    EXPECT_EQ(state.text(offsets::airDensity), room->second);
    EXPECT_GT(parseNumber(room->first), 344); // warmer than 20 °C
    save(state, file.string());
    const std::string text = slurp(file);
    EXPECT_NE(
        text.find("Temperature=22,5\nHumidity=50\nCO2=420\nc=" + room->first), std::string::npos)
        << text;
    InstrumentState again;
    load(again, file.string());
    EXPECT_EQ(again, state);

    std::ofstream(file) << "[Air]\nTemperature=warm\nHumidity=50\nCO2=420\nc=340\n";
    extras = load(state, file.string());
    EXPECT_EQ(extras.badAirKeys,
        (std::vector<std::pair<std::string, std::string>> { { "Temperature", "warm" } }));
    EXPECT_EQ(state.text(offsets::speedOfSound), "340");
    save(state, file.string());
    EXPECT_NE(slurp(file).find("Temperature=warm\n"), std::string::npos) << slurp(file);
}

// What the reader would refuse is never written: a file beyond the reader's size is refused
// with its reason and the file on disk stays as it was.
TEST_F(StateFile, NoSaveIsLargerThanTheReaderTakes)
{
    const fs::path file = dir / "large.ini";
    std::ofstream(file) << "[Segment 0]\nL=20\n";
    InstrumentState state;
    state.customRows = true;
    // ".5" read, "0.5" written: each row grows by a byte.
    const std::string row = "cccccccccc 261.63 Hz .5";
    std::string text = "[Tuning]\n";
    for (int i = 1; text.size() + row.size() + 16 < maxFileSize; ++i)
        text += "Row" + std::to_string(i) + "=" + row + "\n";
    const fs::path near = dir / "near.ini";
    std::ofstream(near) << text;
    load(state, near.string());
    try {
        save(state, file.string());
        ADD_FAILURE() << "a file of " << fs::file_size(file) << " bytes written";
    } catch (const FileError &e) {
        EXPECT_EQ(e.problem(), FileProblem::TooLarge);
    }
    EXPECT_EQ(slurp(file), "[Segment 0]\nL=20\n");
    state.tuning.rows.resize(10);
    save(state, file.string());
    InstrumentState back;
    load(back, file.string());
    EXPECT_EQ(back.tuning.rows, state.tuning.rows);
}

// Any name the folder accepts can be saved: the temporary file beside it has a short name.
TEST_F(StateFile, TheLongestNameIsSaved)
{
    const fs::path file = dir / (std::string(250, 'n') + ".ini");
    InstrumentState state;
    state.setText(offsets::length(3), "61.5");
    save(state, file.string());
    InstrumentState back;
    load(back, file.string());
    EXPECT_EQ(back.text(offsets::length(3)), "61.5");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Random valid instruments, saved and reopened in a fresh value: the same texts, options,
// table, air and settings, the same figures, and a second save writes the same bytes.
TEST_F(StateFile, ASavedInstrumentReopensAsItWas)
{
    std::mt19937 random(2026);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto decimals = [&](double value) {
        const int places = std::uniform_int_distribution<int>(0, 3)(random);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
        return std::string(buffer);
    };
    const fs::path file = dir / "random.ini", again = dir / "again.ini";
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        InstrumentState state;
        state.setText(offsets::reedLength, decimals(uniform(0, 80)));
        for (int j = 0; j < offsets::segments; ++j)
            state.setText(offsets::length(j), decimals(uniform(10, 90)));
        for (int j = 0; j < offsets::joints; ++j)
            state.setText(offsets::diameter(j), decimals(uniform(8, 20)));
        for (int k = 0; k < offsets::holes; ++k) {
            state.setText(offsets::holeDiameter(k), decimals(uniform(2, 9)));
            state.setText(offsets::holeDepth(k), decimals(uniform(1, 6)));
        }
        state.setText(offsets::speedOfSound, decimals(uniform(330, 360)));
        state.setText(offsets::airDensity, decimals(uniform(1.1, 1.3)));
        state.options.losses = trial % 2 == 1;
        state.options.toneHoles = ToneHoles(trial % 3 == 0 ? 1 : 0);
        state.options.end = OpenEnd(trial % 3);
        if (trial % 4 == 0) {
            state.customRows = true;
            state.tuning.a4 = 430 + trial;
            state.tuning.rows = { { "cccccccccc", "D4", 1 }, { "ccccccccco", "Fis4", 0.5 },
                { "ooo", "", 2 }, { "cccccccccc", "293,66 Hz", 1e-3 } };
        }
        if (trial % 5 == 0)
            state.air = AirSection { "21,5", "40", "450", "", "" };
        if (state.air) {
            const auto room = airOfRoom(*state.air);
            state.air->c = room->first;
            state.air->p = room->second;
            state.setText(offsets::speedOfSound, room->first);
            state.setText(offsets::airDensity, room->second);
        }
        fs::remove(file);
        save(state, file.string());
        InstrumentState back;
        back.holes = state.holes;
        load(back, file.string());
        // A file holds no hole states; a section of the air is written as soon as the speed
        // or density are not the defaults.
        InstrumentState expected = state;
        if (!expected.air
            && (back.air
                || expected.text(offsets::speedOfSound) != back.text(offsets::speedOfSound)))
            expected.air = AirSection { "", "", "", state.text(offsets::speedOfSound),
                state.text(offsets::airDensity) };
        EXPECT_EQ(back.texts, expected.texts);
        EXPECT_EQ(back.options, expected.options);
        EXPECT_EQ(back.tuning, expected.tuning);
        EXPECT_EQ(back.customRows, expected.customRows);
        EXPECT_EQ(figures(back), figures(state));
        fs::copy_file(file, again, fs::copy_options::overwrite_existing);
        save(back, again.string());
        EXPECT_EQ(slurp(again), slurp(file));
    }
}

// Random instruments with every section a file holds (the player, drills as steps and lists
// of one or more, measured notes, absent holes, the air, temperaments and their cents, the fit's
// settings), saved and reopened in a fresh value: each section reads back as it was, and a
// second save writes the same bytes.
TEST_F(StateFile, EverySectionReopensAsItWas)
{
    std::mt19937 random(45);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto figure = [&](double low, double high, double step) {
        return low + step * double(pick(int((high - low) / step) + 1));
    };
    const fs::path file = dir / "sections.ini", again = dir / "sections-again.ini";
    for (int trial = 0; trial < 80; ++trial) {
        SCOPED_TRACE(trial);
        InstrumentState state;
        // Absent holes: none a row uses.
        for (int k = 0; k < 3; ++k)
            if (pick(3) == 0)
                state.holes[std::size_t(k)] = HoleState::None;
        Player player;
        player.gamma = figure(0, 2, 0.05);
        player.zeta = figure(0.05, 1, 0.05);
        player.reedHz = pick(2) ? 0 : figure(500, 3000, 50);
        player.reedDamping = figure(0, 5, 0.1);
        player.attack = figure(0, 1, 0.01);
        player.length = figure(0.05, 10, 0.05);
        if (pick(2))
            state.player = player;
        FitSettings fit;
        fit.groups = { bool(pick(2)), bool(pick(2)), bool(pick(2)), true };
        fit.bounds.minHole = figure(1, 5, 0.5);
        fit.bounds.maxReed = figure(100, 300, 10);
        fit.bounds.maxHole = figure(0, 12, 0.5);
        fit.bounds.minSpacing = figure(0, 30, 1);
        fit.bounds.locked[std::size_t(pick(10))] = pick(2);
        fit.maxEvaluations = 100 * (1 + pick(50));
        fit.groups.bore = pick(2);
        fit.bounds.boreTolerance = figure(0, 2, 0.1);
        fit.bounds.taperMax = figure(0.5, 6, 0.5);
        fit.bounds.ventMin = figure(1, 2, 0.25);
        fit.bounds.ventMax = figure(3, 5, 0.5);
        std::string reason;
        const char *drills[] = { "", "0.5", "6 6", "3 3.5 4 4.2 5", "7.25" };
        parseDrills(drills[pick(5)], fit.drills, reason);
        if (pick(3))
            state.fit = fit;
        state.customRows = pick(4) != 0;
        if (state.customRows) {
            TuningTable &table = state.tuning;
            table.a4 = figure(430, 450, 0.5);
            table.octave = pick(2);
            table.temperament = Temperament(pick(int(Temperament::Custom) + 1));
            if (table.temperament != Temperament::Equal) // equal temperament has no tonic
                table.tonic = pick(12);
            if (table.temperament == Temperament::Custom)
                for (std::size_t i = 0; i < 12; ++i)
                    table.customCents[i] = 100.0 * double(i) + figure(-20, 20, 0.5);
            const char *targets[] = { "D4", "Fis4", "", "293.66 Hz", "Bb3" };
            for (int row = 0; row < 1 + pick(6); ++row) {
                std::string fingering = pick(2) ? "ccccccccco" : "cccccccccc";
                for (std::size_t k = 0; k < 3; ++k)
                    if (state.holes[k] == HoleState::None)
                        fingering[k] = 'x';
                TuningRow r { fingering, targets[pick(5)], figure(0, 3, 0.5) };
                r.resonance = 1 + pick(maxResonance);
                if (pick(2))
                    r.measured = std::to_string(120 + pick(200)) + "." + std::to_string(pick(10));
                table.rows.push_back(r);
            }
        }
        // Register vents among the holes that exist.
        for (int k = 3; k < offsets::holes; ++k)
            state.vents[std::size_t(k)] = pick(5) == 0;
        fs::remove(file);
        save(state, file.string());
        InstrumentState back;
        load(back, file.string());
        EXPECT_EQ(back.holes, state.holes) << slurp(file);
        EXPECT_EQ(back.vents, state.vents) << slurp(file);
        EXPECT_EQ(back.player, state.player) << slurp(file);
        EXPECT_EQ(back.fit, state.fit) << slurp(file);
        EXPECT_EQ(back.tuning, state.tuning) << slurp(file);
        EXPECT_EQ(back.customRows, state.customRows);
        EXPECT_TRUE(back.unread.empty()) << slurp(file);
        fs::copy_file(file, again, fs::copy_options::overwrite_existing);
        save(back, again.string());
        EXPECT_EQ(slurp(again), slurp(file));
    }
}

// [Holes] Vents names the register vents as a maker counts the holes that exist: with holes
// 0–2 absent, "Vents=1" is the model's hole 3, and it is written back so; a file without the
// key has none, and one that names no hole is reported and has none.
TEST_F(StateFile, VentsAsAMakerCountsThem)
{
    const fs::path file = dir / "vents.ini";
    std::ofstream(file) << "[Holes]\nAbsent=0,1,2\nVents=1\n";
    InstrumentState state;
    const FileExtras extras = load(state, file.string());
    std::array<bool, offsets::holes> expected {};
    expected[3] = true;
    EXPECT_EQ(state.vents, expected);
    EXPECT_TRUE(extras.badHoleKeys.empty());
    save(state, file.string());
    EXPECT_NE(slurp(file).find("Vents=1\n"), std::string::npos) << slurp(file);
    state.vents = {};
    save(state, file.string());
    EXPECT_EQ(slurp(file).find("Vents"), std::string::npos) << slurp(file);

    std::ofstream(file) << "[Holes]\nVents=0\n";
    InstrumentState bad;
    const FileExtras badExtras = load(bad, file.string());
    EXPECT_EQ(bad.vents, (std::array<bool, offsets::holes> {}));
    EXPECT_EQ(badExtras.badHoleKeys,
        (std::vector<std::pair<std::string, std::string>> { { "Vents", "0" } }));
}

// Files the fuzzer found: a line break inside a list's last item, a value cut by the reader
// just after a blank, a speed of sound beyond single precision, an empty speed of sound (saved
// in [Air] as "c=", which must not read back as the default), [Tuning] keys kept as the file had
// them. Each saves, reopens as it was saved, and saves again to the same bytes.
TEST_F(StateFile, ASecondSaveWritesTheSameBytes)
{
    const std::string cut = "21111 " + std::string(249, '1');
    const std::string files[] = {
        "[Segments]\ndr= 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0\r\xCE\xA2\n",
        "[Segment 0]\nL=" + cut.substr(0, 254) + " 5'0 51\n",
        "[Startup]\nc=1e308\np=1e-320\n",
        "[STARTUP]\nC =\n",
        "[Startup]\np=\n",
        // Kept keys of [Tuning] (a temperament that is none, cents that are not twelve): the
        // rows stay after them, and no key joins them at the second save.
        "[Tuning]\nTemperament=Pythagorean\nRow1=cccccccccc C3 1\n",
        "[Tuning]\nTemperament=Custom\nCents=0 100 200\nRow1=cccccccccc C3 1\n",
    };
    const fs::path in = dir / "in.ini", out = dir / "out.ini";
    for (const std::string &text : files) {
        SCOPED_TRACE(text.substr(0, 40));
        std::ofstream(in, std::ios::binary | std::ios::trunc) << text;
        fs::remove(out);
        InstrumentState state;
        load(state, in.string());
        save(state, out.string());
        const std::string first = slurp(out);
        InstrumentState back;
        load(back, out.string());
        EXPECT_EQ(figures(back), figures(state));
        save(back, out.string());
        EXPECT_EQ(slurp(out), first);
    }
}

// Holes that exist: those of the current fingering and of every row of the user's own.
TEST(State, HolesThatExistComeFromTheWindowAndTheRows)
{
    InstrumentState state;
    state.holes[3] = HoleState::None;
    state.holes[7] = HoleState::None;
    EXPECT_FALSE(state.existingHoles()[3]);
    state.customRows = true;
    state.tuning.rows = { { "cccocccxcc", "D4", 1 }, { "nonsense", "", 1 } };
    const auto exists = state.existingHoles();
    EXPECT_TRUE(exists[3]);
    EXPECT_FALSE(exists[7]);
    const InstrumentState present = state.withExistingHoles();
    EXPECT_EQ(present.holeState(offsets::holeState(3)), HoleState::Open);
    EXPECT_EQ(present.holeState(offsets::holeState(7)), HoleState::None);
}

} // namespace
