// SPDX-License-Identifier: GPL-3.0-or-later
// The display list's order, the update pass that may remove and create objects, the
// one-shot timing, the full pool, and the hit tests against frame pixels.
#include <gtest/gtest.h>

#include <vector>

#include "game/GameFixtures.h"
#include "game/GameObject.h"

namespace {

using fixture::Depths;
using fixture::Frame;
using fixture::ObjectWorld;

// Builds small scenes in the shared object pool and checks list order, update passes, animation
// timing, motion and pixel hits against numbers worked out by hand. Linked makes an object and
// puts it in the list, and RunObjectUpdates then calls the object's update function, which logs
// its depth in `visited`. Update functions receive nothing but the object, so the log and the
// other inputs they need live in globals, and a test must reset these before the pass it measures.
// The hit tests mostly use objects on the stack instead, since bounds and pixel tests need no
// place in the list.
std::vector<int> visited;

void Record(GameObject* o) {
    visited.push_back(o->depth);
}

// No separate insert is needed: AnimateObject links the object, so depth has to be set before that
// call. A frameDelay of -1 holds the frame still, which keeps animation out of the order tests.
GameObject* Linked(int depth, ObjectUpdate update = Record, int anim = 1) {
    GameObject* o = AllocObject();
    o->depth = static_cast<uint16_t>(depth);
    o->update = update;
    o->anim = anim;
    o->frameDelay = -1;
    gGraphics->AnimateObject(o);
    return o;
}

TEST(DisplayList, UpdatesFromTheDeepestAndDrawsFromTheShallowest) {
    ObjectWorld world;
    ASSERT_TRUE(world.ok());
    // Three anims of one colour each, painted at the same place: the last one painted
    // is the one seen.
    ASSERT_TRUE(world.SolidAnim(1, 1, 8, 6, 10));
    ASSERT_TRUE(world.SolidAnim(2, 1, 8, 6, 20));
    ASSERT_TRUE(world.SolidAnim(3, 1, 8, 6, 30));
    GameObject* a = Linked(500, Record, 1);
    GameObject* b = Linked(1400, Record, 2);
    GameObject* c = Linked(87, Record, 3);
    for (GameObject* o : {a, b, c}) {
        o->x = 50;
        o->y = 40;
    }
    // The creation order was 500, 1400, 87, so this shows sorting on insertion, with the greatest
    // depth next to the head.
    EXPECT_EQ(Depths(), (std::vector<int>{1400, 500, 87}));
    visited.clear();
    gGraphics->RunObjectUpdates();
    EXPECT_EQ(visited, (std::vector<int>{1400, 500, 87}));

    fixture::Fill(gGraphics->backBuffer, 0);
    gGraphics->DrawDisplayList(0, 0, 800, 600, 0, 0, 2400, 100000);
    // All three frames are 8 by 6 and centred on (50, 40), so each covers this pixel. Depth 1400
    // carries anim 2 and is painted last, which leaves index 20.
    EXPECT_EQ(fixture::ReadPixel(gGraphics->backBuffer, 50, 40), fixture::Expected(*gGraphics, 20));
    // Equal depths: the newer one is updated first and painted last.
    GameObject* d = Linked(1400, Record, 3);
    d->x = 50;
    d->y = 40;
    EXPECT_EQ(gGraphics->displayHead.next, d);
    // The back buffer is not cleared here; the new object has to cover the old index 20 with its
    // own 30.
    gGraphics->DrawDisplayList(0, 0, 800, 600, 0, 0, 2400, 100000);
    EXPECT_EQ(fixture::ReadPixel(gGraphics->backBuffer, 50, 40), fixture::Expected(*gGraphics, 30));
    EXPECT_TRUE(TakeErrors().empty());
}

// Updates that remove their own object and the one behind it, and that create objects
// behind and in front of themselves.
GameObject* partner = nullptr;
GameObject* spawned = nullptr;
int spawnDepth = 0;

// The partner goes first, while the pass is still inside this object's update. A pass that had
// fetched its next object before the call would step onto an unlinked one.
void RemoveSelfAndPartner(GameObject* o) {
    visited.push_back(o->depth);
    gGraphics->RemoveObject(partner);
    gGraphics->RemoveObject(o);
}

void SpawnOnce(GameObject* o) {
    visited.push_back(o->depth);
    // The new object gets the default Record, so it shows up in `visited` if the same pass reaches
    // it.
    if (!spawned) spawned = Linked(spawnDepth);
}

TEST(DisplayList, AnUpdatePassSurvivesRemovalAndSeesNewObjectsBehind) {
    ObjectWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_TRUE(world.SolidAnim(1, 1));
    Linked(900);
    GameObject* remover = Linked(800, RemoveSelfAndPartner);
    // Depth 700 puts the partner directly behind the remover at 800, the very neighbour the pass
    // would visit next.
    partner = Linked(700);
    Linked(600);
    visited.clear();
    gGraphics->RunObjectUpdates();
    EXPECT_EQ(visited, (std::vector<int>{900, 800, 600}));
    EXPECT_EQ(Depths(), (std::vector<int>{900, 600}));
    // A null prev is how an object out of the list is recognised here.
    EXPECT_EQ(remover->prev, nullptr);
    EXPECT_EQ(partner->prev, nullptr);
    // Freed slots are handed out again.
    EXPECT_NE(AllocObject(), nullptr);

    struct Case {
        int depth;
        std::vector<int> visits;
    };
    // Spawned at 650, the object lands behind the running one at 750 and is still reached in this
    // pass. At 1000 it lands in front, where the pass has already been, so it is missing from the
    // visits.
    for (const Case& c : {Case{650, {900, 750, 650, 600}}, Case{1000, {900, 750, 600}}}) {
        SCOPED_TRACE(c.depth);
        // Wiping the pool also wipes the links inside the objects, so the list has to be emptied
        // as well before anything new is linked.
        std::memset(ObjectPool, 0, sizeof ObjectPool);
        gGraphics->ClearDisplayList();
        Linked(900);
        Linked(750, SpawnOnce);
        Linked(600);
        // Still points at the previous case's object; left set, it would stop SpawnOnce from
        // creating one.
        spawned = nullptr;
        spawnDepth = c.depth;
        visited.clear();
        gGraphics->RunObjectUpdates();
        EXPECT_EQ(visited, c.visits);
    }
}

TEST(DisplayList, OneShotsPlayOnceAndStillFramesStay) {
    ObjectWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_TRUE(world.SolidAnim(5, 4));
    GameObject* o = SpawnEffect(5, 10, 20, 300);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->x, 10.0f);
    EXPECT_EQ(o->y, 20.0f);
    // The first step happened at creation: frame 0 shows for 2 updates, the others 3.
    std::vector<int> shown;
    int updates = 0;
    // The one-shot ends by leaving the list, which nulls prev. The limit of 50 keeps a one-shot
    // that never ends from hanging the test.
    while (o->prev && updates < 50) {
        shown.push_back(o->frame);
        gGraphics->RunObjectUpdates();
        ++updates;
    }
    // Four frames: 2 + 3 + 3 + 3 = 11 updates, the last of which removes the object.
    EXPECT_EQ(updates, 11);
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));

    GameObject* still = AllocObject();
    still->anim = 5;
    still->frame = 2;
    still->frameDelay = -1;
    still->update = UpdateCompanion;
    gGraphics->AnimateObject(still);
    // 20 updates is well past the 11 that the one-shot of the same anim lasted.
    for (int i = 0; i < 20; ++i)
        gGraphics->RunObjectUpdates();
    EXPECT_EQ(still->frame, 2);
    EXPECT_NE(still->prev, nullptr);
}

