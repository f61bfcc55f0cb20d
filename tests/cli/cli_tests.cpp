#include "model/number.h"
#include "model/parameters.h"
#include "model/reed.h"
#include "model/tuning.h"
#include "project/instrumentfile.h"
#include "project/instrumentio.h"
#include "project/instrumentstate.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ovrin;
namespace fs = std::filesystem;
using ovrin::testing::slurp;

namespace {

struct CliRun
{
    int status;
    std::string out;
    std::string err;
};

// Each test runs in a process of its own, possibly beside the others.
const fs::path scratch
    = fs::temp_directory_path() / ("ovrin-cli-tests-" + std::to_string(getpid()));

CliRun shell(const std::string &command, const fs::path &err);

CliRun run(const std::string &arguments)
{
    fs::create_directories(scratch);
    const fs::path err = scratch / "stderr.txt";
    return shell(std::string(OVRIN_CLI) + " " + arguments + " 2>" + err.string(), err);
}

// A shell command's exit status and standard output, and the file its standard error went to.
CliRun shell(const std::string &command, const fs::path &err)
{
    FILE *pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int status = pclose(pipe);
    return { WEXITSTATUS(status), out, slurp(err) };
}

const std::string root = ovrin::testing::sourceFile("").parent_path().string();

// What --save writes reads back whole: a room typed with a comma and its figures, a row too
// long for a profile reader, kept in its place; nothing is lost with exit 0.
TEST(Cli, SaveKeepsWhatItDidNotUnderstand)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "kept.ini";
    const std::string longTarget(300, '7');
    std::ofstream(file) << "[Segment 0]\nL=20\n[Air]\nTemperature=22,5\nHumidity=50\nCO2=420\n"
                           "[Tuning]\nRow1=cccccccccc D4 1\nRow2=cccccccccc "
                        << longTarget << " 1\nRow3=ccccccccco Fis4 1\n";
    const CliRun r = run("--save " + file.string() + " " + file.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Row2: longer than 255 characters (kept as it is)"), std::string::npos)
        << r.err;
    const std::string text = slurp(file);
    EXPECT_NE(text.find("Temperature=22,5\nHumidity=50\nCO2=420\nc=345."), std::string::npos)
        << text;
    EXPECT_NE(text.find("Row1=cccccccccc D4 1\nRow2=cccccccccc " + longTarget
                  + " 1\nRow3=ccccccccco Fis4 1\n"),
        std::string::npos)
        << text;
}

// The fit's bounds are those of the holes that exist: with hole 4 absent, holes 3 and 5 are
// neighbours, and a start 120 mm apart is beyond a greatest spacing of 35 mm.
TEST(Cli, TheFitsSpacingSkipsAnAbsentHole)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "spaced.ini";
    std::ofstream(file) << "[Segment 0]\nD=16\nL=20\n[Segments]\nDo=16\n"
                           "D= 16 16 16 16 16 16 16 16 16 16\ndr= 8 8 8 8 8 8 8 8 8 8\n"
                           "t= 2 2 2 2 2 2 2 2 2 2\nL= 30 30 30 30 30 30 30 30 30 300\n"
                           "[Tuning]\nRow1=ccccxccccc D4 1\n"
                           "[Fit]\nGroups=positions\nSpacingMax=35\n";
    const CliRun inside = run("--fit positions --holes ccccxccccc " + file.string());
    EXPECT_NE(inside.err.find("outside"), std::string::npos) << inside.err;
    EXPECT_EQ(inside.status, 2) << inside.err;
}

// --sheets writes the drawing on A4 sheets, as the window's "Чертёж PDF, листы A4".
TEST(Cli, TheDrawingOnSheets)
{
    fs::create_directories(scratch);
    const fs::path sheets = scratch / "sheets.pdf";
    const CliRun r = run("--drawing " + sheets.string() + " --sheets " + root + "/Ovrin.ini");
    EXPECT_EQ(r.status, 0) << r.err;
    const CliRun info = shell("pdfinfo " + sheets.string(), scratch / "pdfinfo.txt");
    EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Pages:           4"), std::string::npos) << info.out;
}

// A drawing of a bore no one could build is refused with its reason and exit status 2.
TEST(Cli, ADrawingOfAnImpossibleBoreIsRefused)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "impossible.ini";
    std::ofstream(file) << "[Segment 0]\nD=16\nL=20\n[Segments]\n"
                           "L= 60 -150 60 60 60 60 60 60 60 60\n";
    const fs::path drawing = scratch / "impossible.pdf";
    const CliRun r = run("--drawing " + drawing.string() + " " + file.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("L[2] = -150.0"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(drawing));
}

TEST(Cli, PrintsTheReadoutsOfTheDefaultInstrument)
{
    const CliRun r = run(root + "/Ovrin.ini");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A#5 +36   (952.33 Гц)\tD 6 +1   (1175.91 Гц)\tD#6 +38   (1273.17 Гц)\n");
}

TEST(Cli, HolesOptionSetsTheStates)
{
    const CliRun bare = run("--holes xxxxxxxxxx " + root + "/Ovrin.ini");
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out, "C 3 -31   (128.60 Гц)\tG 4 -29   (385.81 Гц)\tE 5 -44   (643.02 Гц)\n");
    const CliRun closed = run("--holes cccccccccc " + root + "/Ovrin.ini");
    EXPECT_NE(closed.out.find("(128.12 Гц)\t"), std::string::npos) << closed.out;
}

TEST(Cli, CsvListsEveryColumn)
{
    const CliRun r = run("--csv " + root + "/Ovrin.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line, "x,frequency_hz,reactance");
    int count = 0;
    std::string first, last;
    while (std::getline(lines, line)) {
        if (count == 0)
            first = line;
        last = line;
        ++count;
    }
    EXPECT_EQ(count, 930);
    EXPECT_EQ(first.substr(0, 8), "0,32.892");
    EXPECT_EQ(last.substr(0, 11), "929,7039.99");
}

TEST(Cli, LossesAndAirOptions)
{
    const std::string ini = root + "/Ovrin.ini";
    const CliRun plain = run(ini);
    const CliRun lossy = run("--losses " + ini);
    ASSERT_EQ(lossy.status, 0) << lossy.err;
    EXPECT_NE(lossy.out, plain.out);
    // Losses lower the resonances: the first readout of the default instrument goes flat.
    EXPECT_NE(lossy.out.find("(947.40 Гц)"), std::string::npos) << lossy.out;

    // 20 °C, 50 %, 420 ppm is the air of c = 343.99 and ρ = 1.1993, written into the fields.
    const fs::path saved = scratch / "air.txt";
    const CliRun air = run("--air 20 --save " + saved.string() + " " + ini);
    ASSERT_EQ(air.status, 0) << air.err;
    const CliRun same = run("--air 20,50,420 " + ini);
    EXPECT_EQ(air.out, same.out);
    EXPECT_NE(air.out, plain.out);
    // The air is saved with the instrument, and read back from it.
    EXPECT_NE(slurp(saved).find("[Air]\nTemperature=20\nHumidity=50\nCO2=420\nc=343.99\n"
                                "p=1.1993\n"),
        std::string::npos)
        << slurp(saved);
    EXPECT_EQ(run(saved.string()).out, air.out);

    const CliRun csv = run("--losses --csv " + ini);
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line, "x,frequency_hz,reactance,resistance");
    std::getline(lines, line);
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 3) << line;

    const char *bad[] = { "--air 61", "--air -21", "--air 20,101", "--air 20,50,100001",
        "--air 20,50,420,1", "--air 2x", "--air ,50", "--air" };
    for (const char *arguments : bad) {
        const CliRun r = run(std::string(arguments) + " " + ini);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("--air"), std::string::npos) << arguments << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << arguments;
    }
}

