/*
 * Checks how the pictures folder is picked from the text of the user's folder settings, how
 * missing folders are made, and that a new screenshot gets an unused path.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/TempFolder.h"

namespace {

TEST(PicturesFolder, FromUserDirsOrTheHomeFolder) {
    struct Case {
        const char* userDirs;
        const char* expected;
    };
    // $HOME is replaced, a trailing slash is dropped and a later setting replaces an earlier one.
    // A relative path counts as not set.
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
    EXPECT_EQ(plat::PicturesFolderFrom("", ""), "");
}

TEST(MakeFolders, MakesEveryStepAndRefusesAFile) {
    TempFolder folder;
    EXPECT_TRUE(plat::MakeFolders(folder.File("a/b/c")));
    EXPECT_TRUE(plat::MakeFolders(folder.File("a/b/c")));  // already there
    folder.Write("file", "x");
    // A file at the end of the path or on the way to it is a failure, while an existing folder is
    // not.
    EXPECT_FALSE(plat::MakeFolders(folder.File("file")));
    EXPECT_FALSE(plat::MakeFolders(folder.File("file/below")));
    EXPECT_FALSE(plat::MakeFolders(""));
}

TEST(NewScreenshotPath, NeverNamesAnExistingFile) {
    TempFolder folder;
    std::string first = plat::NewScreenshotPath(folder.path());
    ASSERT_EQ(first.rfind(folder.path() + "/taldrin-", 0), 0u);
    folder.Write(first.substr(folder.path().size() + 1), "png");
    // The call only proposes a path: the test had to create the first file itself, and the second
    // must not exist yet.
    std::string second = plat::NewScreenshotPath(folder.path());
    EXPECT_NE(second, first);
    struct stat st;
    EXPECT_NE(::stat(second.c_str(), &st), 0);
}

}  // namespace
