// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "assetgen/sprites/SpriteReader.h"
#include "gfx/GraphicsSystem.h"
#include "platform/Files.h"
#include "sprites/Catalogue.h"
#include "support/ErrorLog.h"
#include "support/StockData.h"
#include "support/TempFolder.h"

using namespace spritegen;

namespace {

// The files the build wrote into its data folder.
std::vector<uint8_t> DataFile(const std::string& file) {
    // Binary mode keeps the bytes untranslated. A file that can't be opened gives an empty vector,
    // which ReadSpriteFile then reports as too short.
    std::ifstream in(StockDataFolder() + "/spr/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StockSprites : public ::testing::Test {
  protected:
    StockSprites() {
        plat::SetFolders(StockDataFolder(), user.path());
        plat::SetDisplayMasks(0xFF0000, 0x00FF00, 0x0000FF);
        // Only noted here, because a fatal ASSERT can't be used in a constructor; each test
        // asserts it first.
        opened = g.InitDisplay(800, 600, 32, reinterpret_cast<plat::HWND>(1), nullptr) == 1;
        plat::SetDisplayMasks(0, 0, 0);
        // Drops messages from the setup, so the check at the end of a test sees only its own.
        TakeErrors();
    }
    ~StockSprites() override {
        g.ReleaseDisplay();
        g.PoolFreeAll();
        TakeErrors();
    }
    // Declared before the graphics system, so the folder exists before it and is removed after it.
    TempFolder user;
    GraphicsSystem g;
    bool opened = false;
};

// Every sprite the level and the screens load, loaded the ways they load it (and the
// other ways), gives the frames the file holds and paints every one without a message.
TEST_F(StockSprites, EveryFileLoadsAndPaintsThroughTheEngine) {
    ASSERT_TRUE(opened);
    for (const SpriteJob& job : AllSprites()) {
        SCOPED_TRACE(job.file);
        ReadSprite file;
        ASSERT_EQ(ReadSpriteFile(DataFile(job.file), &file), "");
        for (int flags : {0, 1, 5}) {
            SCOPED_TRACE(flags);
            std::string name = "spr\\" + job.file;
            ASSERT_EQ(g.qx_LoadAnim(name.c_str(), 7, flags), 7);
            // Fatal, since the loop below indexes the file's frames by the engine's count.
            ASSERT_EQ(g.anims[7].frameCount, static_cast<int32_t>(file.frames.size()));
            for (int f = 0; f < g.anims[7].frameCount; ++f) {
                EXPECT_EQ(g.anims[7].frameInfos[f].width,
                          static_cast<uint32_t>(file.frames[f].width));
                EXPECT_EQ(g.anims[7].frameInfos[f].ox, file.frames[f].ox);
                EXPECT_EQ(g.qx_PaintAnim(7, static_cast<uint32_t>(f), 400, 300, 0), 1);
                EXPECT_EQ(g.qx_PaintAnim(7, static_cast<uint32_t>(f), 400, 300, 1), 1);
            }
            // The next round loads into slot 7 again with other flags.
            g.qx_FreeAnim(7);
        }
    }
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

// What the engine paints is what the file says, pixel for pixel, through the software
// blitter and through surfaces, straight and mirrored.
TEST_F(StockSprites, PaintedPixelsMatchTheFile) {
    ASSERT_TRUE(opened);
    struct Case {
        const char* file;
        int frame;
    };
    for (Case c : {Case{"cursor.spr", 1}, Case{"zag.spr", 30}, Case{"ZCGF.SPR", 20},
                   Case{"gunup.spr", 5}, Case{"anz.spr", 2}}) {
        ReadSprite file;
        ASSERT_EQ(ReadSpriteFile(DataFile(c.file), &file), "");
        const ReadFrame& f = file.frames[static_cast<size_t>(c.frame)];
        for (int flags : {0, 5}) {
            for (int mirrored : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << c.file << " flags " << flags << " mirrored " << mirrored);
                std::string name = std::string("spr\\") + c.file;
                ASSERT_EQ(g.qx_LoadAnim(name.c_str(), 3, flags), 3);
                plat::DDBLTFX fx;
                fx.dwFillColor = 0x123456;
                // A known background shows both where transparent pixels were painted and where
                // solid ones were missed.
                g.backBuffer->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx);
                const int x = 400, y = 300;
                ASSERT_EQ(g.qx_PaintAnim(3, static_cast<uint32_t>(c.frame), x, y, mirrored), 1);
                plat::DDSURFACEDESC2 d;
                ASSERT_EQ(g.backBuffer->Lock(nullptr, &d, 0, nullptr), plat::DD_OK);
                // Mirroring flips the frame about x and adds fx. With x 400, ox -10, width 30 and
                // fx 4, the straight frame starts at 390 and the mirrored one at 400 - 24 = 376.
                int left = mirrored ? x - (f.ox + f.width + f.fx) : x + f.ox;
                int wrong = 0;
                for (int row = 0; row < f.height; ++row)
                    for (int col = 0; col < f.width; ++col) {
                        int sx = left + col, sy = y + f.oy + row;
                        // Parts off the 800 by 600 screen are clipped, and reading them would
                        // leave the locked surface.
                        if (sx < 0 || sy < 0 || sx >= 800 || sy >= 600) continue;
                        // A mirrored row is read from its far end: screen column 0 takes the last
                        // file column.
                        uint8_t v = f.pixels[static_cast<size_t>(row) * f.width +
                                             (mirrored ? f.width - 1 - col : col)];
                        // lPitch is in bytes and may exceed 800 * 4, so rows are stepped by it and
                        // not by the width.
                        uint32_t got = *reinterpret_cast<const uint32_t*>(
                            static_cast<const uint8_t*>(d.lpSurface) + sy * d.lPitch + sx * 4);
                        // The palette's three bytes are packed with the first one lowest: 0x10,
                        // 0x20, 0x30 becomes 0x302010. Index 0 is transparent, so the fill colour
                        // must still be there.
                        uint32_t want =
                            v ? g.ColourToPixel(file.palette[3 * v] | file.palette[3 * v + 1] << 8 |
                                                file.palette[3 * v + 2] << 16)
                              : 0x123456u;
                        // Compares the 24 colour bits only and counts mismatches, so a bad frame
                        // gives one failure instead of thousands.
                        wrong += (got & 0xFFFFFF) != (want & 0xFFFFFF);
                    }
                // Nothing between Lock and here can return early, so the surface is unlocked even
                // when pixels differ.
                g.backBuffer->Unlock(nullptr);
                EXPECT_EQ(wrong, 0);
                g.qx_FreeAnim(3);
            }
        }
    }
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
