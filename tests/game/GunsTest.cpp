// SPDX-License-Identifier: GPL-3.0-or-later
// The guns: heat and the overheat lock, the switch, the rate of fire, aiming from the
// tables, shells and flashes, and the tables read over their defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/Aircraft.h"
#include "game/GameFixtures.h"
#include "game/Guns.h"
#include "game/Level.h"
#include "input/InputSystem.h"
#include "platform/Random.h"

namespace {

using fixture::ObjectWorld;

// Base construction comes first, so the pool is already cleared when GunSetupObjects places the
// gun and flash objects in it. No frame loop runs here: each test sets the fields it needs and
// calls the gun functions by hand.
struct GunWorld : ObjectWorld {
    GunWorld() {
        std::memset(&level, 0, sizeof level);
        level.worldWidth = 2400;
        level.worldHeight = 768;
        GunSetup(&level.tables, 0);
        // GunSetup reports each table file it cannot open, and the scratch folder has none, so
        // those messages are dropped before a test starts.
        TakeErrors();
        GunSetupObjects();
    }
    LevelState level;
};

TEST(Guns, HeatRisesToTheLockAndTheLockCoolsEvenWhileHeld) {
    GunWorld w;
    GunState& g = w.level.gun;
    w.level.mouseFlags = MOUSE_LEFT_HELD;
    // Heat gains 1 per held tick, so 270 ticks bring it to 270 without locking. The next tick sets
    // the lock instead of raising the heat.
    for (int tick = 1; tick <= 270; ++tick)
        GunHeatTick(w.level);
    EXPECT_EQ(g.heat, 270);
    EXPECT_EQ(g.overheatLock, 0);
    GunHeatTick(w.level);  // 271
    EXPECT_EQ(g.overheatLock, 119);
    EXPECT_EQ(g.heat, 270);
    // Locked: no shot and no fire sound while the button stays down.
    g.fireCooldown = 0;
    GunFrameInput(w.level);
    EXPECT_EQ(w.level.battle.shotPending, 0u);
    // These 119 ticks use up the lock of 119 and take one heat each, 270 - 119 = 151. With the
    // lock at 0 the held button heats again, hence 152 on the following tick.
    for (int tick = 272; tick <= 390; ++tick)
        GunHeatTick(w.level);
    EXPECT_EQ(g.overheatLock, 0);
    EXPECT_EQ(g.heat, 151);
    GunHeatTick(w.level);
    EXPECT_EQ(g.heat, 152);
    // Released, it cools to 0 and no further.
    w.level.mouseFlags = 0;
    // 200 ticks are more than the 152 needed, so the surplus tests the floor at zero.
    for (int tick = 0; tick < 200; ++tick)
        GunHeatTick(w.level);
    EXPECT_EQ(g.heat, 0);
}

TEST(Guns, TheRightButtonSwitchesOncePerPressAndKeepsTheLock) {
    GunWorld w;
    GunState& g = w.level.gun;
    g.heat = 200;
    g.overheatLock = 50;
    // Puts the flash on screen, so that the -500 checked at the end can only come from the switch
    // hiding it.
    ObjectPool[kFlashSlot1].y = 300.0f;
    // Only a change from up to down counts: entries 0 and 4 are such changes, so the selection
    // goes to 1, stays there while held, and returns to 0.
    const uint32_t presses[] = {
        MOUSE_RIGHT_HELD, MOUSE_RIGHT_HELD, MOUSE_RIGHT_HELD, 0, MOUSE_RIGHT_HELD, 0, 0};
    const uint32_t selected[] = {1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 7; ++i) {
        w.level.mouseFlags = presses[i];
        GunSwitchTick(w.level);
        EXPECT_EQ(g.gunSelect, selected[i]) << i;
    }
    EXPECT_EQ(g.heat, 0);
    EXPECT_EQ(g.overheatLock, 50);
    EXPECT_EQ(ObjectPool[kFlashSlot1].y, -500.0f);
}

TEST(Guns, AHeldButtonFiresOnTheFirstFrameAndEveryFourth) {
    GunWorld w;
    w.level.mouseFlags = MOUSE_LEFT_HELD;
    std::vector<int> shots;
    for (int frame = 0; frame < 10; ++frame) {
        if (frame == 6) w.level.mouseFlags = 0;  // let go for a frame
        if (frame == 7) w.level.mouseFlags = MOUSE_LEFT_HELD;
        GunFrameInput(w.level);
        if (w.level.battle.shotPending) shots.push_back(frame);
        // Stands in for the rest of a frame: the cooldown drops by one and the pending shot is
        // consumed. A shot in frame 0 leaves 3 after this line and 0 after frame 3, so frame 4
        // fires again. The release in frame 6 falls inside the wait for frame 8 and changes
        // nothing.
        if (w.level.gun.fireCooldown > 0) w.level.gun.fireCooldown -= 1;
        w.level.battle.shotPending = 0;
    }
    // Letting go does not reset the cooldown: frames count, not presses.
    EXPECT_EQ(shots, (std::vector<int>{0, 4, 8}));
}

TEST(Guns, AimingPicksTheElevationFrameFromTheTables) {
    struct Case {
        uint32_t gun;
        int level, mouseY, scrollY;
        int index, anim, frame;
    };
    // The v in the notes is mouseY + scrollY - 248: 380 gives 132, and 453 + 100 gives 305. In set
    // B, entries 6 and 7 are 118 and 137, so 132 lands on index 7. For gun 0, indexes up to 20 use
    // anim 12 with frame 20 - index, and from 21 on anim 11 with frame index - 21.
    const Case cases[] = {
        {0, 0, 380, 0, 9, 12, 11},     // world y 300, v 132
        {0, 0, 80, 0, 0, 12, 20},      // high in the sky
        {0, 0, 453, 100, 21, 11, 0},   // v 305: the first "down" frame
        {0, 0, 519, 328, 40, 11, 19},  // beyond every threshold
        {0, 2, 380, 0, 7, 12, 13},     // set B: 768 i / 39
        {1, 0, 80, 0, 39, 38, 19},     // flak tables zero without their files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gun << " " << c.level << " " << c.mouseY);
        GunWorld w;
        // Loads the tables again because the constructor set them up for level 0, and the level
        // decides between set A and set B.
        GunSetup(&w.level.tables, c.level);
        w.level.gun.gunSelect = c.gun;
        w.level.mouseY = c.mouseY;
        w.level.scrollYInt = c.scrollY;
        w.level.worldX = 1000;
        GunAimTick(w.level);
        const GameObject& gun = ObjectPool[kGunSlot];
        EXPECT_EQ(w.level.gun.aimIndex, c.index);
        EXPECT_EQ(gun.anim, c.anim);
        EXPECT_EQ(gun.frame, c.frame);
        EXPECT_EQ(gun.x, c.gun ? 1000.0f : 1033.0f);
        EXPECT_EQ(gun.y, c.gun ? 848.0f : 541.0f);
    }
}

TEST(Guns, AShotEjectsShellsAndShowsFlashesForOneTick) {
    GunWorld w;
    ASSERT_TRUE(w.SolidAnim(40, 3));
    ASSERT_TRUE(w.SolidAnim(13, 3));
    ASSERT_TRUE(w.SolidAnim(32, 3));
    GunTables& t = w.level.tables;
    // Expected places for gun 0 are x = worldX + a - 367 and y = b + 168, so the shell's 370, 380
    // becomes 1003, 548. The flak adds a - 400 to worldX and uses b as it is.
    t.mgShells[5] = GunRecord{370, 380, 0, 0};
    t.mgFlashes[5] = GunRecord{410, 290, 0, 0};
    // Record 0 differs from record 5 in every field, so a second shell placed from the wrong
    // record would show.
    t.flakShells[0] = GunRecord{1, 2, 300, 700};
    t.flakShells[5] = GunRecord{390, 600, 0, 0};
    t.flakFlashes[5] = GunRecord{380, 100, 420, 110};
    w.level.worldX = 1000;
    w.level.gun.aimIndex = 5;
    const GameObject& flash1 = ObjectPool[kFlashSlot1];
    const GameObject& flash2 = ObjectPool[kFlashSlot2];

    w.level.battle.shotPending = 1;
    GunShotTick(w.level);
    EXPECT_EQ(w.level.battle.shotPending, 0u);
    EXPECT_EQ(flash1.x, 1043.0f);
    EXPECT_EQ(flash1.y, 458.0f);
    EXPECT_EQ(flash2.y, -500.0f);
    // The shell: a one-shot at the breech, in front of the flash.
    const GameObject* shell = gGraphics->displayHead.next;
    while (shell != &gGraphics->displayTail && shell->anim != 40)
        shell = shell->next;
    ASSERT_NE(shell, &gGraphics->displayTail);
    EXPECT_EQ(shell->x, 1003.0f);
    EXPECT_EQ(shell->y, 548.0f);
    EXPECT_EQ(shell->depth, 1399);
    EXPECT_EQ(shell->update, UpdateOneShot);
    // The next tick without a shot hides the flash again.
    GunShotTick(w.level);
    EXPECT_EQ(flash1.y, -500.0f);

    w.level.gun.gunSelect = 1;
    w.level.battle.shotPending = 1;
    GunShotTick(w.level);
    EXPECT_EQ(flash1.x, 980.0f);
    EXPECT_EQ(flash1.y, 100.0f);
    EXPECT_EQ(flash2.x, 1020.0f);
    EXPECT_EQ(flash2.y, 110.0f);
    std::vector<std::pair<float, float>> shells;
    // Depth 1401 picks out the flak's shells; the earlier shell, at depth 1399, may still be
    // linked because no object updates run here. The second shell gets x = 1000 + 300 - 400 = 900
    // and y = 600 + 700 - 2 = 1298, and comes first in the list.
    for (GameObject* o = gGraphics->displayHead.next; o != &gGraphics->displayTail; o = o->next)
        if (o->depth == 1401) shells.emplace_back(o->x, o->y);
    // The second shell is placed from record 0: (c, b + d - b0).
    EXPECT_EQ(shells, (std::vector<std::pair<float, float>>{{900.0f, 1298.0f}, {990.0f, 600.0f}}));
}

// Whole ticks of the level, an attacker in them: the aircraft test the shot before the
// guns do, so a shot that hits ejects no shell and shows no flash; a frame of two ticks
// uses its shot in the first and hides the flashes in the second.
TEST(Guns, AShotThatHitsInItsTickEjectsNothingAndTwoTicksUseItOnce) {
    struct Case {
        const char* name;
        bool onTarget;
        int ticks;
        int shells;
        bool flashShown, hit;
    };
    const Case cases[] = {
        {"a hit", true, 1, 0, false, true},
        {"a miss", false, 1, 1, true, false},
        {"a miss in a frame of two ticks", false, 2, 1, false, false},
        {"a hit in a frame of two ticks", true, 2, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GunWorld w;
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(w.SolidAnim(40, 3));
        const AircraftType& t = TypeOf(AircraftKind::kZeg);
        for (int nr : {t.anim, t.trailAnim, t.heavyTrailAnim, t.destroyedAnim})
            ASSERT_TRUE(w.SolidAnim(nr, 12, 20, 10));
        LevelState& l = w.level;
        l.battle.baseHealth = 100;
        l.flyoverTimer = 1000;
        SpawnAttacker(AircraftKind::kZeg, 700, 2400, 0, &l.battle);
        GameObject* attacker = nullptr;
        for (GameObject& o : ObjectPool)
            if (o.prev && o.anim == t.anim) attacker = &o;
        ASSERT_NE(attacker, nullptr);
        attacker->x = 700.0f;
        attacker->y = 300.0f;
        attacker->vx = attacker->vy = attacker->ax = attacker->ay = 0.0f;
        attacker->hitPoints = 5;
        l.worldX = c.onTarget ? 700 : 1500;
        l.mouseY = 300 + 80;  // the aim's world y is the view's y less its top
        l.battle.shotPending = 1;
        plat::srand(3);
        for (int k = 0; k < c.ticks; ++k)
            RunLevelTick(l);
        int shells = 0;
        for (GameObject* o = gGraphics->displayHead.next; o != &gGraphics->displayTail; o = o->next)
            shells += o->anim == 40 ? 1 : 0;
        EXPECT_EQ(shells, c.shells);
        EXPECT_EQ(ObjectPool[kFlashSlot1].y != -500.0f, c.flashShown);
        EXPECT_EQ(attacker->hitPoints, c.hit ? 4 : 5);
        EXPECT_EQ(l.battle.shotPending, 0u);
    }
}

// Packs the values as little-endian 32-bit words, so 1000 becomes E8 03 00 00. The cast to
// unsigned keeps the shift well defined for negative values.
std::string Le32s(const std::vector<int32_t>& values) {
    std::string s;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return s;
}

TEST(Guns, TablesKeepTheirDefaultsOrWhatADamagedFileLeft) {
    // Uses the plain ObjectWorld because GunWorld would already have run GunSetup and thrown away
    // its messages.
    ObjectWorld world;
    // Left uninitialized, so the zeros expected below have to be written by GunSetup itself.
    GunTables t;
    GunSetup(&t, 3);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "Kann dat\\gun1pos.dat nicht oeffnen !\n");
    EXPECT_EQ(errors[5], "Kann dat\\gun2fpos.dat nicht oeffnen !\n");
    EXPECT_EQ(t.mgThresholds[39], 768);
    EXPECT_EQ(t.mgThresholds[38], 748);
    EXPECT_EQ(t.mgShells[10].b, 848);
    EXPECT_EQ(t.mgFlashes[39].c, 410);
    EXPECT_EQ(t.mgFlashes[40].c, 0);
    EXPECT_EQ(t.flakThresholds[20], 0);
    EXPECT_EQ(t.flakFlashes[3].d, 0);

    // A whole table, one cut short after two words, one longer than its table.
    world.folder().Write("dat/readme", "");
    std::vector<int32_t> thresholds(41);
    for (int i = 0; i < 41; ++i)
        thresholds[i] = 1000 + i;
    ASSERT_EQ(gFileAccess->WriteCryptFile("dat\\gun2pos.dat", Le32s(thresholds).data(), 164), 1);
    ASSERT_EQ(gFileAccess->WriteCryptFile("dat\\gun1pos.dat", Le32s(thresholds).data(), 164), 1);
    const std::string whole = world.folder().Read("dat/gun1pos.dat");
    // Keeps the 45 bytes ahead of the data, two whole words and three bytes of a third. The
    // partial word must not reach the table.
    world.folder().Write("dat/gun1pos.dat", whole.substr(0, 45 + 8 + 3));
    // Eight words more than the 41 records of four hold; the last field of record 40 must still be
    // filled.
    std::vector<int32_t> flashes(41 * 4 + 8, 7);
    ASSERT_EQ(gFileAccess->WriteCryptFile("dat\\gun1fpos.dat", Le32s(flashes).data(),
                                          static_cast<int32_t>(flashes.size() * 4)),
              1);
    // Reuses t, which still holds set B from level 3. Entry 2 was 768 * 2 / 39 = 39 there, so the
    // 30 below shows that the defaults are written anew before the files are read.
    GunSetup(&t, 0);
    const std::vector<std::string> after = TakeErrors();
    // Three of the six files are still absent and the shortened one adds a fourth message; the
    // complete and the overlong file raise none.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], "Fehler beim lesen von dat\\gun1pos.dat 4!\n");
    EXPECT_EQ(t.mgThresholds[0], 1000);
    EXPECT_EQ(t.mgThresholds[1], 1001);
    EXPECT_EQ(t.mgThresholds[2], 30);  // set A beyond what was read
    EXPECT_EQ(t.flakThresholds[40], 1040);
    EXPECT_EQ(t.mgFlashes[40].d, 7);
    EXPECT_EQ(t.flakShells[0].a, 0);
}

}  // namespace