TEST(DisplayList, AFullPoolCreatesNothing) {
    ObjectWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_TRUE(world.SolidAnim(5, 4));
    // These slots are linked by index, not through AllocObject, so they are in the list but not
    // among the effects counted below.
    for (int slot : {kGunSlot, kFlashSlot1, kFlashSlot2}) {
        ObjectPool[slot].depth = 1400;
        gGraphics->InsertObject(&ObjectPool[slot]);
    }
    int made = 0;
    // The count doubles as the depth, 0 to 146, and the call that returns null is not counted.
    while (SpawnEffect(5, 0, 0, static_cast<uint16_t>(made)))
        ++made;
    EXPECT_EQ(made, 147);
    // Taken with the pool full, so that a failed creation can be shown to leave the list's
    // contents and order alone.
    const std::vector<int> before = Depths();
    EXPECT_EQ(SpawnEffect(5, 0, 0, 9), nullptr);
    EXPECT_EQ(AllocObject(), nullptr);
    EXPECT_EQ(Depths(), before);
}

TEST(DisplayList, MotionHoldsTheBoundsAfterMoving) {
    GameObject o{};
    o.vx = 2.0f;
    o.ax = -1.5f;
    o.minVx = -1.0f;
    o.maxVx = 10000.0f;
    o.minVy = -10000.0f;
    o.maxVy = 0.5f;
    o.vy = 0.25f;
    o.ay = 1.0f;
    // From zero, x becomes 2 and vx 2 - 1.5 = 0.5, inside its bounds. vy would be 0.25 + 1 = 1.25
    // and is cut to maxVy, 0.5. The values are exact in binary, so plain equality holds.
    MoveObject(&o);
    // The position moves with the velocity from before the acceleration.
    EXPECT_EQ(o.x, 2.0f);
    EXPECT_EQ(o.y, 0.25f);
    EXPECT_EQ(o.vx, 0.5f);
    EXPECT_EQ(o.vy, 0.5f);
    MoveObject(&o);
    EXPECT_EQ(o.x, 2.5f);
    // 0.5 - 1.5 lands exactly on minVx.
    EXPECT_EQ(o.vx, -1.0f);
}

