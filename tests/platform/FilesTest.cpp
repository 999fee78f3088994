// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace {

// Maps game paths, with backslashes and letters in either case, onto real files on a
// case-sensitive file system, and checks that opening, deleting and attribute queries go through
// the same mapping. SetFolders names a data folder and a user folder: reads take the user's copy
// first and fall back to the data, while writes go to the user folder. Tests with a single
// TempFolder expect results under it without that call; those with two make the call before they
// resolve a path.
TEST(Files, ResolvesEachComponentCaseInsensitively) {
    TempFolder folder;
    folder.Write("pic/us/Start.PCX", "start");
    folder.Write("sfx/Gewonnen.wav", "won");
    const std::string& root = folder.path();
    struct Case {
        const char* name;
        std::string expected;
    };
    // A component with no match keeps the caller's spelling, and so does what follows it: in
    // pic\new\US\start.pcx, pic is found and new is not, so US stays in upper case although pic/us
    // exists.
    const Case cases[] = {
        {"pic\\us\\start.pcx", root + "/pic/us/Start.PCX"},
        {"PIC\\US\\START.PCX", root + "/pic/us/Start.PCX"},
        {"pic/us/start.pcx", root + "/pic/us/Start.PCX"},
        {"sfx\\gewonnen.wav", root + "/sfx/Gewonnen.wav"},
        {"sfx\\Gewonnen.wav", root + "/sfx/Gewonnen.wav"},
        {"sfx\\missing.wav", root + "/sfx/missing.wav"},  // keeps its spelling
        {"SFX\\new\\file", root + "/sfx/new/file"},
        {"pic\\new\\US\\start.pcx", root + "/pic/new/US/start.pcx"},
        {"pic\\..\\SFX\\gewonnen.wav", root + "/pic/../sfx/Gewonnen.wav"},
        {"", root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::ResolvePath(c.name, false), c.expected);
    }
    int fd = plat::Open("PIC\\us\\START.pcx", plat::kOpenRead);
    ASSERT_GE(fd, 0);
    char buffer[8];
    // Five is the length of "start"; the buffer holds eight, so Read must return the short count.
    EXPECT_EQ(plat::Read(fd, buffer, sizeof buffer), 5);
    EXPECT_EQ(plat::FileLength(fd), 5);
    EXPECT_EQ(plat::Seek(fd, 0, plat::kSeekEnd), 5);
    EXPECT_EQ(plat::Close(fd), 0);
}

TEST(Files, AnExactMatchWinsOverOtherSpellings) {
    TempFolder folder;
    folder.Write("sfx/gewonnen.wav", "lower");
    folder.Write("sfx/Gewonnen.wav", "upper");
    EXPECT_EQ(plat::ResolvePath("sfx\\gewonnen.wav", false), folder.File("sfx/gewonnen.wav"));
    EXPECT_EQ(plat::ResolvePath("sfx\\Gewonnen.wav", false), folder.File("sfx/Gewonnen.wav"));
    // Neither spelled exactly: the first in byte order ('G' before 'g').
    EXPECT_EQ(plat::ResolvePath("SFX\\GEWONNEN.WAV", false), folder.File("sfx/Gewonnen.wav"));
}

TEST(Files, WrittenFilesGoToTheUserFolder) {
    TempFolder data;
    TempFolder user;
    data.Write("pic/a.pcx", "data");
    data.Write("scores", "shipped");
    plat::SetFolders(data.path(), user.path());
    EXPECT_EQ(plat::ResolvePath("pic\\a.pcx", false), data.File("pic/a.pcx"));
    EXPECT_EQ(plat::ResolvePath("scores", false), data.File("scores"));
    // No user copy exists yet and a shipped one does; a path meant for writing still lands in the
    // user folder.
    EXPECT_EQ(plat::ResolvePath("scores", true), user.File("scores"));

    int fd = plat::Open("scores", plat::kOpenWrite | plat::kOpenCreate | plat::kOpenTruncate);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(plat::Write(fd, "mine", 4), 4);
    plat::Close(fd);
    // Once the player has a copy, it is the one read.
    EXPECT_EQ(plat::ResolvePath("scores", false), user.File("scores"));
    EXPECT_EQ(data.Read("scores"), "shipped");
    // The delete takes the user's copy, named here in another case, and leaves the shipped file to
    // be found again.
    EXPECT_TRUE(plat::DeleteFileA("SCORES"));
    EXPECT_FALSE(user.Exists("scores"));
    EXPECT_TRUE(data.Exists("scores"));
}

// Folders are listed once and the listing kept while the folder's times stay: files
// that others add to a folder or take from it, and the game's own, count at once.
TEST(Files, ChangedFoldersAreListedAgain) {
    TempFolder data;
    TempFolder user;
    data.Write("pic/a.pcx", "data");
    plat::SetFolders(data.path(), user.path());
    // A folder last changed long ago, as the user folder mostly is.
    auto age = [&] {
        // Access and modification times both go back to one fixed second, so a change followed by
        // age() cannot be seen from the folder's times.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, user.path().c_str(), old, 0), 0);
    };
    age();
    EXPECT_EQ(plat::ResolvePath("PIC\\A.PCX", false), data.File("pic/a.pcx"));
    user.Write("Pic/A.pcx", "player's");
    EXPECT_EQ(plat::ResolvePath("PIC\\A.PCX", false), user.File("Pic/A.pcx"));
    age();
    EXPECT_EQ(plat::ResolvePath("PIC\\A.PCX", false), user.File("Pic/A.pcx"));
    // Taking Pic out of the user folder moves that folder's modification time, so a kept listing
    // that still names Pic must be dropped.
    std::filesystem::remove_all(user.File("Pic"));
    EXPECT_EQ(plat::ResolvePath("PIC\\A.PCX", false), data.File("pic/a.pcx"));

    data.Write("Scores", "shipped");
    age();
    EXPECT_EQ(plat::ResolvePath("SCORES", false), data.File("Scores"));
    const int fd = plat::Open("scores", plat::kOpenWrite | plat::kOpenCreate);
    ASSERT_GE(fd, 0);
    plat::Close(fd);
    age();  // the game's own file counts even if the folder's times did not move
    EXPECT_EQ(plat::ResolvePath("SCORES", false), user.File("scores"));
    EXPECT_TRUE(plat::DeleteFileA("scores"));
    // The times now equal those of the earlier listing, so the deletion has to be known without
    // their help.
    age();
    EXPECT_EQ(plat::ResolvePath("SCORES", false), data.File("Scores"));
}

TEST(Files, AttributesAndFailures) {
    TempFolder folder;
    folder.Write("video/us/TDintro.avi", "x");
    EXPECT_EQ(plat::GetFileAttributesA("video\\us\\tdintro.AVI"), plat::FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(plat::GetFileAttributesA("video\\US"), plat::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(plat::GetFileAttributesA("video\\none.avi"), plat::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(plat::Open("none", plat::kOpenRead), -1);
    EXPECT_FALSE(plat::DeleteFileA("none"));
}

}  // namespace
