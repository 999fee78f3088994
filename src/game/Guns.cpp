// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Guns.h"

#include <cstring>

#include "core/Services.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "input/InputSystem.h"
#include "platform/DirectSound.h"

namespace {

constexpr int kMgFireWave = 12;
constexpr int kFlakFireWave = 25;
constexpr int kSwitchWave = 24;
constexpr int kFlashAnim = 37;
constexpr int kMgShellAnim = 40;
constexpr int kFlakShellAnim1 = 13;
constexpr int kFlakShellAnim2 = 32;
constexpr float kHidden = -500.0f;

GameObject& Gun() {
    return ObjectPool[kGunSlot];
}
GameObject& Flash1() {
    return ObjectPool[kFlashSlot1];
}
GameObject& Flash2() {
    return ObjectPool[kFlashSlot2];
}

// Moved away, not unlinked: an unlinked slot has a null prev, and AllocObject would hand it out.
void HideFlashes() {
    Flash1().y = kHidden;
    Flash2().y = kHidden;
}

// Table values come from data files: added in 64 bits and kept to a range any world
// position can take, so that a damaged table never overflows.
int32_t At(int64_t a, int64_t b, int64_t c = 0) {
    const int64_t v = a + b + c;
    // Within 2 to the 24th a float holds each whole number exactly, so the casts to float in
    // GunShotTick lose nothing.
    constexpr int64_t kLimit = 1 << 24;
    return static_cast<int32_t>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

bool FireHeld(const LevelState& level) {
    return (level.mouseFlags & MOUSE_LEFT_HELD) && level.gun.overheatLock == 0;
}

}  // namespace

void GunSetup(GunTables* t, int32_t level) {
    // The flak tables have no defaults: they stay zero unless their files are read.
    std::memset(t, 0, sizeof *t);
    if (level < 2) {
        for (int i = 0; i < kGunTableEntries; ++i) {
            // Thresholds must rise with the index, as GunAimTick stops at the first one above the
            // aim. In the shell records c and d stay zero here; the machine gun reads a and b.
            t->mgThresholds[i] = 15 * i;
            t->mgShells[i].a = 376;
            t->mgShells[i].b = 373;
            t->mgFlashes[i] = GunRecord{400, 300, 400, 300};
        }
    } else {
        for (int i = 0; i < kGunTableEntries - 1; ++i) {
            t->mgThresholds[i] = 768 * i / 39;
            t->mgShells[i] = GunRecord{400, 848, 400, 848};
            t->mgFlashes[i] = GunRecord{390, 300, 410, 300};
        }
    }
    // A file that cannot be read is logged by the reader and leaves what is there.
    gFileAccess->ReadCryptFile("dat\\gun1pos.dat", t->mgThresholds, sizeof t->mgThresholds);
    gFileAccess->ReadCryptFile("dat\\amo1pos.dat", t->mgShells, sizeof t->mgShells);
    gFileAccess->ReadCryptFile("dat\\gun1fpos.dat", t->mgFlashes, sizeof t->mgFlashes);
    gFileAccess->ReadCryptFile("dat\\gun2pos.dat", t->flakThresholds, sizeof t->flakThresholds);
    gFileAccess->ReadCryptFile("dat\\amo2pos.dat", t->flakShells, sizeof t->flakShells);
    gFileAccess->ReadCryptFile("dat\\gun2fpos.dat", t->flakFlashes, sizeof t->flakFlashes);
}

void GunSetupObjects() {
    GameObject& gun = Gun();
    // Hidden until the first tick aims it: the first frame of a level runs no tick.
    gun.anim = 12;
    gun.frame = 0;
    gun.frameDelay = -1;
    gun.flags = 0;
    gun.y = kHidden;
    gun.depth = 1400;
    for (GameObject* flash : {&Flash1(), &Flash2()}) {
        flash->anim = kFlashAnim;
        flash->frame = 0;
        flash->frameDelay = -1;
        flash->flags = 0;
        flash->y = kHidden;
        flash->depth = 1399;
    }
    // Linking gives the three slots a prev, which keeps AllocObject away from them. The list has
    // to be set up before, and a second call without clearing it would link them twice.
    gGraphics->InsertObject(&gun);
    gGraphics->InsertObject(&Flash1());
    gGraphics->InsertObject(&Flash2());
}

void GunFrameInput(LevelState& level) {
    GunState& g = level.gun;
    if (FireHeld(level)) {
        // Starting a buffer that plays already leaves it playing.
        if (g.gunSelect == 0) {
            // Stopping the other gun's loop changes the sound when the guns are switched with the
            // button held.
            gSound->qx_StopWav(kFlakFireWave);
            gSound->qx_PlayWav(kMgFireWave, plat::DSBPLAY_LOOPING);
        } else {
            gSound->qx_StopWav(kMgFireWave);
            gSound->qx_PlayWav(kFlakFireWave, plat::DSBPLAY_LOOPING);
        }
        if (g.fireCooldown == 0) {
            g.fireCooldown = kFireFrames;
            level.battle.shotPending = 1;
        }
    } else {
        gSound->qx_StopWav(kMgFireWave);
        gSound->qx_StopWav(kFlakFireWave);
    }
}

void GunHeatTick(LevelState& level) {
    GunState& g = level.gun;
    if (FireHeld(level)) {
        if (g.heat < kMaxHeat) {
            g.heat += 1;
        } else {
            // The lock makes FireHeld false even with the button down, so from the next tick heat
            // and lock fall by 1 each until the lock is 0 and firing can resume.
            g.overheatLock = kOverheatTicks;
        }
    } else {
        if (g.heat > 0) g.heat -= 1;
        if (g.overheatLock > 0) g.overheatLock -= 1;
    }
}

void GunSwitchTick(LevelState& level) {
    GunState& g = level.gun;
    if (level.mouseFlags & MOUSE_RIGHT_HELD) {
        if (g.switchLatch == 0) {
            g.gunSelect = 1 - g.gunSelect;
            // Held down, the button switches once; the latch opens on release. overheatLock is
            // left alone, so a switch does not lift a lock.
            g.switchLatch = 1;
            g.heat = 0;
            // A machine gun shot does not touch Flash2, so one left by the flak gun could
            // otherwise stay on screen.
            HideFlashes();
            gSound->qx_PlayWav(kSwitchWave, 0, 0);
        }
    } else {
        g.switchLatch = 0;
    }
}

namespace {

// How each gun turns the crosshair's height into an aim index and a frame: the upper
// half of the range in one anim, the lower half in the other.
struct GunAim {
    int32_t yBase;
    int32_t entries;  // thresholds read
    int32_t middle;   // the last index of the upper half
    int32_t upAnim, downAnim;
    int32_t xOffset;
    float y;
};
constexpr GunAim kMachineGunAim = {248, 40, 20, 12, 11, 33, 541.0f};
constexpr GunAim kFlakAim = {80, 39, 19, 39, 38, 0, 848.0f};

}  // namespace

void GunAimTick(LevelState& level) {
    GameObject& gun = Gun();
    const bool machineGun = level.gun.gunSelect == 0;
    const GunAim& a = machineGun ? kMachineGunAim : kFlakAim;
    const int32_t* thresholds =
        machineGun ? level.tables.mgThresholds : level.tables.flakThresholds;
    const int32_t v = level.mouseY + level.scrollYInt - a.yBase;
    int32_t i = 0;
    // With the default steps of 15, v = 100 passes 0 to 90 and ends at i = 7, which is frame 20 -
    // 7 = 13 of anim 12. A v past the last threshold read gives i = 40 and frame 19 of anim 11.
    while (i < a.entries && v >= thresholds[i])
        ++i;
    if (i <= a.middle) {
        gun.anim = a.upAnim;
        gun.frame = a.middle - i;
    } else {
        gun.anim = a.downAnim;
        gun.frame = i - a.middle - 1;
    }
    gun.x = static_cast<float>(level.worldX + a.xOffset);
    gun.y = a.y;
    level.gun.aimIndex = i;
}

void GunShotTick(LevelState& level) {
    BattleState& b = level.battle;
    if (b.shotPending == 0) {
        HideFlashes();
        return;
    }
    b.shotPending = 0;
    const GunTables& t = level.tables;
    const int32_t i = level.gun.aimIndex;
    const int32_t wx = level.worldX;
    if (level.gun.gunSelect == 0) {
        SpawnEffect(kMgShellAnim, At(t.mgShells[i].a, wx, -367), At(t.mgShells[i].b, 168), 1399);
        Flash1().x = static_cast<float>(At(t.mgFlashes[i].a, wx, -367));
        Flash1().y = static_cast<float>(At(t.mgFlashes[i].b, 168));
    } else {
        const GunRecord& s0 = t.flakShells[0];
        SpawnEffect(kFlakShellAnim1, At(t.flakShells[i].a, wx, -400), At(t.flakShells[i].b, 0),
                    1401);
        // The second shell keeps the height difference of record 0: with b 300 and d 320 there and
        // b 500 at i, it appears at y 520.
        SpawnEffect(kFlakShellAnim2, At(s0.c, wx, -400),
                    At(t.flakShells[i].b, At(s0.d, -int64_t{s0.b})), 1401);
        Flash1().x = static_cast<float>(At(t.flakFlashes[i].a, wx, -400));
        Flash1().y = static_cast<float>(At(t.flakFlashes[i].b, 0));
        Flash2().x = static_cast<float>(At(t.flakFlashes[i].c, wx, -400));
        Flash2().y = static_cast<float>(At(t.flakFlashes[i].d, 0));
    }
}