// --tone-holes and --end as --losses: over a FILE's [Model] keys, saved with it; a value that is
// no choice is refused, and a FILE's unknown value is reported with the default used.
TEST(Cli, ToneHoleAndEndModels)
{
    fs::create_directories(scratch);
    const std::string ini = root + "/Ovrin.ini";
    const CliRun plain = run(ini);
    const fs::path saved = scratch / "modern.txt";
    const CliRun modern
        = run("--tone-holes lefebvre-scavone --end unflanged --save " + saved.string() + " " + ini);
    ASSERT_EQ(modern.status, 0) << modern.err;
    EXPECT_NE(modern.out, plain.out);
    EXPECT_NE(slurp(saved).find("[Model]\nToneHoles=LefebvreScavone2012\nEnd=Unflanged\n"),
        std::string::npos)
        << slurp(saved);
    EXPECT_EQ(run(saved.string()).out, modern.out);
    EXPECT_EQ(run("--tone-holes basic --end mass " + saved.string()).out, plain.out);
    const CliRun csv = run("--end flanged --csv " + ini);
    EXPECT_NE(csv.out.find("x,frequency_hz,reactance,resistance\n"), std::string::npos);

    for (const char *bad : { "--tone-holes modern", "--end open", "--end", "--tone-holes" }) {
        const CliRun r = run(std::string(bad) + " " + ini);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
    }
    const fs::path odd = scratch / "odd-model.txt";
    std::ofstream(odd) << slurp(ini) << "[Model]\nEnd=Trumpet\n";
    const CliRun r = run(odd.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, plain.out);
    EXPECT_NE(r.err.find("[Model] End: \"Trumpet\""), std::string::npos) << r.err;
}

// A FILE that is no instrument file is reported with its reason and counted; the FILEs around
// it are still done.
TEST(Cli, HostileFilesAreRefusedAndTheOthersDone)
{
    const std::string ini = root + "/Ovrin.ini";
    fs::create_directories(scratch);
    const fs::path loopA = scratch / "loopA.ini", loopB = scratch / "loopB.ini",
                   fifo = scratch / "fifo.ini", zero = scratch / "zero.ini",
                   picture = scratch / "picture.png";
    for (const fs::path &p : { loopA, loopB, fifo, zero })
        fs::remove(p);
    std::ofstream(picture) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    fs::create_symlink(loopB, loopA);
    fs::create_symlink(loopA, loopB);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zero);
    struct Case
    {
        fs::path file;
        const char *reason;
    };
    const Case cases[] = { { loopA, "symbolic links" }, { fifo, "not a regular file" },
        { zero, "not a regular file" }, { scratch, "Is a directory" },
        { picture, "not an instrument file" } };
    for (const Case &c : cases) {
        const CliRun r = run(ini + " " + c.file.string() + " " + ini);
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.file << ": " << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    }
}

// "--" ends the options, so a FILE may begin with "--".
TEST(Cli, DoubleDashEndsTheOptions)
{
    fs::create_directories(scratch);
    const fs::path odd = scratch / "--log.ini";
    fs::copy_file(root + "/Ovrin.ini", odd, fs::copy_options::overwrite_existing);
    const fs::path before = fs::current_path();
    fs::current_path(scratch);
    const CliRun r = run("--holes ooooooooox -- --log.ini");
    const CliRun without = run("--log.ini");
    fs::current_path(before);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(without.status, 2) << "without --, it is an unknown option";
    const CliRun cwd = run("--");
    EXPECT_EQ(cwd.status, 2) << "no FILE after --";
}

TEST(Cli, TuningRowsFollowTheReadouts)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "tuned.txt";
    fs::copy_file(root + "/Ovrin.ini", file, fs::copy_options::overwrite_existing);
    std::ofstream(file, std::ios::app) << "[Tuning]\nA4=440\nRegister=twelfth\n"
                                          "Row1=cccccccccc C3 1\nRow2=oooooooooo - 1\n"
                                          "Row3=cccccccccc Q1 1\n";
    const CliRun r = run("--tuning " + file.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
        "A#5 +36   (952.33 Гц)\tD 6 +1   (1175.91 Гц)\tD#6 +38   (1273.17 Гц)\n"
        "cccccccccc\t128.12\t384.35\t640.60\t130.81\t-36.1\t0.0\n"
        "oooooooooo\t952.33\t1175.91\t1273.17\t\t\t-1536.9\n"
        "cccccccccc\t\"Q1\" is neither a note with its octave (A4, F#4, Bb3) nor a frequency in "
        "Hz\n");
    // A row the table holds is read as the table takes it, shown and kept, never skipped.
    EXPECT_NE(r.err.find(": [Tuning] Row3: \"Q1\" is neither a note with its octave (A4, F#4, "
                         "Bb3) nor a frequency in Hz (not computed)\n"),
        std::string::npos)
        << r.err;

    // The rows come even when the instrument's own computation faults.
    const fs::path broken = scratch / "broken.txt";
    std::ofstream(broken) << "[Startup]\nc=0\n";
    const CliRun faulted = run("--tuning " + broken.string());
    EXPECT_EQ(faulted.status, 1);
    EXPECT_EQ(faulted.out.rfind("xxxxxxxxxx\t", 0), std::string::npos);
    EXPECT_EQ(std::count(faulted.out.begin(), faulted.out.end(), '\n'), 11) << faulted.out;
    EXPECT_NE(faulted.out.find("cccccccccc\tInvalid floating point operation."), std::string::npos)
        << faulted.out;
}

