// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/GunTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "res/FileAccess.h"
#include "sprites/Catalogue.h"
#include "sprites/Guns.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

using namespace spritegen;

namespace {

// The level's aim step: the index for a crosshair at world y.
int MachineGunAim(const GunTables& t, int worldY) {
    // The machine gun thresholds count from world y 168, so the crosshair is shifted first; above
    // that line v is negative. The flak thresholds are compared with world y directly.
    int v = worldY - 168, i = 0;
    // A value equal to a threshold already belongs to the next index: with thresholds 10 and 20, v
    // = 9 gives 0 and v = 10 gives 1. The limit of 40 is the last index and also ends the reads at
    // entry 39.
    while (i < 40 && v >= t.machineGunThresholds[static_cast<size_t>(i)])
        ++i;
    return i;
}

int FlakAim(const GunTables& t, int worldY) {
    int i = 0;
    // Flak has one index fewer, so the scan stops at 39.
    while (i < 39 && worldY >= t.flakThresholds[static_cast<size_t>(i)])
        ++i;
    return i;
}

TEST(GunTables, ContainersReadBackAndRepeatByteForByte) {
    TempFolder folder;
    ASSERT_TRUE(WriteGunTables(folder.path()));
    // Kept from the first write, so that anything in the container that varies between runs shows
    // up when the second write is compared.
    std::string first = folder.Read("dat/amo2pos.dat");
    GunTables t = MakeGunTables();
    FileAccess files;
    struct File {
        const char* name;
        const void* expected;
        int32_t size;
    };
    // The expected pointers refer to storage inside t, which must outlive this list. The flak
    // files are as large as the machine gun files, although flak aim ends one index earlier.
    const File list[] = {
        {"dat\\gun1pos.dat", t.machineGunThresholds.data(), 164},
        {"dat\\amo1pos.dat", t.machineGunShells.data(), 656},
        {"dat\\gun1fpos.dat", t.machineGunFlashes.data(), 656},
        {"dat\\gun2pos.dat", t.flakThresholds.data(), 164},
        {"dat\\amo2pos.dat", t.flakShells.data(), 656},
        {"dat\\gun2fpos.dat", t.flakFlashes.data(), 656},
    };
    for (const File& f : list) {
        SCOPED_TRACE(f.name);
        std::vector<uint8_t> buffer(static_cast<size_t>(f.size));
        // A failed read would leave the zeroed buffer to be compared, so the loop stops here
        // instead.
        ASSERT_EQ(files.ReadCryptFile(f.name, buffer.data(), f.size), 1);
        EXPECT_EQ(std::memcmp(buffer.data(), f.expected, static_cast<size_t>(f.size)), 0);
    }
    EXPECT_TRUE(TakeErrors().empty());
    ASSERT_TRUE(WriteGunTables(folder.path()));
    EXPECT_EQ(folder.Read("dat/amo2pos.dat"), first);
}

TEST(GunTables, APlayersFilesBesideTheDataAreLeftAlone) {
    TempFolder folder;
    folder.Write("scores", "a player's table");
    folder.Write("ERROR.TXT", "the last run's messages");
    // The folder already holds files that are not gun tables; writing must neither clear it nor
    // replace them.
    ASSERT_TRUE(WriteGunTables(folder.path()));
    EXPECT_EQ(folder.Read("scores"), "a player's table");
    EXPECT_EQ(folder.Read("ERROR.TXT"), "the last run's messages");
}

TEST(GunTables, EveryCrosshairHeightFindsTheIndexItsFrameWasDrawnFor) {
    GunTables t = MakeGunTables();
    for (int y = 0; y < kWorldHeight; ++y) {
        SCOPED_TRACE(y);
        // The half pixel of slack allows for whole-number thresholds: a band top of 200.4 may be
        // stored as 200, and y 200 then still passes, being above 199.9. The band functions are
        // also asked for one index past the last, as the lower edge of the final band.
        int i = MachineGunAim(t, y);
        EXPECT_GE(y, MachineGunBandTop(i) - 0.5);
        EXPECT_LT(y, MachineGunBandTop(i + 1) + 0.5);
        int j = FlakAim(t, y);
        EXPECT_GE(y, FlakBandTop(j) - 0.5);
        EXPECT_LT(y, FlakBandTop(j + 1) + 0.5);
    }
    // Indices rise as the crosshair comes down, and every one is reachable.
    EXPECT_EQ(MachineGunAim(t, 0), 0);
    EXPECT_EQ(MachineGunAim(t, kWorldHeight - 1), 40);
    EXPECT_EQ(FlakAim(t, 0), 0);
    EXPECT_EQ(FlakAim(t, kWorldHeight - 1), 39);
}

TEST(GunTables, BarrelsPointAtTheCrosshairAndShellsLeaveBehindTheMuzzle) {
    for (bool flak : {false, true}) {
        int count = flak ? kFlakIndices : kMachineGunIndices;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(testing::Message() << (flak ? "flak " : "machine gun ") << i);
            GunPose p = flak ? FlakPose(i) : MachineGunPose(i);
            // The machine gun fills only barrel 0 of the pose; flak uses both.
            for (int b = 0; b < (flak ? 2 : 1); ++b) {
                // Cross product of barrel and line of sight: zero when they are aligned.
                double bx = p.muzzle[b].x - p.base[b].x, by = p.muzzle[b].y - p.base[b].y;
                double cx = p.crosshair.x - p.base[b].x, cy = p.crosshair.y - p.base[b].y;
                // Dividing by both lengths leaves the sine of the angle between them, so the
                // tolerance means the same for a short and a long line of sight.
                EXPECT_NEAR((bx * cy - by * cx) / (std::hypot(bx, by) * std::hypot(cx, cy)), 0,
                            1e-9);
                // The cross product is also zero for a barrel turned exactly backwards; the sign
                // of the dot product tells the two apart.
                EXPECT_GT(bx * cx + by * cy, 0) << "pointing away from the crosshair";
                // Only a crosshair right at the gun is nearer than the shortest barrel.
                EXPECT_LE(std::hypot(bx, by), std::max(std::hypot(cx, cy), 46.0))
                    << "muzzle beyond the crosshair";
                double toFlash =
                    std::hypot(p.flash[b].x - p.muzzle[b].x, p.flash[b].y - p.muzzle[b].y);
                EXPECT_LT(toFlash, 12);
                double ejectToBase =
                    std::hypot(p.eject[b].x - p.base[b].x, p.eject[b].y - p.base[b].y);
                double ejectToMuzzle =
                    std::hypot(p.eject[b].x - p.muzzle[b].x, p.eject[b].y - p.muzzle[b].y);
                EXPECT_LT(ejectToBase, 50) << "cases leave from the breech";
                EXPECT_LT(ejectToBase, ejectToMuzzle) << "cases leave from the breech";
            }
        }
    }
}

