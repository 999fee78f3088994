// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture and font the build wrote loads through the game's own loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/GfxFixtures.h"
#include "gfx/GraphicsSystem.h"
#include "platform/Files.h"
#include "support/ErrorLog.h"
#include "support/StockData.h"
#include "support/TempFolder.h"

namespace {

// Loads every .pcx file under the data folder's pic directory, and two fonts, through
// GraphicsSystem in two display modes. The list of names is built once; each mode then sets the
// folders, opens a fresh GraphicsSystem and goes through the whole list. The error log is compared
// at the end of each mode, so a file that loads but leaves a message still fails.
const std::string kData = StockDataFolder();

// Game names ("pic\us\start.pcx") of every picture under pic.
std::vector<std::string> StockPictures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kData + "/pic")) {
        if (entry.path().extension() != ".pcx") continue;
        std::string name = entry.path().lexically_relative(kData).string();
        std::replace(name.begin(), name.end(), '/', '\\');
        names.push_back(name);
    }
    // Directory iteration has no fixed order; sorting makes each run load the files in the same
    // sequence.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StockPicturesLoad, EveryPictureAndFontLoadsWithoutAMessage) {
    const std::vector<std::string> pictures = StockPictures();
    // Without a lower limit, an empty or half-filled folder would pass, because the loop below
    // would have little or nothing to check.
    ASSERT_GE(pictures.size(), 150u);
    TempFolder user;
    for (const fixture::Mode& mode : {fixture::AllModes()[1], fixture::AllModes()[3]}) {
        SCOPED_TRACE(fixture::Name(mode));
        plat::SetFolders(kData, user.path());
        GraphicsSystem graphics;
        ASSERT_TRUE(fixture::Open(graphics, mode));
        for (const std::string& name : pictures) {
            SCOPED_TRACE(name);
            IMG* img = graphics.LoadPicture(name.c_str());
            ASSERT_NE(img, nullptr);
            // Chosen by name alone: any path containing level0 must be 2400 by 768, all others 800
            // by 600.
            bool level = name.find("level0") != std::string::npos;
            EXPECT_EQ(img->width, level ? 2400 : 800);
            EXPECT_EQ(img->height, level ? 768 : 600);
            graphics.PoolFree(img);
        }
        for (const char* font : {"pic\\fontr.fnt", "pic\\sfont.fnt"}) {
            SCOPED_TRACE(font);
            Font* f = graphics.LoadFont(font);
            ASSERT_NE(f, nullptr);
            EXPECT_GT(graphics.TextWidth("Port Kestrel 1942", f), 0u);
            EXPECT_EQ(graphics.DrawText(10, 10, "Hoehe 0123456789", f, 0x00FFFFFF), plat::DD_OK);
            graphics.PoolFree(f);
        }
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
        graphics.ReleaseDisplay();
    }
}

}  // namespace