// A row played on its second resonance ("/2") is aimed with its F2: --tuning gives its
// deviation from its target against F2, the fit brings F2 to it, and the file keeps the suffix.
TEST(Cli, RowsOfTheSecondRegister)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "registers.txt";
    fs::copy_file(root + "/Ovrin.ini", file, fs::copy_options::overwrite_existing);
    std::ofstream(file, std::ios::app) << "[Tuning]\nA4=440\nRegister=twelfth\n"
                                          "Row1=cccccccccc C3 1\nRow2=cccccccccc/2 G4 1\n"
                                          "Row3=ссссссссcо/2 G#4 1\n";
    const CliRun r = run("--tuning " + file.string());
    EXPECT_EQ(r.status, 0) << r.err;
    // 384.35 Hz against G4 = 392.00 Hz: 1200·log2(384.35/392.00) = −34.1 cents.
    EXPECT_NE(r.out.find("cccccccccc\t128.12\t384.35\t640.60\t130.81\t-36.1\t0.0\n"
                         "cccccccccc/2\t128.12\t384.35\t640.60\t392.00\t-34.1\t0.0\n"
                         "ccccccccco/2\t137.30\t411.67\t685.22\t415.30\t-15.2\t-1.0\n"),
        std::string::npos)
        << r.out;

    // The reed fitted to a note of the second register: 384.35 Hz is the closed bore's F2
    // with a reed of 40 mm.
    const fs::path aimed = scratch / "aimed.txt";
    std::string text = slurp(root + "/Ovrin.ini");
    text.replace(text.find("[Segment -1]\nL=40"), 17, "[Segment -1]\nL=25");
    std::ofstream(aimed) << text << "[Tuning]\nRow1=cccccccccc/2 384.35 Hz 1\n";
    const fs::path saved = scratch / "aimed-saved.txt";
    const CliRun fitted = run("--fit reed --save " + saved.string() + " " + aimed.string());
    EXPECT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_NE(fitted.err.find("-> 0.0 cents"), std::string::npos) << fitted.err;
    const std::string written = slurp(saved);
    const std::size_t reed = written.find("[Segment -1]\nL=");
    ASSERT_NE(reed, std::string::npos) << written;
    EXPECT_NEAR(std::stod(written.substr(reed + 15)), 40, 0.02) << written;
    EXPECT_NE(written.find("Row1=cccccccccc/2 384.35 Hz 1\n"), std::string::npos);
}

// --fit bore: the default instrument under the recommended model, its joints 4–7 widened by
// 0.4 mm, aimed at the original's F1 and F2 of its eleven fingerings, is written back playing
// every one within a cent, every diameter within 0.5 mm of the widened one's, and the report
// names the joints it moved.
TEST(Cli, TheBoreFitRecoversBothRegisters)
{
    fs::create_directories(scratch);
    const std::string model = "[Model]\nLosses=1\nToneHoles=LefebvreScavone2012\nEnd=Unflanged\n";
    const fs::path original = scratch / "bore-original.ini";
    std::ofstream(original) << slurp(root + "/Ovrin.ini") << model;
    std::istringstream own(run("--tuning " + original.string()).out);
    std::string line, rows;
    std::getline(own, line); // the readouts
    for (int n = 1; std::getline(own, line);) {
        std::istringstream fields(line);
        std::string fingering, f1, f2;
        fields >> fingering >> f1 >> f2;
        rows += "Row" + std::to_string(n++) + "=" + fingering + " " + f1 + " Hz 1\n";
        rows += "Row" + std::to_string(n++) + "=" + fingering + "/2 " + f2 + " Hz 1\n";
    }
    std::string widened = slurp(root + "/Ovrin.ini");
    const std::string bore = "D= 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0";
    ASSERT_NE(widened.find(bore), std::string::npos);
    widened.replace(
        widened.find(bore), bore.size(), "D= 16.0 16.0 16.0 16.4 16.4 16.4 16.4 16.0 16.0 16.0");
    const fs::path file = scratch / "bore-widened.ini", saved = scratch / "bore-fitted.ini";
    std::ofstream(file) << widened << model << "[Tuning]\n" << rows;
    fs::remove(saved);
    const CliRun fitted = run("--fit bore --save " + saved.string() + " " + file.string());
    EXPECT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_NE(fitted.err.find("; the bore: D["), std::string::npos) << fitted.err;
    std::istringstream after(run("--tuning " + saved.string()).out);
    std::getline(after, line);
    int checked = 0;
    for (; std::getline(after, line); ++checked) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        ASSERT_GE(fields.size(), 6u) << line;
        EXPECT_LE(std::fabs(std::stod(fields[5])), 1.0) << line;
    }
    EXPECT_EQ(checked, 22);
    const std::string written = slurp(saved);
    const std::size_t at = written.find("\nD= ");
    ASSERT_NE(at, std::string::npos);
    std::istringstream diameters(written.substr(at + 4, written.find('\n', at + 1) - at - 4));
    const double was[] = { 16, 16, 16, 16.4, 16.4, 16.4, 16.4, 16, 16, 16 };
    std::size_t j = 0;
    for (double d; diameters >> d && j < std::size(was); ++j)
        EXPECT_LE(std::fabs(d - was[j]), 0.5 + 1e-9) << "D[" << j + 1 << "] " << d;
    EXPECT_EQ(j, std::size(was));
}

// --fit changes the instrument before it is printed or saved; a file without targets, or a
// group that is none, is refused.
TEST(Cli, FitBeforeEverythingElse)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "calibrate.txt";
    std::ofstream(file) << "[Segment -1]\nL=25.0\n[Segment 0]\nD=16.0\nL=20.0\n[Segments]\n"
                           "dr= 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0 8.0\n"
                           "t= 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0\n"
                           "D= 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0\n"
                           "L= 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0\nDo=16.0\n"
                           "[Tuning]\nRow1=cccccccccc 128.12 Hz 1\nRow2=oooooooooo 952.33 Hz 1\n";
    const fs::path saved = scratch / "calibrated.txt";
    fs::remove(saved);
    const CliRun r = run("--fit reed --save " + saved.string() + " " + file.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "A#5 +36   (952.33 Гц)\tD 6 +1   (1175.91 Гц)\tD#6 +38   (1273.17 Гц)\n");
    EXPECT_NE(r.err.find("fit: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("-> 0.0 cents"), std::string::npos) << r.err;
    EXPECT_NE(slurp(saved).find("[Segment -1]\nL=40.00\n"), std::string::npos) << slurp(saved);

    // A bound the targets lie beyond: the reed stops at it, and the summary says so.
    const CliRun bounded = run("--fit reed --fit-bounds 1,1,35,2 --tuning " + file.string());
    EXPECT_EQ(bounded.status, 0) << bounded.err;
    EXPECT_NE(bounded.err.find("still off"), std::string::npos) << bounded.err;
    for (const char *bad : { "--fit-bounds 1,1,35", "--fit-bounds 1,1,35,0.5",
             "--fit-bounds a,1,35,2", "--fit-bounds 1,1,35,2,3", "--fit-bounds 1,1,inf,2",
             "--fit-bounds 1,1,200,1e308", "--fit-bounds 0,1,200,2" }) {
        const CliRun refused = run(std::string("--fit reed ") + bad + " " + file.string());
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("--fit-bounds"), std::string::npos)
            << bad << ": " << refused.err;
    }
    // A start outside the bounds: refused before the search, the file left as it is.
    const fs::path outside = scratch / "outside.txt";
    std::string text = slurp(file);
    text.replace(text.find("L=25.0"), 6, "L=300");
    std::ofstream(outside) << text;
    const CliRun out = run("--fit reed --save " + outside.string() + " " + outside.string());
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.err.find("L[-1] is outside its bounds: 300 not in [0, 200]"), std::string::npos)
        << out.err;
    EXPECT_EQ(slurp(outside), text);

    // The file's [Fit]: a locked hole stays where it is and as wide as it is.
    const fs::path locked = scratch / "locked.txt";
    std::string lockedText = slurp(file);
    lockedText.replace(lockedText.find("L= 60.0 60.0"), 12, "L= 55.0 65.0");
    std::ofstream(locked) << lockedText << "[Fit]\nLocked=0\nMaxEvaluations=200\n";
    const fs::path lockedSaved = scratch / "locked-saved.txt";
    const CliRun held
        = run("--fit positions,diameters --save " + lockedSaved.string() + " " + locked.string());
    EXPECT_EQ(held.status, 0) << held.err;
    Instrument heldBack;
    LoadFromIni(heldBack, lockedSaved.string());
    EXPECT_EQ(heldBack.text(offsets::length(0)), "20.0"); // hole 0 at 20 mm, untouched
    EXPECT_EQ(heldBack.text(offsets::holeDiameter(0)), "8.0");
    EXPECT_NE(slurp(lockedSaved).find("[Fit]\nLocked=0\nMaxEvaluations=200\n"), std::string::npos);

    const CliRun untargeted = run("--fit reed " + root + "/Ovrin.ini");
    EXPECT_EQ(untargeted.status, 2);
    EXPECT_NE(untargeted.err.find("no [Tuning] section"), std::string::npos) << untargeted.err;
    EXPECT_EQ(untargeted.out, "");
    for (const char *bad : { "--fit", "--fit holes", "--fit reed,,length", "--fit \"\"" }) {
        const CliRun refused = run(std::string(bad) + " " + file.string());
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("--fit"), std::string::npos) << bad << ": " << refused.err;
    }
}

