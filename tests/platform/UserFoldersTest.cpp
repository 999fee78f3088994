// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/TempFolder.h"

namespace {

// These tests cover finding the pictures folder, making folders, naming a screenshot and moving a
// file to a new place. The folder lookup gets its settings text and home folder as arguments, so
// the user's own settings play no part. The other tests work on real files inside a TempFolder.
// For moves they check both ends as well as the result, since a move that does not happen must
// leave the old file as it was.
TEST(PicturesFolder, FromUserDirsOrTheHomeFolder) {
    struct Case {
        const char* userDirs;
        const char* expected;
    };
    // $HOME stands for the second argument, a trailing slash is dropped and the last assignment
    // wins. A relative path, or the home folder itself, falls back to Pictures below the home
    // folder.
    const Case cases[] = {
        {"", "/home/p/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/pics/\"\n",
         "/srv/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/p/Pictures"},  // the home folder: none set
        {"XDG_PICTURES_DIR=\"relative/pics\"\n", "/home/p/Pictures"},
        {"  XDG_PICTURES_DIR=\"$HOME/Fotos\"\nXDG_PICTURES_DIR=\"$HOME/Later\"\n", "/home/p/Later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userDirs);
        EXPECT_EQ(plat::PicturesFolderFrom(c.userDirs, "/home/p"), c.expected);
    }
    // With no home folder there is nothing to build the fallback from, so the answer is empty.
    EXPECT_EQ(plat::PicturesFolderFrom("", ""), "");
}

TEST(MakeFolders, MakesEveryStepAndRefusesAFile) {
    TempFolder folder;
    EXPECT_TRUE(plat::MakeFolders(folder.File("a/b/c")));
    EXPECT_TRUE(plat::MakeFolders(folder.File("a/b/c")));  // already there
    folder.Write("file", "x");
    // A file in the way fails the call both as the last step and as one in the middle.
    EXPECT_FALSE(plat::MakeFolders(folder.File("file")));
    EXPECT_FALSE(plat::MakeFolders(folder.File("file/below")));
    EXPECT_FALSE(plat::MakeFolders(""));
}

TEST(NewScreenshotPath, NeverNamesAnExistingFile) {
    TempFolder folder;
    std::string first = plat::NewScreenshotPath(folder.path());
    ASSERT_EQ(first.rfind(folder.path() + "/taldrin-", 0), 0u);
    // The call only chose a name, so the test creates the file itself. Write takes names relative
    // to the folder, hence the cut.
    folder.Write(first.substr(folder.path().size() + 1), "png");
    std::string second = plat::NewScreenshotPath(folder.path());
    EXPECT_NE(second, first);
    struct stat st;
    EXPECT_NE(::stat(second.c_str(), &st), 0);
}

TEST(MoveFileOnce, MovesOnlyARegularFileToAFreeName) {
    TempFolder folder;
    // MoveFileOnce does not make the target's folder; AFailedMoveKeepsTheOriginal shows what
    // happens without it.
    plat::MakeFolders(folder.File("old"));
    plat::MakeFolders(folder.File("new"));
    const std::string from = folder.File("old/scores"), to = folder.File("new/scores");

    EXPECT_EQ(plat::MoveFileOnce(from, to), plat::MoveResult::NothingToMove);
    folder.Write("old/scores", "table");
    EXPECT_EQ(plat::MoveFileOnce(from, to), plat::MoveResult::Moved);
    EXPECT_EQ(folder.Read("new/scores"), "table");
    EXPECT_FALSE(folder.Exists("old/scores"));

    // A table already at the new place wins; the old one stays untouched.
    folder.Write("old/scores", "older");
    EXPECT_EQ(plat::MoveFileOnce(from, to), plat::MoveResult::NothingToMove);
    EXPECT_EQ(folder.Read("new/scores"), "table");
    EXPECT_EQ(folder.Read("old/scores"), "older");

    // A link at the old name is not the player's table.
    ASSERT_EQ(::unlink(from.c_str()), 0);
    // The link leads to a regular file, so a check that followed links would take it for something
    // to move.
    ASSERT_EQ(::symlink(to.c_str(), from.c_str()), 0);
    EXPECT_EQ(plat::MoveFileOnce(from, folder.File("new/other")), plat::MoveResult::NothingToMove);
    EXPECT_FALSE(folder.Exists("new/other"));
}

TEST(MoveFileOnce, AFailedMoveKeepsTheOriginal) {
    TempFolder folder;
    folder.Write("scores", "table");
    // Unlike a missing source or a taken target, a missing target folder is reported as a failure.
    EXPECT_EQ(plat::MoveFileOnce(folder.File("scores"), folder.File("missing/scores")),
              plat::MoveResult::Failed);
    EXPECT_EQ(folder.Read("scores"), "table");
}

// /dev/shm is another file system than the temporary folder on most machines: there
// the file is copied, flushed and only then removed.
TEST(MoveFileOnce, CopiesAcrossFileSystems) {
    TempFolder folder;
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char shm[] = "/dev/shm/taldrin-move-XXXXXX";
    if (!::mkdtemp(shm)) GTEST_SKIP() << "no /dev/shm";
    struct stat a, b;
    // Equal device numbers mean one file system, where the move would not have to copy and the
    // test would prove nothing.
    if (::stat(shm, &a) != 0 || ::stat(folder.path().c_str(), &b) != 0 || a.st_dev == b.st_dev) {
        ::rmdir(shm);
        GTEST_SKIP() << "/dev/shm is on the temporary folder's file system";
    }
    const std::string bytes(200000, 'x');
    folder.Write("scores", bytes);
    const std::string to = std::string(shm) + "/scores";
    EXPECT_EQ(plat::MoveFileOnce(folder.File("scores"), to), plat::MoveResult::Moved);
    EXPECT_FALSE(folder.Exists("scores"));
    struct stat moved;
    EXPECT_EQ(::stat(to.c_str(), &moved), 0);
    EXPECT_EQ(moved.st_size, static_cast<off_t>(bytes.size()));
    // The name with .tmp added must not be left beside the finished file.
    EXPECT_NE(::access((to + ".tmp").c_str(), F_OK), 0);
    ::unlink(to.c_str());
    ::rmdir(shm);
}

}  // namespace
