// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/GunTables.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/Files.h"
#include "platform/Random.h"
#include "res/FileAccess.h"
#include "sprites/Guns.h"

namespace spritegen {

namespace {

int32_t Round(double v) {
    return static_cast<int32_t>(std::lround(v));
}

// The level turns a record (a, b) into the world point (a + crosshair x - 367, b + 168)
// for the machine gun and (a + crosshair x - 400, b) for the flak gun; the poses are
// relative to the gun's paint point, which is 33 right of the crosshair at y 541 for the
// machine gun and under it at y 848 for the flak gun.
std::array<int32_t, 2> MachineGunRecord(Pt p) {
    return {Round(p.x + 400), Round(p.y + 373)};
}
std::array<int32_t, 2> FlakRecord(Pt p) {
    return {Round(p.x + 400), Round(p.y + 848)};
}

}  // namespace

GunTables MakeGunTables() {
    GunTables t{};
    // An index counts the thresholds at or above the crosshair's height (machine gun:
    // measured from world y 168).
    for (int k = 0; k < 41; ++k) {
        t.machineGunThresholds[k] = Round(MachineGunBandTop(std::min(k + 1, 41))) - 168;
        t.flakThresholds[k] = Round(FlakBandTop(std::min(k + 1, 40)));
    }
    for (int i = 0; i < 41; ++i) {
        GunPose m = MachineGunPose(i);
        auto shell = MachineGunRecord(m.eject[0]);
        auto flash = MachineGunRecord(m.flash[0]);
        t.machineGunShells[i] = {shell[0], shell[1], shell[0], shell[1]};
        t.machineGunFlashes[i] = {flash[0], flash[1], flash[0], flash[1]};

        GunPose f = FlakPose(std::min(i, kFlakIndices - 1));
        auto left = FlakRecord(f.eject[0]), right = FlakRecord(f.eject[1]);
        auto fl = FlakRecord(f.flash[0]), fr = FlakRecord(f.flash[1]);
        // The second case is placed from record 0's c and d, kept level with the first.
        t.flakShells[i] = {left[0], left[1], right[0], left[1]};
        t.flakFlashes[i] = {fl[0], fl[1], fr[0], fr[1]};
    }
    return t;
}

bool WriteGunTables(const std::string& dataDir) {
    // Written from inside dat/: a FileAccess deletes the ERROR.TXT of its folder, and a
    // game started from the build keeps the player's own beside the data.
    const std::string dat = (std::filesystem::path(dataDir) / "dat").string();
    std::error_code ec;
    std::filesystem::create_directories(dat, ec);
    plat::SetFolders(dat, dat);
    // The containers' random filler comes from the game's generator: a fixed seed keeps
    // the files the same from build to build.
    plat::srand(20260501);
    GunTables t = MakeGunTables();
    FileAccess files;
    struct Out {
        const char* name;
        const void* data;
        int32_t size;
    };
    const Out outs[] = {
        {"gun1pos.dat", t.machineGunThresholds.data(), 164},
        {"amo1pos.dat", t.machineGunShells.data(), 656},
        {"gun1fpos.dat", t.machineGunFlashes.data(), 656},
        {"gun2pos.dat", t.flakThresholds.data(), 164},
        {"amo2pos.dat", t.flakShells.data(), 656},
        {"gun2fpos.dat", t.flakFlashes.data(), 656},
    };
    bool ok = true;
    for (const Out& o : outs)
        ok = files.WriteCryptFile(o.name, o.data, o.size) == 1 && ok;
    plat::SetFolders(dataDir, dataDir);
    return ok;
}

}  // namespace spritegen