TEST(Cli, FaultIsReportedWithoutReadouts)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "faulty.txt";
    std::ofstream(file) << "[Segment 0]\nD=0\n";
    const CliRun r = run(file.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Floating point division by zero.\n");
}

TEST(Cli, BadArgumentsAndMissingFiles)
{
    struct Case
    {
        const char *arguments;
        const char *mentioned;
    };
    const Case cases[] = {
        { "", "no FILE" },
        { "--holes ooo Ovrin.ini", "--holes" },
        { "--holes oooooooooz Ovrin.ini", "--holes" },
        { "--frobnicate Ovrin.ini", "--frobnicate" },
        { "--png", "--png" },
        { "/no/such/instrument.txt", "/no/such/instrument.txt" },
    };
    for (const Case &c : cases) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.mentioned), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(run("--help").status, 0);
    EXPECT_NE(run("--help").out.find("--holes S"), std::string::npos);
}

TEST(Cli, WritesThePictureAndTheInstrument)
{
    fs::create_directories(scratch);
    const fs::path png = scratch / "plot.png";
    const fs::path saved = scratch / "saved.txt";
    fs::remove(saved);
    const CliRun r = run("--log --png " + png.string() + " --save " + saved.string() + " " + root
        + "/tests/data/windows.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = slurp(png);
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x03\xa1\0\0\0\xc8", 8)); // 929 x 200
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");

    Instrument loaded;
    LoadFromIni(loaded, root + "/tests/data/windows.ini");
    const fs::path expected = scratch / "expected.txt";
    fs::remove(expected);
    saveInstrument(loaded, expected.string());
    EXPECT_EQ(slurp(saved), slurp(expected));
}

// The workshop drawing: PDF or SVG by the extension, of the instrument as fitted; standard
// error stays the tool's own; a drawing that cannot be made or written is exit 2, no file.
TEST(Cli, WritesTheDrawing)
{
    fs::create_directories(scratch);
    const fs::path pdf = scratch / "drawing.pdf", svg = scratch / "drawing.SVG";
    const CliRun r = run("--drawing " + pdf.string() + " " + root + "/Ovrin.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(pdf).substr(0, 5), "%PDF-");
    const CliRun info = shell("pdfinfo " + pdf.string(), {});
    EXPECT_NE(info.out.find("Page size:       1842.52 x "), std::string::npos) << info.out;
    ASSERT_EQ(run("--drawing " + svg.string() + " " + root + "/Ovrin.ini").status, 0);
    EXPECT_NE(slurp(svg).find("viewBox=\"0 0 650 "), std::string::npos);

    // A fitted instrument is drawn as fitted: the holes move from where the file has them.
    const fs::path fitted = scratch / "fitted.svg";
    const fs::path ini = scratch / "scale.ini";
    std::ofstream(ini) << slurp(root + "/Ovrin.ini") << "[Tuning]\nRow1=ccccccccco A5 1\n";
    const CliRun fit = run("--fit positions --drawing " + fitted.string() + " " + ini.string());
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_NE(slurp(fitted), slurp(svg));

    const fs::path nowhere = scratch / "no" / "such" / "drawing.pdf";
    const CliRun failed = run("--drawing " + nowhere.string() + " " + root + "/Ovrin.ini");
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("drawing.pdf"), std::string::npos) << failed.err;
    EXPECT_FALSE(fs::exists(nowhere));

    const fs::path endless = scratch / "endless.ini";
    std::string text = slurp(root + "/Ovrin.ini");
    text.replace(text.find("L=20.0"), 6, "L=1e400");
    std::ofstream(endless) << text;
    fs::remove(pdf);
    const CliRun refused = run("--drawing " + pdf.string() + " " + endless.string());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Чертёж не построить"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(pdf));
}

} // namespace

namespace {

// --finish: the reed calibrated from the notes measured on a built instrument, the steps in a
// maker's order, and the finished instrument saved; no hole smaller or moved, the bottom not
// longer. --sensitivity gives a line per row and hole, then one per row for the bottom.
// The default instrument as built with 7.6 mm holes, its reed playing 3 mm longer: its file
// with the rows' targets and the notes measured on it (times `octaves` of 2), and `fit` in
// its [Fit] section.
std::string builtInstrumentFile(int octaves = 0, const std::string &fit = "Drills=0.1\n")
{
    const Instrument design; // the default instrument, every row on its target
    TuningTable table;
    table.rows = defaultRows(design);
    const std::vector<RowResult> targets = computeTable(design, table, recommendedOptions, 2);
    Instrument played = design; // built with 7.6 mm holes; its reed plays 3 mm longer
    for (int k = 0; k < offsets::holes; ++k)
        played.setText(offsets::holeDiameter(k), "7.6");
    played.setText(offsets::reedLength, "43");
    const std::vector<RowResult> heard = computeTable(played, table, recommendedOptions, 2);
    std::ostringstream file;
    file << "[Segment -1]\nL=40.0\n[Segment 0]\nD=16.0\nL=20.0\n[Segments]\n"
            "dr= 7.6 7.6 7.6 7.6 7.6 7.6 7.6 7.6 7.6 7.6\n"
            "t= 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0 2.0\n"
            "D= 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0 16.0\n"
            "L= 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0\nDo=16.0\n"
            "[Model]\nLosses=1\nToneHoles=LefebvreScavone2012\nEnd=Unflanged\n[Fit]\n"
         << fit << "[Tuning]\n";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        char row[128];
        std::snprintf(row, sizeof row, "Row%zu=%s %.6f 1 %.6f\n", i + 1,
            table.rows[i].fingering.c_str(), targets[i].F[0], heard[i].F[0] * std::exp2(octaves));
        file << row;
    }
    return file.str();
}

