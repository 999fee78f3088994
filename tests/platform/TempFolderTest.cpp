// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// TMPDIR set (or unset) for a scope.
class TmpDir {
  public:
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned. Null removes the variable, while "" sets it to an empty string.
    explicit TmpDir(const char* value) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        if (value) {
            ::setenv("TMPDIR", value, 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    ~TmpDir() {
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

  private:
    // Empty if the variable was not set, which the destructor has to tell apart from an empty
    // value.
    std::optional<std::string> old_;
};

TEST(TempFolder, EachCallAFreshEmptyFolderOfItsOwn) {
    plat::ScopedTempFolder parent("taldrin-tempfolder");
    const std::string a = plat::MakeTempFolder("x", parent.path());
    const std::string b = plat::MakeTempFolder("x", parent.path());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), fs::path(parent.path()));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(fs::path(a).filename().string().rfind("x-", 0), 0u);
    EXPECT_TRUE(fs::is_empty(a));
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(fs::status(a).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(TempFolder, TmpDirOnlyWhereItIsAnAbsolutePath) {
    plat::ScopedTempFolder parent("taldrin-tempfolder");
    struct Case {
        const char* tmpdir;
        std::string expectedParent;
    } cases[] = {
        {parent.path().c_str(), parent.path()},
        {"relative/folder", "/tmp"},
        {"", "/tmp"},
        {nullptr, "/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        TmpDir tmpdir(c.tmpdir);
        // Declared after tmpdir, so it is made while the case's value is in force and removed
        // before the old one returns.
        plat::ScopedTempFolder folder("taldrin-tempfolder");
        EXPECT_EQ(fs::path(folder.path()).parent_path(), fs::path(c.expectedParent));
    }
}

TEST(TempFolder, NoFolderWhereItCannotBeMade) {
    plat::ScopedTempFolder parent("taldrin-tempfolder");
    const std::string missing = parent.File("missing");
    EXPECT_EQ(plat::MakeTempFolder("x", missing), "");
    // MakeTempFolder reports failure by an empty string, but ScopedTempFolder ends the process, so
    // this runs in a child whose exit code and error output are checked.
    EXPECT_EXIT(plat::ScopedTempFolder("x", missing), testing::ExitedWithCode(1),
                "cannot make a folder x-XXXXXX in " + missing);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(TempFolder, GoesWithAllItHolds) {
    std::string path;
    {
        plat::ScopedTempFolder folder("taldrin-tempfolder");
        path = folder.path();
        // The folders a and a/b are made on the way, so the removal has to deal with nested ones.
        folder.Write("a/b/c.bin", "bytes");
        EXPECT_EQ(folder.Read("a/b/c.bin"), "bytes");
        EXPECT_TRUE(folder.Exists("a/b"));
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