// A frame whose pixels tell left from right: opaque everywhere but a transparent
// column block on the right and a hole.
Frame Asymmetric() {
    Frame f;
    f.width = 40;
    f.height = 10;
    f.ox = -10;
    f.oy = -5;
    f.fx = 4;
    for (int y = 0; y < f.height; ++y) {
        std::vector<uint8_t> row(40, 9);
        for (int x = 30; x < 40; ++x)
            row[x] = 0;
        // Row 4 of a frame whose top is at y 45 puts the hole at y 49 in the cases below.
        if (y == 4) row[12] = 0;
        f.rows.push_back(row);
    }
    return f;
}

TEST(ObjectHits, BoundsMirroredAndPlain) {
    ObjectWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_TRUE(world.Anim(1, {Asymmetric()}));
    GameObject o{};
    o.anim = 1;
    o.x = 100.4f;
    o.y = 50.0f;
    ObjectRect r = gGraphics->ObjectBounds(&o);
    // x 100.4 counts as 100, and the offset of -10 gives 90; right and bottom are exclusive, 40
    // and 10 further on.
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.right, 130);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.bottom, 55);
    o.x = 100.0f;
    o.flags = OBJ_MIRRORED;
    r = gGraphics->ObjectBounds(&o);
    // Mirrored, the offset is taken from the other side: 100 + 10 - 40 = 70, and fx moves it 4
    // further left to 66.
    EXPECT_EQ(r.left, 66);
    EXPECT_EQ(r.right, 106);

    // Mirrored, the transparent block is on the left and the hole moves with it.
    struct Case {
        uint32_t flags;
        int px, py, exact, hit;
    };
    // Plain, the column is px - 90: 119 is column 29, the last opaque one, and 120 is column 30,
    // which hits only when exact is 0 and the bounds decide. Mirrored, it is 39 - (px - 66): 76 is
    // column 29, 75 is column 30, and 93 is column 12, the hole.
    const Case cases[] = {
        {0, 90, 45, 1, 1},
        {0, 119, 45, 1, 1},
        {0, 120, 45, 1, 0},
        {0, 120, 45, 0, 1},
        {0, 102, 49, 1, 0},
        {0, 129, 54, 1, 0},
        {0, 130, 50, 0, 0},
        {0, 89, 50, 0, 0},
        {OBJ_MIRRORED, 66, 45, 1, 0},
        {OBJ_MIRRORED, 75, 45, 1, 0},
        {OBJ_MIRRORED, 76, 45, 1, 1},
        {OBJ_MIRRORED, 105, 54, 1, 1},
        {OBJ_MIRRORED, 93, 49, 1, 0},
        {OBJ_MIRRORED, 94, 49, 1, 1},
        {OBJ_MIRRORED, 106, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.px << "," << c.py);
        o.flags = c.flags;
        // Each x matches the bounds that the case's px values were written for.
        o.x = c.flags ? 100.0f : 100.4f;
        EXPECT_EQ(gGraphics->ObjectPixelHit(&o, gGraphics->ObjectBounds(&o), c.px, c.py, c.exact),
                  c.hit);
    }
}