// A calibration keeps the maker's [Fit] ReedMax; one that cannot explain its notes (measured an
// octave high, or wanting a reed beyond the maker's bound) is no success: exit 2, nothing
// written.
TEST(Cli, CalibrationWithinItsBoundsAndItsNotes)
{
    fs::create_directories(scratch);
    const struct
    {
        const char *name;
        int octaves;
        std::string fit;
        int status;
        const char *out, *err;
    } cases[] = {
        { "within its bound", 0, "ReedMax=45\n", 0, "calibration: reed 40.0 -> 43.00", "" },
        { "on its bound", 0, "ReedMax=41\n", 2, "calibration: reed 40.0 -> 41.00",
            "ended on a bound of its range" },
        { "an octave high", 1, "", 2, "calibration: reed", "cannot explain the measured notes" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path built = scratch / "calibrated.ini", finished = scratch / "finished2.ini";
        std::ofstream(built) << builtInstrumentFile(c.octaves, c.fit);
        fs::remove(finished);
        const CliRun r = run("--finish --save " + finished.string() + " " + built.string());
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(fs::exists(finished), c.status == 0);
    }
}

TEST(Cli, FinishABuiltInstrument)
{
    fs::create_directories(scratch);
    const fs::path built = scratch / "built.ini", finished = scratch / "finished.ini";
    std::ofstream(built) << builtInstrumentFile();
    fs::remove(finished);
    const CliRun r = run("--finish --save " + finished.string() + " " + built.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("calibration: reed 40.0 -> 43.0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1. "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": drill 7.60 -> "), std::string::npos) << r.out;

    InstrumentState saved;
    load(saved, finished.string(), true);
    EXPECT_EQ(saved.text(offsets::reedLength), "43.00");
    for (int k = 0; k < offsets::holes; ++k) {
        const double d = parseNumber(saved.text(offsets::holeDiameter(k)));
        EXPECT_GE(d, 7.6) << k;
        EXPECT_NEAR(std::remainder(d, 0.1), 0, 1e-9) << "a drill: " << d;
    }
    for (int j = 0; j < offsets::segments - 1; ++j)
        EXPECT_EQ(parseNumber(saved.text(offsets::length(j))), j == 0 ? 20 : 60) << j;
    EXPECT_LE(parseNumber(saved.text(offsets::length(10))), 60);

    // The second round. The notes measured on the unfinished instrument are kept as the record
    // of round 1, and no calibration of the finished bore takes them.
    const std::string finishedText = slurp(finished);
    EXPECT_NE(finishedText.find("[Rounds]\nCurrent=2\nRow1=1\n"), std::string::npos)
        << finishedText;
    const CliRun stale = run("--finish " + finished.string());
    EXPECT_EQ(stale.status, 2);
    EXPECT_NE(stale.err.find("the measured notes are of round 1, before the last finishing "
                             "steps: measure the finished instrument (round 2)"),
        std::string::npos)
        << stale.err;
    // Measured again, the finished instrument playing as its model does with the reed of round
    // 1: the calibration keeps that reed and explains every note.
    InstrumentState second;
    load(second, finished.string());
    const std::vector<RowResult> played = computeTable(second, second.table(), second.options, 2);
    for (std::size_t i = 0; i < second.tuning.rows.size(); ++i) {
        second.tuning.rows[i].measured = formatFixed2(played[i].F[0]);
        second.tuning.rows[i].measuredRound = 2;
    }
    const fs::path remeasured = scratch / "remeasured.ini";
    save(second, remeasured.string());
    EXPECT_EQ(slurp(remeasured).find("Row1=1"), std::string::npos);
    const CliRun again = run("--finish " + remeasured.string());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("calibration: reed 43.00 -> 43.00 mm; 11 measured rows, RMS 0.0"),
        std::string::npos)
        << again.out;

    const CliRun sensitivity = run("--sensitivity " + built.string());
    ASSERT_EQ(sensitivity.status, 0) << sensitivity.err;
    std::istringstream lines(sensitivity.out);
    std::string line;
    std::getline(lines, line); // the readouts
    int holeLines = 0, endLines = 0;
    while (std::getline(lines, line)) {
        const std::size_t tabs = std::count(line.begin(), line.end(), '\t');
        if (line.find("\tend\t") != std::string::npos) {
            EXPECT_EQ(tabs, 2u) << line;
            ++endLines;
        } else {
            EXPECT_EQ(tabs, 4u) << line;
            EXPECT_EQ(endLines, 0) << "the bottom's lines come last";
            ++holeLines;
        }
    }
    EXPECT_EQ(holeLines, 11 * 10);
    EXPECT_EQ(endLines, 11);

    const CliRun unmeasured = run("--finish " + root + "/Ovrin.ini");
    EXPECT_EQ(unmeasured.status, 2);
    EXPECT_NE(unmeasured.err.find("no [Tuning] section"), std::string::npos) << unmeasured.err;
}

} // namespace

namespace {

// --player plays the note of --holes: one line after the readouts with the played frequency
// and the threshold; --wav writes it; a file's [Player] plays too; --tuning adds both to each
// row; a player that is none is refused.
TEST(Cli, ThePlayersNote)
{
    fs::create_directories(scratch);
    const fs::path wav = scratch / "note.wav";
    fs::remove(wav);
    const CliRun r = run(
        "--player 0.45,0.3 --holes ccccccccco --wav " + wav.string() + " " + root + "/Ovrin.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string readouts, played;
    std::getline(lines, readouts);
    std::getline(lines, played);
    EXPECT_NE(readouts.find("(137.30 Гц)"), std::string::npos) << readouts;
    ASSERT_EQ(played.substr(0, 7), "played\t") << played;
    const double hz = std::stod(played.substr(7));
    EXPECT_NEAR(1200 * std::log2(hz / 137.30), 0, 20) << played; // a little below F1
    EXPECT_NE(played.find("\tthreshold\t0.3333"), std::string::npos) << played; // no losses
    const std::string bytes = slurp(wav);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.size(), 44u + 2u * 44100u); // one second

    const fs::path file = scratch / "player.ini";
    std::ofstream(file) << "[Segment 0]\nL=20.0\n[Player]\nGamma=0.5\nZeta=0.3\n[Tuning]\n"
                           "Row1=cccccccccc - 1\nRow2=oooooooooo - 1\n";
    const CliRun tuned = run("--tuning " + file.string());
    ASSERT_EQ(tuned.status, 0) << tuned.err;
    std::istringstream rows(tuned.out);
    std::string line;
    std::getline(rows, line); // the readouts
    std::getline(rows, line);
    EXPECT_EQ(line.substr(0, 7), "played\t") << line;
    int rowsWithNotes = 0;
    while (std::getline(rows, line)) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8) << line;
        ++rowsWithNotes;
    }
    EXPECT_EQ(rowsWithNotes, 2);

    for (const char *bad :
        { "--player 0.5", "--player 3,0.3", "--player 0.5,x", "--player 0.5,0.3,20000,1" }) {
        const CliRun refused = run(std::string(bad) + " " + root + "/Ovrin.ini");
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("--player"), std::string::npos) << bad << ": " << refused.err;
    }
}

} // namespace

