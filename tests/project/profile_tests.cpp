#include "project/profile.h"

#include <gtest/gtest.h>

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

} // namespace
