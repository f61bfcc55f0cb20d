#include "model/number.h"
#include "project/instrumentfile.h"
#include "project/instrumentio.h"
#include "project/instrumentstate.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace ovrin;
namespace fs = std::filesystem;
using ovrin::testing::slurp;

namespace {

const std::string data = OVRIN_TEST_DATA;

// Every field replaced by a marker, so that a load must write each one.
Instrument scribbled()
{
    Instrument instrument;
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        if (fieldInfo(offset).kind != FieldKind::HoleState)
            instrument.setText(offset, "x");
    return instrument;
}

class TempDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path()
            / ("ovrin-"
                + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST(LoadFromIni, DefaultFileGivesTheDefaultTexts)
{
    Instrument loaded = scribbled();
    LoadFromIni(loaded, ovrin::testing::sourceFile("Ovrin.ini").string());
    const Instrument defaults;
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        EXPECT_EQ(loaded.text(offset), defaults.text(offset)) << "offset " << offset;
}

TEST(LoadFromIni, WindowsFileReadsTheSame)
{
    Instrument loaded = scribbled();
    LoadFromIni(loaded, data + "/windows.ini");
    Instrument expected;
    expected.setText(offsets::speedOfSound, "331.5");
    expected.setText(offsets::airDensity, "1.25");
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        EXPECT_EQ(loaded.text(offset), expected.text(offset)) << "offset " << offset;
}

TEST(LoadFromIni, ShortAndLongListsAndTheZeroRule)
{
    Instrument loaded = scribbled();
    LoadFromIni(loaded, data + "/short_long.ini");
    EXPECT_EQ(loaded.text(offsets::speedOfSound), "x") << "no Startup section: kept";
    EXPECT_EQ(loaded.text(offsets::airDensity), "x");
    EXPECT_EQ(loaded.text(offsets::reedLength), "35");
    EXPECT_EQ(loaded.text(offsets::diameter(0)), "0") << "single values stand as read";
    EXPECT_EQ(loaded.text(offsets::length(0)), "25.5");
    EXPECT_EQ(loaded.text(offsets::diameter(11)), "12.5");
    const char *dr[] = { "7", "0.0", "6", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0" };
    const char *t[] = { "1.5", "2.5", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0" };
    const char *D[] = { "15", "1.0", "14", "13", "12", "11", "10", "9", "8", "7" };
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(loaded.text(offsets::holeDiameter(k)), dr[k]) << k;
        EXPECT_EQ(loaded.text(offsets::holeDepth(k)), t[k]) << k;
        EXPECT_EQ(loaded.text(offsets::diameter(k + 1)), D[k]) << k;
        EXPECT_EQ(loaded.text(offsets::length(k + 1)), std::to_string(50 + k)) << k;
    }
}

TEST(LoadFromIni, ItemsSplitAtBlanksOnly)
{
    Instrument loaded = scribbled();
    LoadFromIni(loaded, data + "/items.ini");
    const char *L[] = { "1", "2\t3", "4x", "0.0", "0.0", "-5", "0.0", "7", "8", "0.0" };
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(loaded.text(offsets::length(k + 1)), L[k]) << k;
}

TEST(LoadFromIni, MissingFileSectionsAndKeysTakeTheDefaults)
{
    for (const std::string &file : { data + "/does-not-exist.ini", data + "/only_do.ini" }) {
        SCOPED_TRACE(file);
        Instrument loaded = scribbled();
        LoadFromIni(loaded, file);
        EXPECT_EQ(loaded.text(offsets::speedOfSound), "x");
        EXPECT_EQ(loaded.text(offsets::reedLength), "0.0");
        EXPECT_EQ(loaded.text(offsets::diameter(0)), "1.0");
        EXPECT_EQ(loaded.text(offsets::length(0)), "0.0");
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(loaded.text(offsets::diameter(k + 1)), "1.0");
            EXPECT_EQ(loaded.text(offsets::length(k + 1)), "0.0");
            EXPECT_EQ(loaded.text(offsets::holeDiameter(k)), "0.0");
            EXPECT_EQ(loaded.text(offsets::holeDepth(k)), "0.0");
        }
        EXPECT_EQ(
            loaded.text(offsets::diameter(11)), file.ends_with("only_do.ini") ? "14.0" : "1.0");
    }
}

TEST(LoadFromIni, LeavesHolesAlone)
{
    Instrument loaded;
    loaded.setHoleState(offsets::holeState(2), HoleState::Closed);
    loaded.setHoleState(offsets::holeState(7), HoleState::None);
    LoadFromIni(loaded, ovrin::testing::sourceFile("Ovrin.ini").string());
    EXPECT_EQ(loaded.holeState(offsets::holeState(2)), HoleState::Closed);
    EXPECT_EQ(loaded.holeState(offsets::holeState(7)), HoleState::None);
    EXPECT_EQ(loaded.holeState(offsets::holeState(0)), HoleState::Open);
}

TEST_F(TempDir, ValueIsCutAt255Characters)
{
    const fs::path file = dir / "long.ini";
    std::ofstream(file) << "[Segment 0]\nL=" << std::string(300, '7') << "\n";
    Instrument loaded;
    LoadFromIni(loaded, file.string());
    EXPECT_EQ(loaded.text(offsets::length(0)), std::string(255, '7'));

    // Characters 252..255 of the list hold the start of its second item.
    std::ofstream(file) << "[Segments]\nL=" << std::string(250, '1') << " 222222 3\n";
    LoadFromIni(loaded, file.string());
    EXPECT_EQ(loaded.text(offsets::length(2)), "2222") << "the item at the cut is shortened";
    EXPECT_EQ(loaded.text(offsets::length(3)), "0.0") << "the items after it are missing";
}

TEST_F(TempDir, EmptySingleValueEmptiesItsField)
{
    const fs::path file = dir / "empty.ini";
    std::ofstream(file) << "[Segment 0]\nL=\n";
    Instrument loaded;
    LoadFromIni(loaded, file.string());
    EXPECT_EQ(loaded.text(offsets::length(0)), "");
}

TEST_F(TempDir, SaveWritesTheEightKeysInOrder)
{
    Instrument instrument;
    const fs::path file = dir / "new.txt";
    saveInstrument(instrument, file.string());
    EXPECT_EQ(slurp(file),
        "[Segment -1]\nL=40.0\n[Segment 0]\nD=16.0\nL=20.0\n[Segments]\n"
        "dr= 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0\n"
        "t= 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0\n"
        "D= 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0\n"
        "L= 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0\n"
        "Do=16.0\n"
        // After the eight keys, which holes are absent: none, said so that the file reopens
        // with every hole whatever the window held before.
        "[Holes]\nAbsent=\n");
}

// A file reopens with the holes it was saved with: "Absent=" says that none is absent, but is
// not written while the window lacks holes its rows still play (a fingering chosen), which it
// would make present; that file keeps the holes as the window has them, as before.
TEST_F(TempDir, TheHoleLayoutReopensAsSaved)
{
    const struct
    {
        const char *name;
        std::vector<int> windowAbsent;
        const char *rows;
        const char *written; // the [Holes] section, or none
    } cases[] = {
        { "every hole", {}, "", "[Holes]\nAbsent=\n" },
        { "three absent", { 0, 1, 2 }, "", "[Holes]\nAbsent=0,1,2\n" },
        { "absent in the window, played by a row", { 0, 1, 2 }, "[Tuning]\nRow1=cccccccccc C4 1\n",
            nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = dir / "in.ini", out = dir / "out.ini";
        std::ofstream(in) << slurp(ovrin::testing::sourceFile("Ovrin.ini")) << c.rows;
        fs::remove(out);
        InstrumentState state;
        for (const int k : c.windowAbsent)
            state.setHoleState(offsets::holeState(k), HoleState::None);
        load(state, in.string(), true);
        save(state, out.string());
        const std::string text = slurp(out);
        EXPECT_EQ(text.find("[Holes]") != std::string::npos, c.written != nullptr) << text;
        if (c.written) {
            EXPECT_NE(text.find(c.written), std::string::npos) << text;
        }
        InstrumentState back; // a window that held other holes before
        back.setHoleState(offsets::holeState(5), HoleState::None);
        for (const int k : c.windowAbsent)
            back.setHoleState(offsets::holeState(k), HoleState::None);
        if (!c.written) // the described rule: a file without the key keeps the window's holes
            back.setHoleState(offsets::holeState(5), HoleState::Open);
        load(back, out.string(), true);
        for (int k = 0; k < offsets::holes; ++k)
            EXPECT_EQ(back.holeState(offsets::holeState(k)), state.holeState(offsets::holeState(k)))
                << "hole " << k;
    }
}

TEST_F(TempDir, RoundTripRestoresEveryStoredText)
{
    Instrument original;
    original.setText(offsets::reedLength, "abc");
    original.setText(offsets::diameter(0), "0");
    original.setText(offsets::length(3), "12.5mm");
    original.setText(offsets::holeDepth(9), "-3");
    original.setText(offsets::diameter(11), "");
    original.setText(offsets::speedOfSound, "300");
    const fs::path file = dir / "trip.txt";
    saveInstrument(original, file.string());
    Instrument loaded = scribbled();
    LoadFromIni(loaded, file.string());
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (fieldInfo(offset).kind != FieldKind::HoleState) {
            EXPECT_EQ(loaded.text(offset), original.text(offset)) << "offset " << offset;
        }
    }
    // A speed of sound other than the default goes into [Air], the density stays unwritten.
    EXPECT_NE(slurp(file).find("[Air]\nc=300\np=1.2\n"), std::string::npos) << slurp(file);
}

// An empty list field, or one holding a blank, must not shift the items after it.
TEST_F(TempDir, ListItemsStayInTheirSlots)
{
    Instrument original;
    original.setText(offsets::length(2), "");
    original.setText(offsets::length(3), "  33.5 mm");
    original.setText(offsets::holeDiameter(4), "   ");
    original.setText(offsets::diameter(5), "\t");
    const fs::path file = dir / "slots.txt";
    saveInstrument(original, file.string());
    Instrument loaded;
    LoadFromIni(loaded, file.string());
    EXPECT_EQ(loaded.text(offsets::length(2)), "0.0");
    EXPECT_EQ(loaded.text(offsets::length(3)), "33.5");
    EXPECT_EQ(loaded.text(offsets::length(4)), "60.0");
    EXPECT_EQ(loaded.text(offsets::holeDiameter(4)), "0.0");
    EXPECT_EQ(loaded.text(offsets::holeDiameter(5)), "8.0");
    EXPECT_EQ(loaded.text(offsets::diameter(5)), "1.0");
    EXPECT_EQ(loaded.text(offsets::diameter(6)), "16.0");
}

TEST_F(TempDir, SaveKeepsEverythingElseInTheFile)
{
    const fs::path file = dir / "Ovrin.ini";
    fs::copy_file(data + "/windows.ini", file);
    Instrument instrument;
    instrument.setText(offsets::length(0), "22.0");
    instrument.setText(offsets::diameter(11), "17.0");
    saveInstrument(instrument, file.string());
    const std::string saved = slurp(file);
    EXPECT_EQ(saved.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(saved.find("; instrument written on Windows\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[STARTUP]\r\nC = 331.5\r\n  p=1.25  \r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nL=22.0\r\n"), std::string::npos);
    EXPECT_NE(saved.find("; the four lists\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("DO="), std::string::npos) << "key replaced in place";
    EXPECT_NE(saved.find("Do=17.0\r\n"), std::string::npos);
    EXPECT_EQ(saved.find("\n\n"), std::string::npos);
    EXPECT_EQ(saved.find('\n', 0), saved.find("\r\n", 0) + 1) << "CRLF kept";

    Instrument loaded = scribbled();
    LoadFromIni(loaded, file.string());
    EXPECT_EQ(loaded.text(offsets::speedOfSound), "331.5") << "Startup survives";
    EXPECT_EQ(loaded.text(offsets::length(0)), "22.0");
}

TEST_F(TempDir, FailedSaveReportsAndLeavesTheFileAlone)
{
    const fs::path readOnly = dir / "locked.txt";
    std::ofstream(readOnly) << "[Segment 0]\nL=1\n";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(saveInstrument(Instrument {}, readOnly.string()), FileError);
    EXPECT_EQ(slurp(readOnly), "[Segment 0]\nL=1\n");

    try {
        saveInstrument(Instrument {}, (dir / "no-such-folder" / "a.txt").string());
        FAIL() << "saving into a missing folder must fail";
    } catch (const FileError &e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos);
    }
    EXPECT_THROW(saveInstrument(Instrument {}, dir.string()), FileError);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator {}), 1)
        << "no temporary file left behind";
}

TEST_F(TempDir, UnreadableFileIsAnErrorAndChangesNothing)
{
    Instrument loaded = scribbled();
    EXPECT_THROW(LoadFromIni(loaded, dir.string()), FileError);
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        if (fieldInfo(offset).kind != FieldKind::HoleState) {
            EXPECT_EQ(loaded.text(offset), "x");
        }
}

} // namespace

namespace {

// The [Model] section: off when missing, written after the bore's keys only when it says
// something, and kept over a file that has other sections.
TEST_F(TempDir, ModelSectionRoundTrip)
{
    const Instrument instrument;
    const fs::path file = dir / "model.txt";
    const std::string before = "[Notes]\nmaker=me\n";
    {
        std::ofstream(file) << before;
    }
    saveInstrument(instrument, file.string());
    const std::string plain = slurp(file);
    EXPECT_EQ(plain.find("[Model]"), std::string::npos) << "no options, no section";
    Instrument loaded;
    EXPECT_FALSE(LoadFromIni(loaded, file.string()).options.losses);

    saveInstrument(instrument, file.string(), { true });
    const std::string lossy = slurp(file);
    EXPECT_EQ(lossy.rfind(plain, 0), 0u) << "the section comes after everything else:\n" << lossy;
    EXPECT_NE(lossy.find("[Model]\nLosses=1\n"), std::string::npos) << lossy;
    EXPECT_TRUE(LoadFromIni(loaded, file.string()).options.losses);
    EXPECT_NE(lossy.find("maker=me"), std::string::npos);

    saveInstrument(instrument, file.string(), { false });
    EXPECT_NE(slurp(file).find("[Model]\nLosses=0\n"), std::string::npos) << "turned off stays off";
    EXPECT_FALSE(LoadFromIni(loaded, file.string()).options.losses);
}

} // namespace

namespace {

// A field's text that the file could not give back whole is refused before anything is
// written, naming the field; a long text that fits is saved and reads back the same.
TEST_F(TempDir, SaveRefusesWhatWouldNotReadBack)
{
    struct Case
    {
        int offset;
        std::size_t length;
        const char *refused; // the field named, or null when the save goes through
    };
    const Case cases[] = {
        { offsets::reedLength, 255, nullptr },
        { offsets::reedLength, 256, "L[-1]" },
        { offsets::diameter(11), 300, "D[11]" },
        { offsets::length(1), 100000, "L[1]" }, // one long item overflows the list
        { offsets::holeDepth(4), 250, "t[4]" },
    };
    const fs::path file = dir / "long.txt";
    for (const Case &c : cases) {
        SCOPED_TRACE(fieldName(c.offset) + " of " + std::to_string(c.length));
        std::ofstream(file) << "[Notes]\nkept=1\n";
        Instrument instrument;
        instrument.setText(c.offset, "1" + std::string(c.length - 1, '0'));
        try {
            saveInstrument(instrument, file.string());
            EXPECT_EQ(c.refused, nullptr) << "saved";
            Instrument loaded;
            LoadFromIni(loaded, file.string());
            EXPECT_EQ(loaded.text(c.offset), instrument.text(c.offset));
        } catch (const FileError &e) {
            ASSERT_NE(c.refused, nullptr) << e.what();
            EXPECT_EQ(e.problem(), FileProblem::ValueTooLong);
            EXPECT_EQ(e.detail(), c.refused);
            EXPECT_EQ(slurp(file), "[Notes]\nkept=1\n") << "nothing written";
        }
    }
}

} // namespace

namespace {

// The tuning table goes to a [Tuning] section and back; bad rows are reported and skipped,
// the rest loads; a file without the section has none; the default table is not written.
TEST_F(TempDir, TuningSectionRoundTrip)
{
    const fs::path file = dir / "tuning.txt";
    const Instrument instrument;
    TuningTable table;
    table.a4 = 442;
    table.octave = true;
    table.rows = { { "cccccccccc", "D4", 1 }, { "ccccccccco", "", 0.5 },
        { "cccooooooo", "261.63 Hz", 2 } };
    saveInstrument(instrument, file.string(), {}, &table, true);
    const std::string text = slurp(file);
    EXPECT_NE(text.find("[Tuning]\nA4=442\nRegister=octave\nRow1=cccccccccc D4 1\n"
                        "Row2=ccccccccco - 0.5\nRow3=cccooooooo 261.63 Hz 2\n"),
        std::string::npos)
        << text;
    Instrument loaded;
    FileExtras extras = LoadFromIni(loaded, file.string());
    ASSERT_TRUE(extras.tuning);
    EXPECT_EQ(*extras.tuning, table);
    EXPECT_TRUE(extras.problems.empty());

    // Fewer rows replace all the old ones.
    table.rows.pop_back();
    saveInstrument(instrument, file.string(), {}, &table, true);
    EXPECT_EQ(LoadFromIni(loaded, file.string()).tuning->rows.size(), 2u);

    // Key names match without case, as everywhere in a profile: a file written by hand with
    // ROW1 reads it, and a save replaces it rather than leaving it to shadow the new Row1.
    std::ofstream(file) << "[Tuning]\nROW1=ccccccccco E4 1\nrow2=oooooooooo - 1\n";
    EXPECT_EQ(LoadFromIni(loaded, file.string()).tuning->rows.size(), 2u);
    saveInstrument(instrument, file.string(), {}, &table, true);
    EXPECT_EQ(*LoadFromIni(loaded, file.string()).tuning, table) << slurp(file);

    // The default table of a file that never had one writes nothing.
    const fs::path plain = dir / "plain.txt";
    TuningTable standard;
    standard.rows = defaultRows(instrument);
    saveInstrument(instrument, plain.string(), {}, &standard, false);
    EXPECT_EQ(slurp(plain).find("[Tuning]"), std::string::npos);
    EXPECT_FALSE(LoadFromIni(loaded, plain.string()).tuning);

    std::ofstream(file) << "[Tuning]\nA4=9\nRegister=fifth\nRow1=cccccccccc D4 1\n"
                           "Row2=cccccccccc J4 1\nRow3=ccc 1\nRow10=oooooooooo A4 2\n";
    extras = LoadFromIni(loaded, file.string());
    ASSERT_TRUE(extras.tuning);
    // Every row is kept in its place: a target that is no note as the table takes it, a text
    // that is no row as it stands.
    ASSERT_EQ(extras.tuning->rows.size(), 4u);
    EXPECT_EQ(extras.tuning->rows[1].target, "J4");
    EXPECT_EQ(extras.tuning->rows[2].verbatim, "ccc 1");
    EXPECT_EQ(extras.tuning->rows[3].fingering, "oooooooooo") << "Row10 after Row3";
    EXPECT_EQ(extras.tuning->a4, 440);
    using Kind = TableProblem::Kind;
    const std::vector<std::pair<std::string, TableProblem>> problems {
        { "A4", { Kind::Pitch, -1, "9" } },
        { "Register", { Kind::Register, -1, "fifth" } },
        { "Row3", { Kind::RowShape, -1, "" } },
    };
    EXPECT_EQ(extras.problems, problems);
    const std::vector<std::pair<std::string, TableProblem>> uncomputable {
        { "Row2", { Kind::Target, -1, "J4" } },
    };
    EXPECT_EQ(extras.uncomputable, uncomputable);
}

// Nothing of a table is lost silently: a repeated key is read as one more row and reported,
// an A4 that reads as another number is reported, a row too long to come back is refused at
// Save with its key, and a table that keeps its comments and other keys is rewritten in place.
TEST_F(TempDir, TuningRowsAreNeverLost)
{
    const fs::path file = dir / "tuning.txt";
    Instrument loaded;
    std::ofstream(file) << "[Tuning]\nA4=442,5\nRow1=cccccccccc D4 1\nRow2=ccccccccco E4 1\n"
                           "row1=ccccccccoo F4 1\n";
    FileExtras extras = LoadFromIni(loaded, file.string());
    ASSERT_TRUE(extras.tuning);
    EXPECT_EQ(extras.tuning->a4, 440);
    std::vector<std::string> fingerings;
    for (const TuningRow &row : extras.tuning->rows)
        fingerings.push_back(row.fingering);
    EXPECT_EQ(fingerings, (std::vector<std::string> { "cccccccccc", "ccccccccoo", "ccccccccco" }));
    using Kind = TableProblem::Kind;
    const std::vector<std::pair<std::string, TableProblem>> problems {
        { "A4", { Kind::Pitch, -1, "442,5" } },
        { "row1", { Kind::DuplicateRow, -1, "" } },
    };
    EXPECT_EQ(extras.problems, problems);
    const Instrument instrument;
    saveInstrument(instrument, file.string(), {}, &*extras.tuning, true);
    EXPECT_EQ(LoadFromIni(loaded, file.string()).tuning->rows, extras.tuning->rows);

    TuningTable table;
    table.rows = { { "cccccccccc", "D4", 1 }, { "ccccccccco", std::string(250, '1') + " Hz", 1 } };
    std::ofstream(file) << "[Notes]\nkept=1\n";
    try {
        saveInstrument(instrument, file.string(), {}, &table, true);
        ADD_FAILURE() << "a row that cannot come back was saved";
    } catch (const FileError &e) {
        EXPECT_EQ(e.problem(), FileProblem::ValueTooLong);
        EXPECT_EQ(e.detail(), "Row2");
    }
    EXPECT_EQ(slurp(file), "[Notes]\nkept=1\n");

    // The rows are replaced where they stand: other keys, comments and the next section stay.
    std::ofstream(file) << "[Tuning]\n; mine\nRow1=cccccccccc D4 1\nNote=kept\nRow2=ooooooooo - 1\n"
                           "\n[Other]\nx=1\n";
    table.rows.pop_back();
    table.rows.push_back({ "oooooooooo", "A4", 2 });
    saveInstrument(instrument, file.string(), {}, &table, true);
    const std::string text = slurp(file);
    EXPECT_NE(text.find("[Tuning]\n; mine\nNote=kept\nA4=440\nRegister=twelfth\n"
                        "Row1=cccccccccc D4 1\nRow2=oooooooooo A4 2\n\n[Other]\nx=1\n"),
        std::string::npos)
        << text;
}

// [Model]: each key read without case, a value that is none of its choices reported with its
// key and the default used; each key written when it is not the default or was there before.
TEST(ModelSection, OptionsRoundTrip)
{
    using Unknown = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        const char *text;
        ModelOptions options;
        Unknown unknown;
    } cases[] = {
        { "", {}, {} },
        { "[Model]\nLosses=1\n", { true }, {} },
        { "[Model]\nToneHoles=LefebvreScavone2012\nEnd=Flanged\n",
            { false, ToneHoles::LefebvreScavone2012, OpenEnd::Flanged }, {} },
        { "[model]\ntoneholes= lefebvrescavone2012 \nEND=unflanged\n",
            { false, ToneHoles::LefebvreScavone2012, OpenEnd::Unflanged }, {} },
        { "[Model]\nToneHoles=Modern\nEnd=\nLosses=1\n", { true },
            { { "ToneHoles", "Modern" }, { "End", "" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Unknown unknown;
        EXPECT_EQ(readModelOptions(Profile(c.text), &unknown), c.options);
        EXPECT_EQ(unknown, c.unknown);
    }
    const struct
    {
        const char *before;
        ModelOptions options;
        const char *after;
    } writes[] = {
        { "", {}, "" },
        { "", { false, ToneHoles::LefebvreScavone2012, OpenEnd::Mass },
            "[Model]\nToneHoles=LefebvreScavone2012\n" },
        { "", { true, ToneHoles::Basic, OpenEnd::Unflanged },
            "[Model]\nLosses=1\nEnd=Unflanged\n" },
        { "[Model]\nEnd=Flanged\n", {}, "[Model]\nEnd=Mass\n" },
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.before);
        Profile ini(w.before);
        storeModelOptions(w.options, ini);
        EXPECT_EQ(ini.text(), w.after);
        EXPECT_EQ(readModelOptions(ini), w.options);
    }
}

// [Air]: the room and the texts, or the texts alone once they were typed by hand; a file
// without the section reads as before, and its c and p otherwise override [Startup]'s.
TEST_F(TempDir, AirSectionRoundTrip)
{
    const fs::path file = dir / "air.txt";
    Instrument instrument;
    instrument.setText(offsets::speedOfSound, "345.24");
    instrument.setText(offsets::airDensity, "1.1905");
    const AirSection room { "22", "50", "420", "345.24", "1.1905" };
    std::ofstream(file) << "[Startup]\nc=340\n";
    saveInstrument(instrument, file.string(), {}, nullptr, false, &room);
    EXPECT_NE(slurp(file).find("[Air]\nTemperature=22\nHumidity=50\nCO2=420\nc=345.24\n"
                               "p=1.1905\n"),
        std::string::npos)
        << slurp(file);
    Instrument loaded;
    FileExtras extras = LoadFromIni(loaded, file.string());
    EXPECT_EQ(extras.air, room);
    EXPECT_EQ(loaded.text(offsets::speedOfSound), "345.24"); // over [Startup]'s 340
    EXPECT_EQ(loaded.text(offsets::airDensity), "1.1905");

    instrument.setText(offsets::speedOfSound, "350"); // typed by hand since
    saveInstrument(instrument, file.string(), {}, nullptr, false, &room);
    const std::string text = slurp(file);
    EXPECT_NE(text.find("[Air]\nc=350\np=1.1905\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Temperature"), std::string::npos) << text;
    extras = LoadFromIni(loaded, file.string());
    ASSERT_TRUE(extras.air);
    EXPECT_FALSE(extras.air->fromConditions());
    EXPECT_EQ(loaded.text(offsets::speedOfSound), "350");

    std::ofstream(file) << "[Startup]\nc=340\n";
    EXPECT_FALSE(LoadFromIni(loaded, file.string()).air);
    EXPECT_EQ(loaded.text(offsets::speedOfSound), "340");
    // A room whose figures do not read computes nothing and is reported, but kept as the
    // file has it; the texts still count.
    std::ofstream(file) << "[Air]\nTemperature=22\nHumidity=x\nc=341\n";
    extras = LoadFromIni(loaded, file.string());
    ASSERT_TRUE(extras.air);
    EXPECT_EQ(extras.air->humidity, "x");
    EXPECT_EQ(loaded.text(offsets::speedOfSound), "341");
    const std::vector<std::pair<std::string, std::string>> bad { { "Humidity", "x" },
        { "CO2", "" } };
    EXPECT_EQ(extras.badAirKeys, bad);
}

// The temperament goes into [Tuning] when it is not equal, and comes back; a bad value is
// reported with its key and the default used.
TEST_F(TempDir, TemperamentRoundTrip)
{
    const fs::path file = dir / "tempered.txt";
    const Instrument instrument;
    TuningTable table;
    table.rows = { { "cccccccccc", "D4", 1 } };
    for (const auto &[temperament, tonic] : { std::pair { Temperament::Meantone, 2 },
             std::pair { Temperament::Custom, 3 }, std::pair { Temperament::Equal, 0 } }) {
        table.temperament = temperament;
        table.tonic = tonic;
        for (std::size_t i = 0; i < 12; ++i)
            table.customCents[i] = temperament == Temperament::Custom ? 100.0 * double(i) - 0.5 : 0;
        fs::remove(file);
        saveInstrument(instrument, file.string(), {}, &table, true);
        Instrument loaded;
        const FileExtras extras = LoadFromIni(loaded, file.string());
        ASSERT_TRUE(extras.tuning);
        EXPECT_EQ(*extras.tuning, table) << slurp(file);
        EXPECT_TRUE(extras.problems.empty());
        EXPECT_EQ(slurp(file).find("Temperament") != std::string::npos,
            temperament != Temperament::Equal);
    }
    std::ofstream(file) << "[Tuning]\nTemperament=Pythagorean\nTonic=Q\nCents=1 2 3\n";
    Instrument loaded;
    const FileExtras extras = LoadFromIni(loaded, file.string());
    using Kind = TableProblem::Kind;
    const std::vector<std::pair<std::string, TableProblem>> problems {
        { "Temperament", { Kind::TemperamentName, -1, "Pythagorean" } },
        { "Tonic", { Kind::TonicName, -1, "Q" } },
        { "Cents", { Kind::CentsList, -1, "1 2 3" } },
    };
    EXPECT_EQ(extras.problems, problems);
    EXPECT_EQ(extras.tuning->temperament, Temperament::Equal);
}

// A custom temperament whose cents cannot be read is equal temperament, reported as such:
// never twelve zeros that put every note on A. Cents may be separated by tabs, as a
// spreadsheet writes them; a temperament's name matches regardless of case.
TEST(TuningSection, TemperamentsAsAMakerWritesThem)
{
    const std::string twelve = "0 100 200 300 400 500 600 700 800 900 1000 1100";
    std::string tabbed = twelve;
    std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
    const std::string eleven = twelve.substr(0, twelve.rfind(' '));
    using Kind = TableProblem::Kind;
    const struct
    {
        std::string section;
        Temperament temperament;
        Kind problem;
    } cases[] = {
        { "Temperament=Custom\nCents=" + eleven, Temperament::Equal, Kind::CustomCents },
        { "Temperament=Custom\nCents=" + tabbed, Temperament::Custom, Kind::None },
        { "Temperament=Custom", Temperament::Equal, Kind::CustomCents },
        { "Temperament=just", Temperament::Just, Kind::None },
        { "Temperament=KIRNBERGERIII", Temperament::KirnbergerIII, Kind::None },
        { "Temperament=Meantone\nCents=" + eleven, Temperament::Meantone, Kind::CentsList },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        std::vector<std::pair<std::string, TableProblem>> problems;
        const std::optional<TuningTable> table
            = readTuning(Profile("[Tuning]\n" + c.section + "\nRow1=cccccccccc C3 1\n"), problems);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->temperament, c.temperament);
        EXPECT_EQ(problems.empty() ? Kind::None : problems.front().second.kind, c.problem);
        TableProblem reason;
        // C3 is where equal (or the chosen) temperament puts it, not on A.
        EXPECT_NEAR(*targetFrequency("C3", *table, reason), 130.81, 2.0);
    }
}

// [Fit]: the maker's settings written only where they are not the defaults, and read back;
// a bad value is reported with its key and the default used.
TEST(FitSection, SettingsRoundTrip)
{
    FitSettings settings;
    settings.groups = { true, true, false, false };
    settings.bounds.minHole = 5;
    settings.bounds.maxHole = 10;
    settings.bounds.minSpacing = 20;
    settings.bounds.maxSpacing = 32.5;
    settings.bounds.locked[0] = settings.bounds.locked[3] = true;
    settings.maxEvaluations = 500;
    Profile ini;
    storeFitSection(FitSettings {}, ini);
    EXPECT_EQ(ini.text(), "");
    storeFitSection(settings, ini);
    EXPECT_EQ(ini.text(),
        "[Fit]\nGroups=positions,diameters\nHoleMin=5\nHoleMax=10\nSpacingMin=20\n"
        "SpacingMax=32.5\nLocked=0 3\nMaxEvaluations=500\n");
    std::vector<std::pair<std::string, std::string>> problems;
    const std::optional<FitSettings> back = readFitSection(ini, problems);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->groups.positions, true);
    EXPECT_EQ(back->groups.diameters, true);
    EXPECT_FALSE(back->groups.length || back->groups.reed);
    EXPECT_EQ(back->bounds, settings.bounds);
    EXPECT_EQ(back->maxEvaluations, 500);
    EXPECT_TRUE(problems.empty());