// What a file's [Player] holds survives --save, with and without --finish; a value that is not
// valid is reported, its default used, and its text kept for the next save.
TEST(Cli, KeepsAndReportsThePlayer)
{
    fs::create_directories(scratch);
    const fs::path file = scratch / "player-kept.ini";
    std::ofstream(file) << slurp(root + "/Ovrin.ini")
                        << "[Player]\nGamma=0.6\nZeta=5\nReedHz=900\n[Tuning]\n"
                           "Row1=cccccccccc 130 1 127\nRow2=ccccccccco 139 1 136\n";
    struct Case
    {
        const char *options;
    };
    for (const Case &c : { Case { "" }, Case { "--finish" } }) {
        SCOPED_TRACE(c.options);
        const fs::path saved = scratch / "player-saved.ini";
        fs::remove(saved);
        const CliRun r
            = run(std::string(c.options) + " --save " + saved.string() + " " + file.string());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("[Player] Zeta: \"5\" is not valid (the default 0.3 is used)"),
            std::string::npos)
            << r.err;
        const std::string text = slurp(saved);
        EXPECT_NE(text.find("[Player]\n"), std::string::npos) << text;
        for (const char *key : { "Gamma=0.6\n", "Zeta=5\n", "ReedHz=900\n", "ReedDamping=0.6\n" })
            EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
        // The saved file plays as the original does: its player is read back.
        const CliRun again = run(saved.string());
        EXPECT_NE(again.out.find("played\t"), std::string::npos) << again.out;
    }
}

// Outputs go where they belong: into a FIFO that a reader holds open, as a shell's redirection
// would, leaving it a FIFO.
TEST(Cli, WritesIntoAFifo)
{
    fs::create_directories(scratch);
    const fs::path fifo = scratch / "plot-pipe", copy = scratch / "plot-copy.png";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CliRun r = shell("cat " + fifo.string() + " >" + copy.string() + " & " + OVRIN_CLI
            + " --png " + fifo.string() + " " + root + "/Ovrin.ini 2>" + (scratch / "err").string()
            + "; status=$?; wait; exit $status",
        scratch / "err");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(slurp(copy).substr(0, 8), "\x89PNG\r\n\x1a\n");
    fs::remove(fifo);
}

// Silence is silent: a note with no breath, or below its threshold, is written as quiet as it
// is, with no click; a bore with no resonance has no note and no threshold ("-"), and --wav
// refuses it.
TEST(Cli, SilenceAndNoResonance)
{
    fs::create_directories(scratch);
    const fs::path wav = scratch / "quiet.wav";
    const auto samples = [&] {
        const std::string bytes = slurp(wav);
        std::vector<int> values;
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
            values.push_back(std::int16_t(
                std::uint16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8)));
        return values;
    };
    struct Case
    {
        const char *player;
        int loudest; // of the samples, out of 32767
    };
    for (const Case &c : { Case { "0,0.3", 0 }, Case { "0.2,0.3", 2000 } }) {
        SCOPED_TRACE(c.player);
        fs::remove(wav);
        const CliRun r = run(std::string("--holes ccccccccco --player ") + c.player + " --wav "
            + wav.string() + " " + root + "/Ovrin.ini");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("played\t0.00\t"), std::string::npos) << r.out;
        const std::vector<int> v = samples();
        ASSERT_EQ(v.size(), std::size_t(sampleRate));
        int loudest = 0, step = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            loudest = std::max(loudest, std::abs(v[i]));
            if (i > 0)
                step = std::max(step, std::abs(v[i] - v[i - 1]));
        }
        EXPECT_LE(loudest, c.loudest);
        EXPECT_LE(step, 50); // no click
    }

    const fs::path pipe = scratch / "pipe5.ini";
    std::ofstream(pipe) << "[Segment 0]\nD=5\nL=5\n[Segments]\nD= 5 5 5 5 5 5 5 5 5 5\n"
                           "L= 1 1 1 1 1 1 1 1 1 1\ndr= 1 1 1 1 1 1 1 1 1 1\nDo=5\n";
    fs::remove(wav);
    const CliRun none = run("--player 0.45,0.3 --wav " + wav.string() + " " + pipe.string());
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.out.find("played\t-\tthreshold\t-\n"), std::string::npos) << none.out;
    EXPECT_NE(none.err.find("no resonance below 7040 Hz"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(wav));
}

// --sensitivity says which rows have no figures, and gives no figure for a bottom with no
// millimetre to take off.
TEST(Cli, SensitivityNamesWhatItCannotCompute)
{
    fs::create_directories(scratch);
    const fs::path shortBottom = scratch / "short-bottom.ini", noNote = scratch / "no-note.ini";
    std::string instrument = slurp(root + "/Ovrin.ini");
    instrument.replace(instrument.find("L= 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0"), 51,
        "L= 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 60.0 0.5");
    std::ofstream(shortBottom) << instrument;
    const CliRun bottom = run("--sensitivity " + shortBottom.string());
    ASSERT_EQ(bottom.status, 0) << bottom.err;
    EXPECT_NE(bottom.out.find("\nccccccccco\tend\t-\n"), std::string::npos) << bottom.out;

    std::ofstream(noNote) << "[Segment 0]\nD=5\nL=1\n[Segments]\nD= 5 5 5 5 5 5 5 5 5 5\n"
                             "L= 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2\nDo=5\n"
                             "[Tuning]\nRow1=cccccccccc - 1\n";
    const CliRun none = run("--sensitivity " + noNote.string());
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.err.find("row 1 (cccccccccc) has no F1"), std::string::npos) << none.err;
}

// An instrument file with its default rows, each measured as the model plays it and aimed
// `cents` above that.
std::string playedAsModelled(const std::string &instrument, double cents)
{
    const fs::path plain = scratch / "as-modelled.ini";
    std::ofstream(plain) << instrument;
    std::istringstream rows(run("--tuning " + plain.string()).out);
    std::string file = instrument + "[Tuning]\n", line;
    std::getline(rows, line); // the readouts
    for (int n = 1; std::getline(rows, line); ++n) {
        std::istringstream fields(line);
        std::string fingering;
        double f1 = 0;
        fields >> fingering >> f1;
        file += "Row" + std::to_string(n) + "=" + fingering + " "
            + std::to_string(f1 * std::exp2(cents / 1200)) + " 1 " + std::to_string(f1) + "\n";
    }
    return file;
}