TEST(ObjectHits, EveryRowTypeAgreesWithTheFramePixels) {
    ObjectWorld world;
    ASSERT_TRUE(world.ok());
    const Frame f = fixture::PatternFrame(23, 9, 4);
    world.folder().Write("s0.spr", fixture::SingleFile(f, 0));
    world.folder().Write("s1.spr", fixture::SingleFile(f, 1));
    world.folder().Write("plain.spr", fixture::PlainFile(f));
    for (int t = 2; t <= 4; ++t)
        world.folder().Write("l" + std::to_string(t) + ".spr",
                             fixture::ListFile({fixture::PatternFrame(5, 3, 1), f}, {t, t}));
    const char* files[] = {"s0.spr", "s1.spr", "plain.spr", "l2.spr", "l3.spr", "l4.spr"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(files[k]);
        ASSERT_EQ(gGraphics->qx_LoadAnim(files[k], 10 + k, 0), 10 + k);
        GameObject o{};
        o.anim = 10 + k;
        // The list files hold a smaller frame before the one under test, so the last frame is `f`
        // in every file.
        o.frame = gGraphics->anims[10 + k].frameCount - 1;
        o.x = 30.0f;
        o.y = 20.0f;
        for (uint32_t flags : {0u, OBJ_MIRRORED}) {
            o.flags = flags;
            const ObjectRect r = gGraphics->ObjectBounds(&o);
            int mismatches = 0;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    // The expected pixel comes straight from the source frame: mirrored, x 0 shows
                    // column 22 of 23.
                    const int column = flags ? f.width - 1 - x : x;
                    const int want = f.At(column, y) != 0;
                    if (gGraphics->ObjectPixelHit(&o, r, r.left + x, r.top + y, 1) != want)
                        ++mismatches;
                }
            EXPECT_EQ(mismatches, 0) << "flags " << flags;
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST(ObjectHits, TheAimingPointWrapsAcrossTheWorldsEdge) {
    ObjectWorld world;
    ASSERT_TRUE(world.ok());
    Frame wide;
    wide.width = 100;
    wide.height = 20;
    wide.ox = -50;
    wide.oy = -10;
    wide.rows.assign(20, std::vector<uint8_t>(100, 3));
    ASSERT_TRUE(world.Anim(1, {wide}));
    GameObject o{};
    o.anim = 1;
    o.x = 0.0f;  // bounds -50 to 50
    o.y = 300.0f;
    struct Case {
        int px, py, hit;
    };
    // The frame is solid, so only the bounds and the wrap decide. 2349 - 2400 = -51 is one pixel
    // left of the frame, while 50 is its exclusive right edge.
    const Case cases[] = {
        {2390, 300, 1},                                            // tested at -10
        {2350, 295, 1},                                            // tested at -50
        {2349, 300, 0}, {49, 309, 1}, {50, 300, 0}, {10, 310, 0},  // the row below the frame
        {10, 290, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        EXPECT_EQ(gGraphics->ObjectHitTest(&o, 1, c.px, c.py, 2400, 10000), c.hit);
    }
    // An object past the right end is hit from the left end, mirrored too.
    o.x = 2420.0f;
    o.flags = OBJ_MIRRORED;
    EXPECT_EQ(gGraphics->ObjectHitTest(&o, 1, 30, 300, 2400, 10000), 1);
    EXPECT_EQ(gGraphics->ObjectHitTest(&o, 1, 80, 300, 2400, 10000), 0);
    // The lattice repeats in y as well: a frame a whole step of 10000 off is found too.
    o.y = -9700.0f;
    EXPECT_EQ(gGraphics->ObjectHitTest(&o, 1, 30, 300, 2400, 10000), 1);
    // The same step in the other direction: 10300 - 10000 is again 300, the height of the pointer.
    o.y = 10300.0f;
    EXPECT_EQ(gGraphics->ObjectHitTest(&o, 1, 30, 300, 2400, 10000), 1);
}

}  // namespace