    const Profile bad("[Fit]\nGroups=holes\nHoleMax=99\nLocked=0 12\nMaxEvaluations=2.5\n"
                      "ReedMax=1e308\nSegmentMin=2\nSpacingMin=25\nSpacingMax=20\n");
    const std::optional<FitSettings> fallback = readFitSection(bad, problems);
    ASSERT_TRUE(fallback);
    const std::vector<std::pair<std::string, std::string>> expected { { "Groups", "holes" },
        { "HoleMax", "99" }, { "SpacingMax", "20" }, { "ReedMax", "1e308" }, { "Locked", "0 12" },
        { "MaxEvaluations", "2.5" } };
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(fallback->bounds.minSegment, 2);
    EXPECT_EQ(fallback->bounds.maxHole, 0);
    EXPECT_EQ(fallback->bounds.minSpacing, 25);
    EXPECT_EQ(fallback->bounds.maxSpacing, 0); // below the least spacing: none
    EXPECT_EQ(fallback->maxEvaluations, FitSettings().maxEvaluations);
    EXPECT_FALSE(readFitSection(Profile("[Tuning]\n"), problems));
}

// The maker's drills: a step or a list, written after the other keys and read back; a bad
// list is reported and no drills are used.
TEST(FitSection, DrillsRoundTrip)
{
    for (const char *drills : { "0.5", "3 3.5 4 4.2 5", "6 6" }) {
        SCOPED_TRACE(drills);
        FitSettings settings;
        std::string reason;
        ASSERT_TRUE(parseDrills(drills, settings.drills, reason));
        settings.maxEvaluations = 500;
        Profile ini;
        storeFitSection(settings, ini);
        EXPECT_EQ(ini.text(), std::string("[Fit]\nMaxEvaluations=500\nDrills=") + drills + "\n");
        std::vector<std::pair<std::string, std::string>> problems;
        const std::optional<FitSettings> back = readFitSection(ini, problems);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->drills, settings.drills);
        EXPECT_TRUE(problems.empty());
    }
    std::vector<std::pair<std::string, std::string>> problems;
    const std::optional<FitSettings> bad = readFitSection(Profile("[Fit]\nDrills=3 x\n"), problems);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->drills.any());
    EXPECT_EQ(problems, (std::vector<std::pair<std::string, std::string>> { { "Drills", "3 x" } }));
}