// Finishing a built instrument as it is: a hole already larger than every drill it may take is
// kept and named while the rest are finished; a bottom shorter than the bore is wide is no
// bound the maker cannot meet.
TEST(Cli, FinishingKeepsWhatItCannotChange)
{
    fs::create_directories(scratch);
    std::string oversized = builtInstrumentFile(0, "Drills=3 4 5 6 7\n");
    oversized.replace(oversized.find("dr= 7.6 7.6"), 11, "dr= 7.6 7.0");
    // A 14 mm bore whose last hole is 12 mm from its open end, its notes measured as the model
    // plays them and each target a little above.
    const std::string bore = "[Segment -1]\nL=40.0\n[Segment 0]\nD=14.0\nL=20.0\n[Segments]\n"
                             "dr= 8 8 8 8 8 8 8 8 8 8\nt= 2 2 2 2 2 2 2 2 2 2\n"
                             "D= 14 14 14 14 14 14 14 14 14 14\n"
                             "L= 60 60 60 60 60 60 60 60 60 12\nDo=14\n"
                             "[Model]\nLosses=1\nToneHoles=LefebvreScavone2012\nEnd=Unflanged\n";
    const std::string shortBottom = playedAsModelled(bore, 5.2);
    const struct
    {
        const char *name;
        std::string file;
        const char *out;
    } cases[] = {
        { "a hole larger than every drill", oversized,
            "hole 1 (10th from the bottom, 20.0 mm from the top): kept at 7.60 mm: no drill "
            "within its bounds\n" },
        { "a bottom shorter than the bore is wide", shortBottom, "calibration: reed" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path built = scratch / "to-finish.ini";
        std::ofstream(built) << c.file;
        const CliRun r = run("--finish " + built.string());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find("not in ["), std::string::npos) << r.err;
    }
}

// Finishing proposes no step that moves no row by half a cent: the default instrument, built as
// drawn, plays its notes 0.4 cents below their targets, and nothing is worth doing to it.
TEST(Cli, FinishingStepsMoveARow)
{
    fs::create_directories(scratch);
    const std::string design = slurp(root + "/Ovrin.ini")
        + "[Model]\nLosses=1\nToneHoles=LefebvreScavone2012\nEnd=Unflanged\n";
    const fs::path built = scratch / "flat.ini";
    std::ofstream(built) << playedAsModelled(design, 0.4);
    std::string line;
    const CliRun r = run("--finish " + built.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nnothing to do\n"), std::string::npos) << r.out;
    std::istringstream out(r.out);
    while (std::getline(out, line)) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue; // the calibration, "nothing to do", the rows out of reach
        double largest = 0;
        for (std::size_t at = line.find(" +"); at != std::string::npos;
             at = line.find(" +", at + 1))
            largest = std::max(largest, std::fabs(std::stod(line.substr(at + 1))));
        for (std::size_t at = line.find(" -"); at != std::string::npos;
             at = line.find(" -", at + 1))
            if (std::isdigit(static_cast<unsigned char>(line[at + 2])))
                largest = std::max(largest, std::fabs(std::stod(line.substr(at + 1))));
        EXPECT_GE(largest, 0.5) << line;
    }
}

// A person reads a hole as a maker counts it: 1..n from the top, the holes that exist. The
// folk clarinet's six holes are the model's 4..9: --sensitivity gives the maker's number first
// and the model's index last, --finish names each step's hole with where it is on the body.
TEST(Cli, HolesAreNumberedAsAMakerCountsThem)
{
    fs::create_directories(scratch);
    const std::string clarinet = slurp(root + "/examples/folk-clarinet-d.ini");

    const CliRun sensitivity = run("--sensitivity " + root + "/examples/folk-clarinet-d.ini");
    ASSERT_EQ(sensitivity.status, 0) << sensitivity.err;
    std::istringstream lines(sensitivity.out);
    std::string line;
    std::getline(lines, line); // the readouts
    int holeLines = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string fingering, number, perDiameter, perPosition, index;
        fields >> fingering >> number >> perDiameter >> perPosition >> index;
        if (number == "end")
            continue;
        EXPECT_EQ(std::stoi(number) + 3, std::stoi(index)) << line;
        EXPECT_GE(std::stoi(number), 1) << line;
        EXPECT_LE(std::stoi(number), 6) << line;
        ++holeLines;
    }
    EXPECT_EQ(holeLines, 7 * 6);

    // Built as drawn, each note measured 12 cents below its target.
    const std::size_t tuning = clarinet.find("[Tuning]"), fit = clarinet.find("[Fit]");
    ASSERT_NE(tuning, std::string::npos);
    ASSERT_NE(fit, std::string::npos);
    std::istringstream rows(run("--tuning " + root + "/examples/folk-clarinet-d.ini").out);
    std::string measured = "[Tuning]\n";
    std::getline(rows, line);
    for (int n = 1; std::getline(rows, line); ++n) {
        std::istringstream fields(line);
        std::string fingering;
        double f1 = 0;
        fields >> fingering >> f1;
        measured += "Row" + std::to_string(n) + "=" + fingering + " "
            + std::to_string(f1 * std::exp2(12.0 / 1200)) + " 1 " + std::to_string(f1) + "\n";
    }
    const fs::path built = scratch / "clarinet-built.ini";
    std::ofstream(built) << clarinet.substr(0, tuning) + measured + clarinet.substr(fit);
    const CliRun finish = run("--finish " + built.string());
    ASSERT_EQ(finish.status, 0) << finish.err;
    const std::regex step(
        R"(hole (\d+) \((\d+)(st|nd|rd|th) from the bottom, ([\d.]+) mm from the top\): drill)");
    int steps = 0;
    for (std::sregex_iterator it(finish.out.begin(), finish.out.end(), step), end; it != end;
         ++it, ++steps) {
        const int number = std::stoi((*it)[1]), fromBottom = std::stoi((*it)[2]);
        EXPECT_GE(number, 1) << it->str();
        EXPECT_LE(number, 6) << it->str();
        EXPECT_EQ(number + fromBottom, 7) << it->str();
    }
    EXPECT_GT(steps, 0) << finish.out;
    // The lowest hole sits 47.49 mm above the open end of the 272.55 mm body.
    EXPECT_NE(
        finish.out.find("hole 6 (1st from the bottom, 225.1 mm from the top)"), std::string::npos)
        << finish.out;
}

