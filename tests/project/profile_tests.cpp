#include "project/profile.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ovrin;

namespace {

TEST(Profile, ReadsLikeTheWindowsProfileFunctions)
{
    const Profile ini("\xEF\xBB\xBF; comment\r\n[Sec]\r\n key = value with blanks \r\nEmpty=\r\n"
                      ";k=commented\r\nnoequals\r\n[Sec]\r\nkey=second\r\n[Other]\r\nk=1=2\r\n");
    EXPECT_EQ(ini.read("Sec", "key", "d"), "value with blanks");
    EXPECT_EQ(ini.read("sec", "KEY", "d"), "value with blanks") << "names match in any case";
    EXPECT_EQ(ini.read("Sec", "Empty", "d"), "") << "present and empty is not missing";
    EXPECT_EQ(ini.read("Sec", ";k", "d"), "d");
    EXPECT_EQ(ini.read("Sec", "noequals", "d"), "d");
    EXPECT_EQ(ini.read("Other", "k", "d"), "1=2");
    EXPECT_EQ(ini.read("Missing", "k", "d"), "d");
    EXPECT_EQ(ini.read("Other", "key", "d"), "d");
    EXPECT_EQ(Profile("[S]\nv=" + std::string(300, 'a')).read("S", "v", ""), std::string(255, 'a'));
    EXPECT_EQ(Profile("").read("S", "v", "fallback"), "fallback");
}

TEST(Profile, WritesInPlaceAndKeepsEveryOtherLine)
{
    Profile ini("; top\n[A]\nx=1\n\n[B]\ny=2\n");
    ini.write("a", "X", "10"); // replaces, whatever the case
    ini.write("A", "z", "3"); // added after the section's last entry, before the blank line
    ini.write("C", "w", "4"); // new section at the end
    ini.write("B", "y", "two\nlines"); // a line break cannot enter the file
    EXPECT_EQ(ini.text(), "; top\n[A]\nX=10\nz=3\n\n[B]\ny=two lines\n[C]\nw=4\n");
}

TEST(Profile, KeepsTheLineEndStyleAndMark)
{
    Profile ini("\xEF\xBB\xBF[A]\r\nx=1");
    ini.write("A", "y", "2");
    EXPECT_EQ(ini.text(), "\xEF\xBB\xBF[A]\r\nx=1\r\ny=2");
    Profile fresh;
    fresh.write("S", "k", "v");
    EXPECT_EQ(fresh.text(), "[S]\nk=v\n");
}

// Windows writes profile files in UTF-16 when they begin with its byte-order mark; they read
// the same, and a write keeps them UTF-16.
TEST(Profile, ReadsAndWritesUtf16WithItsMark)
{
    auto utf16 = [](const std::string &ascii, bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char ch : ascii) {
            out += little ? ch : '\0';
            out += little ? '\0' : ch;
        }
        return out;
    };
    for (bool little : { true, false }) {
        SCOPED_TRACE(little ? "little endian" : "big endian");
        Profile ini(utf16("[Segment 0]\r\nD=16.5\r\n", little));
        EXPECT_EQ(ini.read("Segment 0", "D", "?"), "16.5");
        ini.write("Segment 0", "L", "20");
        EXPECT_EQ(ini.text(), utf16("[Segment 0]\r\nD=16.5\r\nL=20\r\n", little));
    }
    // Non-ASCII text survives the round trip.
    const Profile russian(std::string("\xFF\xFE[\0A\0]\0\n\0k\0=\0\x14\x04\n\0", 16));
    EXPECT_EQ(russian.read("A", "k", "?"), "\xD0\x94"); // Д
    EXPECT_EQ(Profile(russian.text()).read("A", "k", "?"), "\xD0\x94");