// The bore's fit in [Fit]: its group, its tolerance and its greatest taper, written only when
// not the defaults and read back; a figure beyond its range is reported and the default used.
TEST(FitSection, TheBoresFit)
{
    FitSettings settings;
    settings.groups = {};
    settings.groups.bore = true;
    settings.bounds.boreTolerance = 0.3;
    settings.bounds.taperMax = 1.5;
    Profile ini;
    storeFitSection(settings, ini);
    EXPECT_EQ(ini.text(), "[Fit]\nGroups=bore\nBoreTolerance=0.3\nTaperMax=1.5\n");
    std::vector<std::pair<std::string, std::string>> problems;
    const std::optional<FitSettings> back = readFitSection(ini, problems);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->groups, settings.groups);
    EXPECT_EQ(back->bounds, settings.bounds);
    EXPECT_TRUE(problems.empty());
    const std::optional<FitSettings> bad
        = readFitSection(Profile("[Fit]\nBoreTolerance=-1\nTaperMax=90\n"), problems);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->bounds.boreTolerance, FitBounds {}.boreTolerance);
    EXPECT_EQ(bad->bounds.taperMax, FitBounds {}.taperMax);
    EXPECT_EQ(problems.size(), 2u);
}

// [Player]: every key written and read back; a bad value is reported and the default used.
TEST(PlayerSection, RoundTripAndBadValues)
{
    Player player;
    player.gamma = 0.52;
    player.zeta = 0.25;
    player.reedHz = 2200;
    player.length = 1.5;
    Profile ini;
    storePlayerSection(player, ini);
    EXPECT_EQ(ini.text(),
        "[Player]\nGamma=0.52\nZeta=0.25\nReedHz=2200\nReedDamping=0.6\n"
        "Attack=0.03\nLength=1.5\n");
    std::vector<std::pair<std::string, std::string>> problems;
    EXPECT_EQ(readPlayerSection(ini, problems), player);
    EXPECT_TRUE(problems.empty());
    const std::optional<Player> bad
        = readPlayerSection(Profile("[Player]\nGamma=3\nZeta=x\nLength=0.5\n"), problems);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->gamma, defaultPlayer.gamma);
    EXPECT_EQ(bad->zeta, defaultPlayer.zeta);
    EXPECT_EQ(bad->length, 0.5);
    EXPECT_EQ(problems,
        (std::vector<std::pair<std::string, std::string>> { { "Gamma", "3" }, { "Zeta", "x" } }));
    EXPECT_FALSE(readPlayerSection(Profile("[Fit]\n"), problems));
}

} // namespace