namespace {

// The default instrument with its rows' targets a few cents off its notes, the first (every
// hole closed, which no hole moves) on its target.
std::string defaultWithTargets(const std::vector<double> &cents)
{
    const Instrument design;
    TuningTable table;
    table.rows = defaultRows(design);
    const std::vector<RowResult> notes = computeTable(design, table, recommendedOptions, 2);
    std::string file = slurp(root + "/Ovrin.ini") + "[Model]\nLosses=1\n"
        + "ToneHoles=LefebvreScavone2012\nEnd=Unflanged\n[Tuning]\n";
    for (std::size_t i = 0; i < cents.size(); ++i) {
        char row[128];
        std::snprintf(row, sizeof row, "Row%zu=%s %.4f 1\n", i + 1, table.rows[i].fingering.c_str(),
            notes[i].F[0] * std::exp2(cents[i] / 1200));
        file += row;
    }
    return file;
}

struct Quality
{
    double worst = 0, rms = 0;
};

// The deviations of a file's rows from their targets as the file is written, cents.
Quality writtenQuality(const fs::path &file)
{
    InstrumentState state;
    load(state, file.string());
    const TuningTable table = state.table();
    const std::vector<RowResult> rows = computeTable(state, table, state.options, 2);
    Quality q;
    double squares = 0;
    int n = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].deviation) {
            const double cents = *rows[i].deviation;
            q.worst = std::max(q.worst, std::fabs(cents));
            squares += cents * cents;
            ++n;
        }
    q.rms = std::sqrt(squares / n);
    return q;
}

} // namespace

// Every figure a fit reports is the written design's: its worst and RMS are those of the file
// it saved, and "every row on its target" is said only where the written rows are (RMS within
// 0.05 cents). With drills, the fit writes drilled diameters even from a start on its targets.
TEST(Cli, TheFitReportsTheDesignItWrites)
{
    fs::create_directories(scratch);
    const std::vector<std::vector<double>> targets = {
        { 0, 7.1, -4.3, 9.2, -8.4, 3.7, -6.2, 8.8, -2.9, 5.5, -7.7 },
        { 0, -9.5, 6.1, -3.3, 8.1, -5.9, 2.4, -8.6, 9.9, -1.2, 4.6 },
        { 0, 3.3, 3.3, -6.6, -6.6, 9.0, 9.0, -2.2, -2.2, 7.5, -4.0 },
    };
    const std::regex summary(R"(-> ([\d.]+) cents, RMS [\d.]+ -> ([\d.]+) cents)");
    for (std::size_t t = 0; t < targets.size(); ++t) {
        SCOPED_TRACE("targets " + std::to_string(t));
        const fs::path start = scratch / "targets.ini", fitted = scratch / "fitted.ini";
        std::ofstream(start) << defaultWithTargets(targets[t]);
        const CliRun r
            = run("--fit positions,diameters --save " + fitted.string() + " " + start.string());
        ASSERT_EQ(r.status, 0) << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, summary)) << r.err;
        const Quality written = writtenQuality(fitted);
        EXPECT_EQ(m[1].str(), formatFixed1(written.worst)) << r.err;
        EXPECT_EQ(m[2].str(), formatFixed1(written.rms)) << r.err;
        if (r.err.find("every row on its target") != std::string::npos) {
            EXPECT_LE(written.rms, 0.05) << r.err;
        }

        // On its targets now; with drills of 0.5 mm, the fit writes drilled diameters.
        const fs::path drilled = scratch / "drilled.ini";
        std::ofstream(start) << slurp(fitted) << "[Fit]\nDrills=0.5\n";
        const CliRun d
            = run("--fit positions,diameters --save " + drilled.string() + " " + start.string());
        ASSERT_EQ(d.status, 0) << d.err;
        EXPECT_EQ(d.err.find("worse than the start"), std::string::npos) << d.err;
        EXPECT_NE(d.err.find("before the drills: worst"), std::string::npos) << d.err;
        Instrument back;
        LoadFromIni(back, drilled.string());
        for (int k = 0; k < offsets::holes; ++k) {
            const double diameter = parseNumber(back.text(offsets::holeDiameter(k)));
            EXPECT_DOUBLE_EQ(std::round(diameter * 2) / 2, diameter) << "hole " << k + 1;
        }
        ASSERT_TRUE(std::regex_search(d.err, m, summary)) << d.err;
        const Quality drilledQuality = writtenQuality(drilled);
        EXPECT_EQ(m[1].str(), formatFixed1(drilledQuality.worst)) << d.err;
        EXPECT_EQ(m[2].str(), formatFixed1(drilledQuality.rms)) << d.err;
    }
}

// Finishing never carries a row past its target: the folk clarinet measured 17 cents flat,
// finished with 0.5 mm drills. The drill nearest the optimum would take some notes sharp; the
// step offered stops them at their targets (or the hole is left, with why), and no note is
// called out of reach for being sharp when the start had it flat.
TEST(Cli, FinishingStopsAtTheTargets)
{
    fs::create_directories(scratch);
    const std::string clarinet = slurp(root + "/examples/folk-clarinet-d.ini");
    std::istringstream rows(run("--tuning " + root + "/examples/folk-clarinet-d.ini").out);
    std::string line, measured = "[Tuning]\n";
    std::getline(rows, line);
    for (int n = 1; std::getline(rows, line); ++n) {
        std::istringstream fields(line);
        std::string fingering;
        double f1 = 0;
        fields >> fingering >> f1;
        measured += "Row" + std::to_string(n) + "=" + fingering + " "
            + std::to_string(f1 * std::exp2(17.0 / 1200)) + " 1 " + std::to_string(f1) + "\n";
    }
    const std::size_t tuning = clarinet.find("[Tuning]"), fit = clarinet.find("[Fit]");
    const fs::path built = scratch / "clarinet-flat.ini", finished = scratch / "finished.ini";
    std::ofstream(built) << clarinet.substr(0, tuning) + measured + "[Fit]\nDrills=0.5\n"
            + clarinet.substr(fit + 6);
    const CliRun r = run("--finish --save " + finished.string() + " " + built.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("past"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("above its target"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(no step is offered that moves no row by 0.5 cents or more)"),
        std::string::npos)
        << r.out;
    InstrumentState state;
    load(state, finished.string());
    const std::vector<RowResult> results = computeTable(state, state.table(), state.options, 2);
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i].deviation);
        EXPECT_LE(*results[i].deviation, 1.0) << state.table().rows[i].fingering << "\n" << r.out;
    }
}

// The played frequency is the sound's: the folk clarinet's B4 with the default player plays
// two frequencies, 491.9 Hz and an inharmonic 2400 Hz (its WAV's spectrum, read apart); the
// line names its main frequency and says it is no periodic note. A periodic note keeps its
// figure to the hundredth.
TEST(Cli, ThePlayedFrequencyIsTheSounds)
{
    const std::string clarinet = root + "/examples/folk-clarinet-d.ini";
    const CliRun b4 = run("--holes xxxxcooooo --player 0.45,0.3 " + clarinet);
    ASSERT_EQ(b4.status, 0) << b4.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(b4.out, m,
        std::regex(R"(played\t([\d.]+)\tthreshold\t[\d.]+\tnot periodic: two frequencies\n)")))
        << b4.out;
    EXPECT_NEAR(1200 * std::log2(std::stod(m[1]) / 491.9), 0, 3) << b4.out;
    const CliRun d4 = run("--holes xxxxcccccc --player 0.45,0.3 " + clarinet);
    EXPECT_NE(d4.out.find("played\t294.11\tthreshold\t0.3665\n"), std::string::npos) << d4.out;
}
