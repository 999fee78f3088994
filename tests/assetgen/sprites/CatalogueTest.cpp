// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assetgen/sprites/SpriteReader.h"
#include "sprites/Instruments.h"

using namespace spritegen;

namespace {

// Checks the generator's catalogue by taking the job list from AllSprites and looking at the
// names, frame counts and pixels it yields. Build finds a job by exact file name through Job,
// encodes it and reads the bytes back, so the assertions see what a reader of the finished file
// would see. An unknown name records a failure and yields a job with no painter, which Build turns
// into a sprite with no frames.
const SpriteJob& Job(const std::vector<SpriteJob>& jobs, const std::string& file) {
    static const SpriteJob none{};
    for (const SpriteJob& j : jobs)
        if (j.file == file) return j;
    ADD_FAILURE() << "no job for " << file;
    return none;
}

ReadSprite Build(const std::vector<SpriteJob>& jobs, const std::string& file) {
    ReadSprite r;
    const SpriteJob& job = Job(jobs, file);
    // The placeholder from a failed lookup has no painter, so stop here; the failure is already
    // recorded.
    if (!job.paint) return r;
    EXPECT_EQ(ReadSpriteFile(BuildSprite(job), &r), "") << file;
    return r;
}

TEST(SpriteCatalogue, EveryFileTheLevelAndScreensLoad) {
    std::set<std::string> expected = {
        "cursor.spr", "gundow.spr", "gunup.spr", "ammoa.spr",   "g2d.spr",     "g2u.spr",
        "a3l.spr",    "a3r.spr",    "expla.spr", "explb.spr",   "firea.spr",   "shota.spr",
        "zag.spr",    "zbg.spr",    "zcg.spr",   "zdg.spr",     "zeg.spr",     "tg.spr",
        "wg.spr",     "shot.spr",   "anz.spr",   "counter.spr", "gunheat.spr", "gunfire2.spr",
        "TGE.SPR",    "TGF.SPR",    "TGS.SPR",   "WGE.SPR",     "WGF.SPR",     "WGS.SPR",
        "ZAGE.SPR",   "ZAGF.SPR",   "ZAGS.SPR",  "ZBGE.SPR",    "ZBGF.SPR",    "ZBGS.SPR",
        "ZCGE.SPR",   "ZCGF.SPR",   "ZCGS.SPR",  "ZDGE.SPR",    "ZDGF.SPR",    "ZDGS.SPR",
        "ZEGE.SPR",   "ZEGF.SPR",   "ZEGS.SPR",
    };
    std::set<std::string> made;
    // A set alone would swallow a file name listed twice, so the insert result is checked too.
    for (const SpriteJob& j : AllSprites())
        EXPECT_TRUE(made.insert(j.file).second) << j.file;
    EXPECT_EQ(made, expected);
}

TEST(SpriteCatalogue, FrameCountsTheLevelIndexes) {
    std::vector<SpriteJob> jobs = AllSprites();
    struct Case {
        const char* file;
        size_t frames;
    };
    // The gun counts pair up by aim index: 21 plus 20 frames cover machine gun indices 0 to 40,
    // and 20 plus 20 cover flak indices 0 to 39.
    for (Case c : {Case{"gunup.spr", 21},
                   {"gundow.spr", 20},
                   {"g2u.spr", 20},
                   {"g2d.spr", 20},
                   {"cursor.spr", 2},
                   {"anz.spr", 3},
                   {"gunheat.spr", 2}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Build(jobs, c.file).frames.size(), c.frames);
    }
}

TEST(SpriteCatalogue, DigitStripKeepsItsLayout) {
    ReadSprite r = Build(AllSprites(), "counter.spr");
    ASSERT_EQ(r.frames.size(), 1u);
    const ReadFrame& f = r.frames[0];
    // Cut by source rectangle, so the strip is painted where it is placed.
    EXPECT_EQ(f.ox, 0);
    EXPECT_EQ(f.oy, 0);
    // The digit cells must fit in the frame, because inked reads pixels with no bounds check.
    ASSERT_GE(f.width, kDigitStripX + 10 * kDigitWidth);
    ASSERT_GE(f.height, kGlyphTop + kGlyphHeight);
    // Counts the non-clear pixels of a column range over the glyph rows; index 0 is clear.
    auto inked = [&](int x0, int width) {
        int n = 0;
        for (int y = kGlyphTop; y < kGlyphTop + kGlyphHeight; ++y)
            for (int x = x0; x < x0 + width; ++x)
                n += f.pixels[static_cast<size_t>(y) * f.width + x] != 0;
        return n;
    };
    // Every glyph has ink inside its own cell, and none spills into the 5 pixels a
    // neighbour overlaps when the level packs digits 25 pixels apart.
    for (int slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE(slot);
        int x0 = kDigitStripX + slot * kDigitWidth;
        EXPECT_GT(inked(x0, kDigitWidth), 40);
        EXPECT_EQ(inked(x0, 5), 0);
        EXPECT_EQ(inked(x0 + kDigitWidth - 5, 5), 0);
    }
    EXPECT_GT(inked(kColonX, kColonWidth), 10);
    EXPECT_GT(inked(kPercentX, kPercentWidth), 40);
    // "1" is narrower than "0": the strip runs 1, 2, ..., 9, 0.
    EXPECT_LT(inked(kDigitStripX, kDigitWidth), inked(kDigitStripX + 9 * kDigitWidth, kDigitWidth));
}

TEST(SpriteCatalogue, CursorIsCentredOnItsHotSpot) {
    ReadSprite r = Build(AllSprites(), "cursor.spr");
    for (const ReadFrame& f : r.frames) {
        // Integer halving fixes the middle: a frame 33 wide needs ox -16, and one 32 wide needs
        // -15.
        EXPECT_EQ(f.ox + (f.width - 1) / 2, 0);
        EXPECT_EQ(f.oy + (f.height - 1) / 2, 0);
        // The hot spot is the frame's origin, found at column -ox and row -oy. In a 33 by 33 frame
        // with both offsets -16 that is pixel 16 * 33 + 16 = 544.
        EXPECT_NE(f.pixels[static_cast<size_t>(-f.oy) * f.width - f.ox], 0)
            << "a dot on the hot spot";
    }
}

}  // namespace