    // What is no UTF-16 reads as U+FFFD and stops nothing; a pair of surrogates is one
    // character beyond the first plane.
    struct Case
    {
        std::string units; // the value's bytes, little endian
        std::string value; // as read, UTF-8
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        { std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80" }, // U+1F600
        { std::string("\x3D\xD8\x31\x00", 4), replacement + "1" }, // a lone high surrogate
        { std::string("\x00\xDE\x31\x00", 4), replacement + "1" }, // a lone low surrogate
        { std::string("\x31\x00\x32", 3), "1" + replacement }, // an odd last byte
    };
    for (const Case &c : cases) {
        const Profile odd(std::string("\xFF\xFE[\0A\0]\0\n\0k\0=\0", 14) + c.units);
        EXPECT_EQ(odd.read("A", "k", "?"), c.value);
        EXPECT_EQ(Profile(odd.text()).read("A", "k", "?"), c.value) << "written back as read";
    }
}

// A line that ends in "\r\r\n" in a file of "\n" lines (found by the fuzzer): a key written
// into its section must read back from the written text.
TEST(Profile, StrayCarriageReturnsReadTheSameAfterWriting)
{
    Profile ini("[Top]\n[Segments\r\r\nx=1\r\r\n[seT");
    EXPECT_EQ(ini.read("Segments", "x", "?"), "1");
    ini.write("Segments", "L", " 1 2 3");
    const Profile again(ini.text());
    EXPECT_EQ(again.read("Segments", "L", "?"), "1 2 3");
    EXPECT_EQ(again.read("Segments", "x", "?"), "1");
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Only regular files of a sane size are read, and nothing blocks or eats memory: each of these
// is refused with its reason. A file that does not exist still reads as empty.
TEST(ProfileFile, RefusesWhatIsNoInstrumentFile)
{
    const fs::path dir = fs::temp_directory_path() / ("ovrin-hostile-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.ini");
    fs::create_symlink("/dev/zero", dir / "zero.ini");
    fs::create_symlink(dir / "loopB.ini", dir / "loopA.ini");
    fs::create_symlink(dir / "loopA.ini", dir / "loopB.ini");
    struct Case
    {
        const char *name;
        FileProblem problem;
        int systemError;
    };
    {
        std::FILE *f = std::fopen((dir / "huge.ini").c_str(), "w");
        std::fclose(f);
        fs::resize_file(dir / "huge.ini", maxFileSize + 1);
    }
    const Case cases[] = { { "fifo.ini", FileProblem::NotRegularFile, 0 },
        { "folder.ini", FileProblem::System, EISDIR },
        { "zero.ini", FileProblem::NotRegularFile, 0 }, { "loopA.ini", FileProblem::System, ELOOP },
        { "huge.ini", FileProblem::TooLarge, 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readProfileFile((dir / c.name).string());
            ADD_FAILURE() << "read";
        } catch (const FileError &e) {
            EXPECT_EQ(e.problem(), c.problem) << e.what();
            EXPECT_EQ(e.systemError(), c.systemError) << e.what();
            EXPECT_EQ(e.operation(), FileOperation::Read);
            EXPECT_EQ(e.path(), (dir / c.name).string());
        }
    }
    EXPECT_EQ(readProfileFile((dir / "missing.ini").string()).text(), "");
    fs::remove_all(dir);
}

// Saving replaces the file a link names and keeps the link; a name planted beside the target
// is never written through; two saves racing on one file both complete, whole.
TEST(ProfileFile, SavesThroughLinksAndNeverFollowsAPlantedName)
{
    const fs::path dir = fs::temp_directory_path() / ("ovrin-links-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "real.txt") << "old\n";
    fs::create_symlink("real.txt", dir / "link.txt");
    writeFileAtomically((dir / "link.txt").string(), "new\n");
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ovrin::testing::slurp(dir / "real.txt"), "new\n");

    std::ofstream(dir / "victim.txt") << "victim\n";
    fs::create_symlink("victim.txt", dir / ".target.txt.saving");
    writeFileAtomically((dir / "target.txt").string(), "content\n");
    EXPECT_EQ(ovrin::testing::slurp(dir / "victim.txt"), "victim\n");
    EXPECT_FALSE(fs::is_symlink(dir / "target.txt"));
    EXPECT_EQ(ovrin::testing::slurp(dir / "target.txt"), "content\n");

    const std::string a(100000, 'a'), b(100000, 'b');
    std::thread first([&] {
        for (int i = 0; i < 50; ++i)
            writeFileAtomically((dir / "race.txt").string(), a);
    });
    for (int i = 0; i < 50; ++i)
        writeFileAtomically((dir / "race.txt").string(), b);
    first.join();
    const std::string result = ovrin::testing::slurp(dir / "race.txt");
    EXPECT_TRUE(result == a || result == b);
    int leftovers = 0;
    for (const auto &entry : fs::directory_iterator(dir))
        leftovers += entry.path().string().ends_with(".saving") && !fs::is_symlink(entry.path());
    EXPECT_EQ(leftovers, 0);
    fs::remove_all(dir);
}

// An output is written where it belongs: a FIFO is written into, as a shell's redirection
// would, and stays a FIFO; a socket is refused and stays a socket; neither is ever replaced by
// a file.
TEST(ProfileFile, WritesIntoAFifoAndRefusesOtherSpecialFiles)
{
    const fs::path dir = fs::temp_directory_path() / ("ovrin-special-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ovrin::testing::slurp(fifo); });
    const std::string content(200000, 'x'); // more than a pipe holds at once
    writeFileAtomically(fifo.string(), content);
    reader.join();
    EXPECT_EQ(received, content);
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path socketPath = dir / "socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    try {
        writeFileAtomically(socketPath.string(), "content\n");
        ADD_FAILURE() << "a socket was written";
    } catch (const FileError &e) {
        EXPECT_EQ(e.problem(), FileProblem::NotRegularFile);
    }
    EXPECT_TRUE(fs::is_socket(socketPath));
    ::close(sock);
    fs::remove_all(dir);
}

// A full disk: the save fails with the system's reason, the old file stays whole and no
// temporary is left. Needs a small tmpfs of its own, which only the superuser may mount.
TEST(ProfileFile, FullDiskLeavesTheOldFileWhole)
{
    const fs::path dir = fs::temp_directory_path() / ("ovrin-full-" + std::to_string(getpid()));
    fs::create_directories(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    const std::string path = (dir / "instrument.txt").string();
    writeFileAtomically(path, "[Segment 0]\nL=20\n");
    try {
        writeFileAtomically(path, std::string(64 * 1024, 'x'));
        ADD_FAILURE() << "a save larger than the disk went through";
    } catch (const FileError &e) {
        EXPECT_EQ(e.systemError(), ENOSPC) << e.what();
        EXPECT_EQ(e.operation(), FileOperation::Write);
    }
    EXPECT_EQ(ovrin::testing::slurp(path), "[Segment 0]\nL=20\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator {}), 1);
    umount(dir.c_str());
    fs::remove_all(dir);
}

} // namespace
