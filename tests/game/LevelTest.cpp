// SPDX-License-Identifier: GPL-3.0-or-later
// The level run on the stock data, in the test's process: the codes it returns, the
// frame in which it ends, Escape, the tickless first frame, the view's scrolling and
// clamps, the instruments, the display loss, missing and damaged files, and that a busy
// level allocates nothing per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GlobalMenu.h"
#include "core/FramePacer.h"
#include "game/Aircraft.h"
#include "game/GameFixtures.h"
#include "game/Level.h"
#include "platform/Mixer.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "screens/Screens.h"
#include "support/AllocationCount.h"
#include "support/Autopilot.h"
#include "support/GameRun.h"
#include "support/LevelFeed.h"

namespace {

using plat::ScriptEvent;
using plat::ScriptEventType;

ScriptEvent Event(ScriptEventType type, int x = 0, int y = 0) {
    ScriptEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

ScriptEvent Key(uint8_t key, bool down) {
    ScriptEvent e;
    e.type = ScriptEventType::Key;
    e.key = key;
    e.down = down;
    return e;
}

constexpr uint8_t kEscape = 0x01;

bool Mentions(const std::vector<std::string>& errors, const std::string& text) {
    for (const std::string& e : errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

// Files of the data folder, as the game spells them: some left out, some in place of
// the stock ones.
struct DataChanges {
    std::vector<std::string> missing;
    std::vector<std::pair<std::string, std::string>> replaced;
};

// The game over the stock data with those changes, the generator seeded.
class LevelRun {
  public:
    explicit LevelRun(uint32_t seed, const DataChanges& changes = {})
        : run_(GameSetup{"", Missing(changes), {}}) {
        for (const auto& [name, bytes] : changes.replaced) {
            std::string path = "data/" + name;
            std::replace(path.begin(), path.end(), '\\', '/');
            run_.Folder().Write(path, bytes);
        }
        plat::srand(seed);
    }
    bool ok() const { return run_.Started(); }

  private:
    // A replaced file is left out of the links first; a file to replace makes the run
    // use a tree of links even when nothing is missing.
    static std::vector<std::string> Missing(const DataChanges& c) {
        std::vector<std::string> m = c.missing;
        for (const auto& r : c.replaced)
            m.push_back(r.first);
        return m;
    }
    GameRun run_;
};

TEST(LevelCodes, WonAndLostCodesCarryScoreHealthAndLevel) {
    EXPECT_EQ(LevelWonCode(1200, 64, 3), ((((1200 << 7) | 64) << 3 | 3) << 4) | 8);
    EXPECT_EQ(MenuScreenId(LevelWonCode(1200, 64, 3)), kMenuLevelMap);
    EXPECT_EQ(MenuArgument(LevelWonCode(1200, 64, 3)), (1200 << 10) | (64 << 3) | 3);
    EXPECT_EQ(MenuScreenId(LevelLostCode(350, 2)), kMenuWinLost);
    EXPECT_EQ(MenuArgument(LevelLostCode(350, 2)), (350 << 4) | (2 << 1));

    static LevelState l;
    struct Case {
        int timer, health, before, result;
    };
    const Case cases[] = {
        {1, 5, 0, 0},
        {0, 5, 2, LevelWonCode(40, 5, 3)},
        {-1, 100, 0, LevelWonCode(40, 100, 3)},
        {0, 0, 2, LevelLostCode(40, 3)},  // both at once: lost
        {30, 0, 2, LevelLostCode(40, 3)},
    };
    for (const Case& c : cases) {
        std::memset(&l, 0, sizeof l);
        l.phase = LevelPhase::kPlaying;
        l.levelTimer = c.timer;
        l.battle = BattleState{0, 0, 0, 40, c.health, 3};
        l.result = c.before;
        CheckLevelEnd(l);
        EXPECT_EQ(l.result, c.result ? c.result : c.before) << c.timer << " " << c.health;
        EXPECT_EQ(l.phase == LevelPhase::kLeaving, c.result != 0);
    }
}

TEST(Level, StartsFromItsArgumentAndHeedsEscapeFromTheSecondFrame) {
    int32_t level = -1, score = -1;
    {
        LevelRun game(3);
        ASSERT_TRUE(game.ok());
        // Escape held in the first frame only: not seen; the window is closed later.
        LevelFeed feed([&](int frame, LevelState& l, std::vector<ScriptEvent>* events) {
            if (frame == 0) {
                level = l.battle.level;
                score = l.battle.score;
                events->push_back(Key(kEscape, true));
            }
            if (frame == 1) events->push_back(Key(kEscape, false));
            if (frame == 5) events->push_back(Event(ScriptEventType::Quit));
        });
        EXPECT_EQ(RunLevel(0x1F5), kMenuWindowClosed);
        EXPECT_EQ(feed.frames(), 6);
    }
    EXPECT_EQ(level, 5);
    EXPECT_EQ(score, 62);
    {
        LevelRun game(3);
        ASSERT_TRUE(game.ok());
        // Held into the second frame: back to the start screen, after that frame.
        LevelFeed feed([&](int frame, LevelState&, std::vector<ScriptEvent>* events) {
            if (frame == 0) events->push_back(Key(kEscape, true));
            if (frame == 2) events->push_back(Key(kEscape, false));
        });
        EXPECT_EQ(RunLevel(0x1F5), MenuCode(kMenuStart, 0));
        EXPECT_EQ(feed.frames(), 3);
    }
    EXPECT_EQ(CurrentLevel(), nullptr);
}

TEST(Level, TheLastHealthGoingAsTimeRunsOutLosesTheLevel) {
    LevelRun game(4);
    ASSERT_TRUE(game.ok());
    bool placed = false;
    LevelFeed feed([&](int, LevelState& l, std::vector<ScriptEvent>*) {
        // A frame of one tick is left: an attacker escapes in it with the base at 1.
        if (l.levelTimer == 1 && !placed) {
            placed = true;
            l.battle.baseHealth = 1;
            SpawnAttacker(AircraftKind::kZag, 1000, l.worldWidth, 0, &l.battle);
            for (GameObject& o : ObjectPool)
                if (o.prev && o.update == UpdateAttacker && o.y == -10.0f) {
                    o.y = -139.0f;
                    o.vy = -5.0f;
                }
        } else if (!placed && l.levelTimer > 1) {
            // Keep the base whole until then.
            l.battle.baseHealth = 100;
        }
    });
    const int32_t code = RunLevel(1 | (77 << 3));
    EXPECT_TRUE(placed);
    EXPECT_EQ(code, LevelLostCode(77, 1));
}

TEST(Level, AFrameWithoutTicksDropsItsShot) {
    LevelRun game(5);
    ASSERT_TRUE(game.ok());
    std::vector<int> cooldown, shells;
    LevelFeed feed([&](int frame, LevelState& l, std::vector<ScriptEvent>* events) {
        cooldown.push_back(l.gun.fireCooldown);
        int count = 0;
        for (const GameObject& o : ObjectPool)
            if (o.prev && o.anim == 40) ++count;
        shells.push_back(count);
        if (frame == 0) events->push_back(Event(ScriptEventType::LeftDown));
        if (frame == 6) events->push_back(Event(ScriptEventType::Quit));
    });
    RunLevel(0);
    // The first frame runs no tick: its shot is lost, the cooldown counts down all the
    // same, and the next shot comes four frames later.
    EXPECT_EQ(cooldown, (std::vector<int>{0, 3, 2, 1, 0, 3, 2}));
    EXPECT_EQ(shells, (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
}

TEST(Level, TheViewScrollsWithTheMouseInsideItsClamps) {
    LevelRun game(6);
    ASSERT_TRUE(game.ok());
    std::vector<float> scrollX, scrollY;
    std::vector<int> cursorX, worldX;
    LevelFeed feed([&](int frame, LevelState& l, std::vector<ScriptEvent>* events) {
        scrollX.push_back(l.scrollX);
        scrollY.push_back(l.scrollY);
        cursorX.push_back(l.cursorX);
        worldX.push_back(l.cursorX + l.scrollXInt);
        // Each move is relative to where the view put the cursor back.
        const int moves[][2] = {{400, 300}, {0, 95},    {0, 95},    {0, 85},    {799, 85},
                                {799, 300}, {600, 300}, {799, 519}, {799, 519}, {400, 519}};
        if (frame < 10) {
            events->push_back(Event(ScriptEventType::Move, moves[frame][0], moves[frame][1]));
        } else if (frame < 60) {
            events->push_back(Event(ScriptEventType::Move, 799, 519));
        } else {
            events->push_back(Event(ScriptEventType::Quit));
        }
    });
    RunLevel(2);
    ASSERT_GE(scrollX.size(), 12u);
    // Entering: the middle of the 2400-wide picture.
    EXPECT_EQ(scrollX[0], 800.0f);
    EXPECT_EQ(cursorX[1], 400);
    // Left by 400 twice: 800 -> 400 -> 0 with the crosshair still centred, then the
    // crosshair itself leaves the centre.
    EXPECT_EQ(scrollX[2], 400.0f);
    EXPECT_EQ(scrollX[3], 0.0f);
    EXPECT_EQ(cursorX[3], 400);
    EXPECT_EQ(cursorX[4], 0);
    // At y 95 the view would climb 4 pixels a frame, at 85 eight: it is at the top.
    EXPECT_EQ(scrollY[3], 0.0f);
    // From the left edge to the right of the screen, then 399 pixels of world more.
    EXPECT_EQ(worldX[5], 799);
    EXPECT_EQ(worldX[6], 1198);
    // Low down the view sinks 8 pixels a frame at the locked rate, to 328 and no further.
    EXPECT_EQ(scrollY.back(), 328.0f);
    EXPECT_EQ(scrollX.back(), 1600.0f);
    EXPECT_EQ(cursorX.back(), 799);
    EXPECT_EQ(worldX.back(), 2399);
}

// The vertical scroll's bands, in pixels a second over the frame rate: near the top
// the view climbs, near the bottom it sinks, twice as fast in the outer band.
TEST(Level, TheViewScrollsAtTheSpeedsOfItsBands) {
    struct Case {
        int mouseY;
        float frameRate, moved;
    };
    const Case cases[] = {
        {95, 60.0f, -4.0f}, {85, 60.0f, -8.0f},  {99, 60.0f, -4.0f},  {100, 60.0f, 0.0f},
        {89, 60.0f, -8.0f}, {90, 60.0f, -4.0f},  {499, 60.0f, 0.0f},  {500, 60.0f, 4.0f},
        {510, 60.0f, 8.0f}, {85, 30.0f, -16.0f}, {95, 120.0f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseY);
        SCOPED_TRACE(c.frameRate);
        LevelState l{};
        l.worldWidth = 2400;
        l.worldHeight = 768;
        l.scrollY = 100.0f;
        l.mouseY = c.mouseY;
        ScrollView(l, c.frameRate);
        EXPECT_FLOAT_EQ(l.scrollY - 100.0f, c.moved);
        EXPECT_EQ(l.scrollYInt, static_cast<int32_t>(l.scrollY + 0.5f));
    }
}

TEST(Level, TheInstrumentsShowClockScoreAndHealth) {
    fixture::ObjectWorld world;
    ASSERT_TRUE(world.ok());
    // Panels of index 1, a digit strip whose glyphs are bars in their own index: the
    // separator 200, the percent sign 201, the digits 1..9, 0 as indexes 11 to 20, each
    // in the middle third of its 30 columns so that neighbours never cover each other.
    fixture::Frame panel;
    panel.width = 800;
    panel.height = 80;
    panel.rows.assign(80, std::vector<uint8_t>(800, 1));
    fixture::Frame strip;
    strip.width = 360;
    strip.height = 65;
    strip.rows.assign(65, std::vector<uint8_t>(360, 0));
    for (int y = 12; y < 65; ++y) {
        for (int x = 9; x < 16; ++x)
            strip.rows[y][x] = 200;
        for (int x = 28; x < 51; ++x)
            strip.rows[y][x] = 201;
        for (int x = 60; x < 360; ++x)
            if ((x - 60) % 30 >= 10 && (x - 60) % 30 < 20)
                strip.rows[y][x] = static_cast<uint8_t>(11 + (x - 60) / 30);
    }
    ASSERT_TRUE(world.Anim(30, {panel, panel, panel}));
    ASSERT_TRUE(world.Anim(31, {strip}));
    auto digitAt = [](int x) {
        const uint32_t p = fixture::ReadPixel(gGraphics->backBuffer, x + 15, 50);
        for (int d = 0; d < 10; ++d)
            if (p == fixture::Expected(*gGraphics, static_cast<uint8_t>(11 + (d + 9) % 10)))
                return d;
        return -1;
    };
    struct Case {
        int timer, score, health;
        int clock[3];  // M, S, S
        int scoreDigits[5];
        int healthDigits[3];
    };
    const Case cases[] = {
        {7200, 0, 100, {2, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 0}},
        {7199, 123456, 64, {1, 5, 9}, {2, 3, 4, 5, 6}, {0, 6, 4}},
        {59, -20, -3, {0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0}},
        {-100, 50, 7, {0, 0, 0}, {0, 0, 0, 5, 0}, {0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        fixture::Fill(gGraphics->backBuffer, 0);
        DrawInstruments(c.timer / 60, c.score, c.health);
        EXPECT_EQ(digitAt(10), c.clock[0]);
        EXPECT_EQ(digitAt(45), c.clock[1]);
        EXPECT_EQ(digitAt(70), c.clock[2]);
        const int scoreX[5] = {341, 366, 391, 416, 441};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(digitAt(scoreX[k]), c.scoreDigits[k]) << k;
        EXPECT_EQ(digitAt(700), c.healthDigits[0]);
        EXPECT_EQ(digitAt(725), c.healthDigits[1]);
        EXPECT_EQ(digitAt(750), c.healthDigits[2]);
        EXPECT_EQ(fixture::ReadPixel(gGraphics->backBuffer, 36, 40),
                  fixture::Expected(*gGraphics, 200));
        EXPECT_EQ(fixture::ReadPixel(gGraphics->backBuffer, 785, 40),
                  fixture::Expected(*gGraphics, 201));
    }
}

TEST(Level, LevelsSixAndSevenAreRefused) {
    LevelRun game(8);
    ASSERT_TRUE(game.ok());
    TakeErrors();
    plat::srand(21);
    const int first = plat::rand();
    for (int32_t argument : {6, 7 | (100 << 3)}) {
        plat::srand(21);
        const uint64_t presented = plat::PresentedFrames();
        EXPECT_EQ(RunLevel(argument), 0);
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0],
                  "RunLevel : Level out of Range (" + std::to_string(argument & 7) + ")");
        // Nothing was drawn from the generator, and no frame shown.
        EXPECT_EQ(plat::rand(), first);
        EXPECT_EQ(plat::PresentedFrames(), presented);
    }
}

// Runs level `level` until the feed closes the window after `frames` frames.
int32_t RunBriefly(const DataChanges& changes, int32_t level, int frames) {
    LevelRun game(1, changes);
    if (!game.ok()) return -100;
    LevelFeed feed([&](int frame, LevelState&, std::vector<ScriptEvent>* events) {
        if (frame == frames) events->push_back(Event(ScriptEventType::Quit));
    });
    const int32_t code = RunLevel(level);
    TakeErrors();
    return code;
}

TEST(Level, AMissingOrDamagedFileItNeedsEndsTheProgramWithItsName) {
    struct Case {
        const char* file;
        int level;
        const char* damaged;  // null: the file is missing
        const char* named;
    };
    const Case cases[] = {
        {"pic\\level02.pcx", 3, nullptr, "pic\\level02.pcx"},
        {"pic\\us\\loading.pcx", 0, nullptr, "pic\\us\\loading.pcx"},
        {"spr\\ZEGS.SPR", 4, nullptr, "spr\\ZEGS.SPR"},
        {"spr\\gunheat.spr", 0, "QX\x04", "lies outside the file (35)"},  // by its slot
        {"pic\\fontr.fnt", 1, nullptr, "pic\\fontr.fnt"},
        {"sfx\\nachladen.wav", 5, nullptr, "sfx\\nachladen.wav"},
        {"sfx\\explos3.wav", 2, "RIFF", "sfx\\explos3.wav"},
        {"pic\\level03.pcx", 4, "\x0a\x05\x01\x08", "pic\\level03.pcx"},
        {"pic\\us\\loading.pcx", 1, "garbage", "pic\\us\\loading.pcx"},
        {"pic\\fontr.fnt", 2, "\x01\x00", "pic\\fontr.fnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DataChanges changes;
        if (c.damaged) {
            changes.replaced.emplace_back(c.file, c.damaged);
        } else {
            changes.missing.push_back(c.file);
        }
        LevelRun game(1, changes);
        ASSERT_TRUE(game.ok());
        TakeErrors();
        EXPECT_EQ(RunLevel(c.level), 0);
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_TRUE(Mentions(errors, c.named));
        EXPECT_EQ(CurrentLevel(), nullptr);
    }
}

TEST(Level, FilesItCanDoWithoutLeaveTheLevelRunning) {
    // The gun tables, the ambient loop and the completed and lost pictures, missing or
    // damaged.
    const DataChanges data{
        {"dat\\gun1pos.dat", "dat\\amo2pos.dat", "sfx\\Beach1.wav", "pic\\us\\levelcompleted.pcx"},
        {{"dat\\gun2fpos.dat", "QXCR and then nothing of use"},
         {"sfx\\Beach2.wav", std::string("RIFF\x10\x00\x00\x00WAVEfmt ", 16)},
         {"pic\\us\\levellost.pcx", std::string(200, '\x0a')}}};
    EXPECT_EQ(RunBriefly(data, 0, 20), kMenuWindowClosed);
    EXPECT_EQ(RunBriefly(data, 3, 20), kMenuWindowClosed);
    {
        LevelRun game(2, data);
        ASSERT_TRUE(game.ok());
        LevelFeed feed(
            [](int, LevelState& l, std::vector<ScriptEvent>*) { l.battle.baseHealth = 0; });
        EXPECT_EQ(RunLevel(2 | (40 << 3)), LevelLostCode(40, 2));
        EXPECT_TRUE(Mentions(TakeErrors(), "pic\\us\\levellost.pcx"));
    }
    LevelRun game(2, data);
    ASSERT_TRUE(game.ok());
    TakeErrors();
    LevelFeed feed([](int, LevelState& l, std::vector<ScriptEvent>*) { l.levelTimer = 1; });
    EXPECT_EQ(MenuScreenId(RunLevel(0)), kMenuLevelMap);
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_TRUE(Mentions(errors, "dat\\gun1pos.dat"));
    EXPECT_TRUE(Mentions(errors, "pic\\us\\levelcompleted.pcx"));
}

// A 24-bit PCX of one colour a tile, written plainly (every byte as a run of one).
std::string Pcx24(int width, int height) {
    std::string s(128, '\0');
    s[0] = 10;
    s[1] = 5;
    s[2] = 1;
    s[3] = 8;
    fixture::Put16(s, 8, static_cast<uint32_t>(width - 1));
    fixture::Put16(s, 10, static_cast<uint32_t>(height - 1));
    s[65] = 3;
    fixture::Put16(s, 66, static_cast<uint32_t>(width));
    for (int y = 0; y < height; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < width; ++x) {
                const int tile = (y / 600) * 8 + x / 800;
                const uint8_t v = static_cast<uint8_t>(40 + 50 * plane + 23 * tile + (x + y) % 7);
                s.push_back(static_cast<char>(0xC1));
                s.push_back(static_cast<char>(v));
            }
    return s;
}

TEST(Level, BackgroundsOfOtherSizesScrollEdgeToEdgeOrAreRefused) {
    struct Case {
        int width, height;
        bool runs;
    };
    const Case cases[] = {
        {1000, 500, true}, {3100, 1250, true}, {800, 440, true},
        {700, 600, false}, {2400, 400, false}, {4100, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        LevelRun game(3, DataChanges{{}, {{"pic\\level02.pcx", Pcx24(c.width, c.height)}}});
        ASSERT_TRUE(game.ok());
        TakeErrors();
        float maxX = 0, maxY = 0;
        int minWorldX = 1 << 20, maxWorldX = -1;
        LevelFeed feed([&](int frame, LevelState& l, std::vector<ScriptEvent>* events) {
            maxX = std::max(maxX, l.scrollX);
            maxY = std::max(maxY, l.scrollY);
            minWorldX = std::min(minWorldX, l.cursorX + l.scrollXInt);
            maxWorldX = std::max(maxWorldX, l.cursorX + l.scrollXInt);
            // Out to both ends and both heights, then the window is closed.
            const int phase = frame / 60;
            if (phase < 8) {
                events->push_back(
                    Event(ScriptEventType::Move, phase % 2 ? 799 : 0, phase % 4 < 2 ? 519 : 80));
            } else {
                events->push_back(Event(ScriptEventType::Quit));
            }
        });
        const int32_t code = RunLevel(2);
        const std::vector<std::string> errors = TakeErrors();
        if (!c.runs) {
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(Mentions(errors, "pic\\level02.pcx is"));
            continue;
        }
        EXPECT_EQ(code, kMenuWindowClosed);
        EXPECT_EQ(maxX, static_cast<float>(c.width - 800));
        EXPECT_EQ(maxY, static_cast<float>(c.height - 440));
        EXPECT_EQ(minWorldX, 0);
        EXPECT_EQ(maxWorldX, c.width - 1);
    }
}

TEST(Level, ALostDisplayIsRefilledAndTheLevelGoesOn) {
    LevelRun game(9);
    ASSERT_TRUE(game.ok());
    std::vector<std::vector<uint32_t>> before, after;
    auto snapshot = [](const LevelState& l) {
        std::vector<std::vector<uint32_t>> s;
        for (int i = 0; i < l.tileColumns * l.tileRows; ++i)
            s.push_back(fixture::Pixels(l.tiles[i]));
        s.push_back(fixture::Pixels(gGraphics->anims[19].surfaces[3]));
        s.push_back(fixture::Pixels(gGraphics->anims[19].flipSurfaces[3]));
        return s;
    };
    int timerAfter = 0;
    LevelFeed feed([&](int frame, LevelState& l, std::vector<ScriptEvent>* events) {
        if (frame == 24) before = snapshot(l);
        if (frame == 25) events->push_back(Event(ScriptEventType::LoseSurfaces));
        if (frame == 40) {
            after = snapshot(l);
            timerAfter = l.levelTimer;
        }
        if (frame == 41) events->push_back(Event(ScriptEventType::Quit));
    });
    EXPECT_EQ(RunLevel(4), kMenuWindowClosed);
    ASSERT_EQ(before.size(), 8u);
    EXPECT_FALSE(before[0].empty());
    EXPECT_TRUE(before == after);
    EXPECT_LT(timerAfter, kLevelTicks - 35);
}

TEST(Level, ABusyLevelAllocatesNothingPerFrame) {
    LevelRun game(12);
    ASSERT_TRUE(game.ok());
    Autopilot::Options options;
    options.clickOutsideLevels = false;
    Autopilot pilot(options);
    uint64_t newAt100 = 0, poolAt100 = 0, newAt1100 = 0, poolAt1100 = 0;
    int aircraft = 0;
    // Wraps the autopilot: its own allocations are not the game's.
    class Counting : public plat::InputFeed {
      public:
        explicit Counting(std::function<void(uint64_t, std::vector<ScriptEvent>*)> f)
            : f_(std::move(f)) {
            plat::SetInputFeed(this);
        }
        ~Counting() override { plat::SetInputFeed(nullptr); }
        void Feed(uint64_t frame, std::vector<ScriptEvent>* events) override {
            PauseNewCount pause;
            f_(frame, events);
        }

      private:
        std::function<void(uint64_t, std::vector<ScriptEvent>*)> f_;
    };
    int frame = -1;
    uint64_t last = UINT64_MAX;
    Counting counting([&](uint64_t presented, std::vector<ScriptEvent>* events) {
        pilot.Feed(presented, events);
        const LevelState* l = CurrentLevel();
        if (!l || presented == last) return;
        last = presented;
        ++frame;
        if (frame == 0) plat::ActiveMixer()->SetLogStarts(false);
        for (const GameObject& o : ObjectPool)
            if (o.prev && (o.update == UpdateAttacker || o.update == UpdateFriendly)) ++aircraft;
        if (frame == 100) {
            newAt100 = NewCount();
            poolAt100 = PoolAllocCount();
        }
        if (frame == 1100) {
            newAt1100 = NewCount();
            poolAt1100 = PoolAllocCount();
            ScriptEvent quit;
            quit.type = ScriptEventType::Quit;
            events->push_back(quit);
        }
    });
    EXPECT_EQ(RunLevel(5), kMenuWindowClosed);
    EXPECT_GT(pilot.seen().attackersDown, 10);
    EXPECT_GT(aircraft, 1000);  // aircraft-frames: the level was busy
    EXPECT_EQ(newAt1100 - newAt100, 0u);
    EXPECT_EQ(poolAt1100 - poolAt100, 0u);
}

}  // namespace

namespace {

// The worst overlap the level allows: every sound it loaded started in one frame at full
// volume, over its music, peaks together. The sum runs far over full scale; what is heard
// stays below it, turned down by the limiter, never clipped.
TEST(LevelSound, EverySlotAtOnceStaysBelowFullScale) {
    LevelRun game(7);
    ASSERT_TRUE(game.ok());
    plat::Mixer* mixer = plat::ActiveMixer();
    ASSERT_NE(mixer, nullptr);
    int started = 0;
    LevelFeed feed([&](int frame, LevelState&, std::vector<ScriptEvent>* events) {
        if (frame == 0) mixer->SetCapture(true);
        if (frame == 2)
            for (int nr = 0; nr < kWaveSlots; ++nr) {
                if (!gSound->waveSlots[nr].reader) continue;
                gSound->qx_SetVolume(nr, 0);
                gSound->qx_PlayWav(nr, nr % 2, 0);  // loops too
                ++started;
            }
        if (frame == 240) events->push_back(Event(ScriptEventType::Quit));
    });
    EXPECT_EQ(RunLevel(1), kMenuWindowClosed);
    EXPECT_GE(started, 20);
    std::vector<int16_t> heard = mixer->Captured();
    ASSERT_GT(heard.size(), 44100u * 2);
    int peak = 0;
    for (int16_t s : heard)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 29000);  // at the limiter's ceiling, -0.5 dBFS
    EXPECT_GT(mixer->Limiting().worstDb, 6.0);
}

}  // namespace