// The flash the table places must sit on the muzzle of the frame the level shows for
// that index: an opaque pixel of the gun lies right behind it.
TEST(GunTables, FlashesSitOnTheMuzzleOfTheFrameShown) {
    // The frames are taken straight from the painters, before palette reduction, so opacity can be
    // read from alpha. Only the four gun animations are painted.
    GunTables t = MakeGunTables();
    std::map<std::string, std::vector<RgbaFrame>> anims;
    for (const SpriteJob& job : AllSprites())
        if (job.file == "gunup.spr" || job.file == "gundow.spr" || job.file == "g2u.spr" ||
            job.file == "g2d.spr")
            anims[job.file] = job.paint();
    // Searches a 9 by 9 pixel square around a point given relative to the paint point. Subtracting
    // the frame offset gives the column: x = -12.4 with ox = -30 rounds to -12 and searches
    // columns 14 to 22. Parts of the square outside the frame are skipped.
    auto opaqueNear = [](const RgbaFrame& f, double x, double y) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                int col = static_cast<int>(std::lround(x)) + dx - f.ox;
                int row = static_cast<int>(std::lround(y)) + dy - f.oy;
                if (col >= 0 && row >= 0 && col < f.width && row < f.height &&
                    f.pixels[static_cast<size_t>(row) * f.width + col].a)
                    return true;
            }
        return false;
    };
    // The value is arbitrary, since it cancels out below: a + 1000 - 367 - 1033 is a - 400.
    const int crosshairX = 1000;
    // The upward animations run against the index. Machine gun index 0 shows gunup frame 20, index
    // 20 its frame 0, index 21 gundow frame 0 and index 40 gundow frame 19.
    for (int i = 0; i <= 40; ++i) {
        SCOPED_TRACE(i);
        // The machine gun is painted at (crosshair x + 33, 541); the flash is placed at
        // (a + crosshair x - 367, b + 168).
        const RgbaFrame& mg = i <= 20 ? anims["gunup.spr"][static_cast<size_t>(20 - i)]
                                      : anims["gundow.spr"][static_cast<size_t>(i - 21)];
        GunPose p = MachineGunPose(i);
        double fx = t.machineGunFlashes[i][0] + crosshairX - 367 - (crosshairX + 33);
        double fy = t.machineGunFlashes[i][1] + 168 - 541;
        EXPECT_TRUE(opaqueNear(mg, p.muzzle[0].x, p.muzzle[0].y));
        // Table entries may differ from the pose by rounding, hence the tolerance of one pixel.
        EXPECT_NEAR(fx, p.flash[0].x, 1.0);
        EXPECT_NEAR(fy, p.flash[0].y, 1.0);
        // Index 40 exists for the machine gun alone; going on would ask for a flak frame past the
        // end.
        if (i >= 40) continue;
        const RgbaFrame& flak = i <= 19 ? anims["g2u.spr"][static_cast<size_t>(19 - i)]
                                        : anims["g2d.spr"][static_cast<size_t>(i - 20)];
        GunPose q = FlakPose(i);
        for (int b = 0; b < 2; ++b) {
            // A record holds two x, y pairs, one for each barrel: fields 0 and 1, then 2 and 3.
            // The subtraction brings them to the pose's coordinates.
            double x = t.flakFlashes[i][2 * b] - 400, y = t.flakFlashes[i][2 * b + 1] - 848;
            EXPECT_NEAR(x, q.flash[b].x, 1.0);
            EXPECT_NEAR(y, q.flash[b].y, 1.0);
            EXPECT_TRUE(opaqueNear(flak, q.muzzle[b].x, q.muzzle[b].y));
        }
        // The second flak case is placed with record 0's c and d; it must still land at
        // the right breech of this index.
        double rx = t.flakShells[0][2] - 400;
        // The height is this index's first case plus the gap between the two cases in record 0.
        // With b = 700 and d = 706 there and b = 720 here, the case lands at 726, which is -122
        // after the shift. The x has no such term, so one value must suit all flak indices.
        double ry = t.flakShells[i][1] + t.flakShells[0][3] - t.flakShells[0][1] - 848;
        EXPECT_NEAR(rx, q.eject[1].x, 1.0);
        EXPECT_NEAR(ry, q.eject[1].y, 1.0);
    }
}

}  // namespace
