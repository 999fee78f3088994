// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/ScreenLoop.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/Services.h"
#include "game/Level.h"
#include "platform/Platform.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

struct ScreenCase {
    const char* name;
    ScreenFunction screen;
    int32_t argument;
    bool savesTable;
    std::vector<std::string> files;  // each ends the screen when missing
};

const std::vector<ScreenCase>& EveryScreen() {
    static const std::vector<ScreenCase> cases = {
        {"start",
         StartScreen,
         0,
         true,
         {"pic\\us\\start.pcx", "spr\\cursor.spr", "sfx\\shot1.wav"}},
        {"high scores",
         HighScoreScreen,
         1 | 2 << 1 | 4000 << 4,
         true,
         {"pic\\highscore.pcx", "pic\\fontr.fnt", "pic\\sfont.fnt", "sfx\\shot1.wav"}},
        {"how to play",
         HowToPlayScreen,
         0,
         false,
         {"pic\\us\\howtoplay001.pcx", "spr\\cursor.spr", "sfx\\shot1.wav", "sfx\\paper.wav"}},
        {"history",
         HistoryScreen,
         0,
         false,
         {"pic\\us\\about000.pcx", "spr\\cursor.spr", "sfx\\shot1.wav", "sfx\\paper.wav"}},
        {"map", MapScreen, 0, false, {"pic\\map.pcx", "spr\\cursor.spr"}},
        {"level map", LevelMapScreen, 2 | 60 << 3 | 900 << 10, false, {"pic\\map_lev250.pcx"}},
        {"lost", WinLostScreen, 4, false, {"pic\\lost.pcx", "spr\\cursor.spr"}},
        {"won", WinLostScreen, 11 + 16 * 500, false, {"pic\\win.pcx"}},
    };
    return cases;
}

TEST(EveryScreen, ClosingTheWindowReturnsThreeAtOnce) {
    for (const ScreenCase& c : EveryScreen()) {
        SCOPED_TRACE(c.name);
        // Closed while active, and while leaving after Escape.
        for (const char* input : {"7 quit\n", "5 key ESCAPE down\n9 quit\n"}) {
            ScreenOutcome o = RunScreen(c.screen, c.argument, {input, {}, {}});
            EXPECT_EQ(o.code, 3);
            EXPECT_EQ(o.frames, input[0] == '7' ? 7u : 9u);
            EXPECT_EQ(o.scoresWritten, c.savesTable);
            EXPECT_TRUE(o.errors.empty());
        }
    }
}

TEST(EveryScreen, AMissingFileEndsTheProgramWithTheLoadersMessage) {
    for (const ScreenCase& c : EveryScreen()) {
        for (const std::string& file : c.files) {
            SCOPED_TRACE(std::string(c.name) + ": " + file);
            ScreenOutcome o = RunScreen(c.screen, c.argument, {"30 quit\n", {file}, {}});
            EXPECT_EQ(o.code, 0);
            EXPECT_EQ(o.frames, 0u);
            EXPECT_TRUE(AnyNaming(o.errors, file));
            EXPECT_FALSE(o.scoresWritten);
        }
    }
}

TEST(EveryScreen, MissingMusicOnlyLeavesTheScreenSilent) {
    ScreenOutcome o = RunScreen(MapScreen, 0, {KeyPress(5, "ESCAPE"), {"sfx\\about.wav"}, {}});
    EXPECT_EQ(o.code, 2);
    EXPECT_TRUE(o.sounds.empty());
}

// A screen of two pages for the loop's own behaviour: Escape on the first page turns
// to the second, Escape on the second leaves; the back buffer's middle pixel is kept
// for every drawn frame.
class TwoPages : public ScreenLoop {
  public:
    TwoPages() : ScreenLoop("pic\\map.pcx", nullptr, {kPageWave}) {}
    std::vector<uint32_t> middle;
    int page = 0;
    const char* second = "pic\\win.pcx";

  private:
    void Active() override {
        if (!EscapeHeld()) return;
        if (page == 0) {
            page = 1;
            ShowPage(second);
        } else {
            Leave(77);
        }
    }
    void DrawExtras(uint32_t) override {
        plat::DDSURFACEDESC2 d;
        IDirectDrawSurface7* back = gGraphics->backBuffer;
        if (back->Lock(nullptr, &d, 0, nullptr) != plat::DD_OK) {
            middle.push_back(0xDEAD);
            return;
        }
        uint16_t v;
        std::memcpy(&v, static_cast<uint8_t*>(d.lpSurface) + 300 * d.lPitch + 400 * 2, 2);
        back->Unlock(nullptr);
        middle.push_back(v);
    }
};

TEST(ScreenLoop, APressThatTurnsThePageMustBeLetGoBeforeItActsAgain) {
    // One press of six frames turns the page and stays there; a second press leaves.
    GameRun run(KeyPress(3, "ESCAPE", 6) + "40 quit\n");
    ASSERT_TRUE(run.Started());
    TwoPages first;
    EXPECT_EQ(first.Run(), 3);
    EXPECT_EQ(first.page, 1);
    run.Finish();

    GameRun again(KeyPress(3, "ESCAPE", 6) + KeyPress(12, "ESCAPE") + "80 quit\n");
    TwoPages second;
    EXPECT_EQ(second.Run(), 77);
    EXPECT_EQ(plat::PresentedFrames(), 12u + 32u);
}

TEST(ScreenLoop, AFailedPageEndsTheScreenWithZero) {
    GameRun run(GameSetup{KeyPress(3, "ESCAPE") + "40 quit\n", {"pic\\win.pcx"}, {}});
    ASSERT_TRUE(run.Started());
    TwoPages screen;
    EXPECT_EQ(screen.Run(), 0);
    EXPECT_EQ(plat::PresentedFrames(), 3u);
    EXPECT_TRUE(AnyNaming(run.Finish(), "pic\\win.pcx"));
}

TEST(ScreenLoop, ALostDisplayGetsItsBackgroundBack) {
    GameRun run("4 lose-surfaces\n12 quit\n");
    ASSERT_TRUE(run.Started());
    TwoPages screen;
    EXPECT_EQ(screen.Run(), 3);
    // Twelve frames presented and the one whose flip found the display lost.
    ASSERT_EQ(screen.middle.size(), 13u);
    EXPECT_NE(screen.middle[0], 0u);
    for (size_t i = 5; i < screen.middle.size(); ++i)
        EXPECT_EQ(screen.middle[i], screen.middle[0]) << i;
}

TEST(ScreenLoop, MinimisedScreensNeitherDrawNorTakeInput) {
    // The Escape comes and goes while minimised: nothing sees it.
    GameRun run("3 minimise\n3 key ESCAPE down\n4 key ESCAPE up\n4 restore\n20 quit\n");
    ASSERT_TRUE(run.Started());
    TwoPages screen;
    EXPECT_EQ(screen.Run(), 3);
    EXPECT_EQ(screen.page, 0);
}

// Screens that record what they returned, around the real ones.
std::vector<std::pair<int32_t, int32_t>> screensRun;
template <ScreenFunction F>
int32_t Recorded(int32_t argument) {
    const int32_t next = F(argument);
    screensRun.emplace_back(argument, next);
    return next;
}

TEST(HeldKeys, APressThatEndedOneScreenDoesNotActOnTheNext) {
    ScreenTable table;
    table.screens[kMenuStart] = Recorded<StartScreen>;
    table.screens[kMenuLevel] = Recorded<RunLevel>;
    table.screens[kMenuHighScores] = Recorded<HighScoreScreen>;
    table.screens[kMenuWinLost] = Recorded<WinLostScreen>;
    {
        // Escape held over six frames leaves the level, and only the level.
        screensRun.clear();
        GameRun run(KeyPress(3, "ESCAPE", 6) + "60 quit\n");
        ASSERT_TRUE(run.Started());
        RunGlobalMenu(MenuCode(kMenuLevel, 0), table);
        EXPECT_EQ(screensRun, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {0, 3}}));
    }
    {
        // A letter held while the lost screen is clicked away is not the name's; the
        // next press is.
        screensRun.clear();
        GameRun run("2 key S down\n" + ClickAt(4, 10, 10) + "60 key S up\n" + KeyPress(70, "S") +
                    KeyPress(72, "RETURN") + "90 quit\n");
        ASSERT_TRUE(run.Started());
        FillDefaultHighScores(highScores);
        highScores.playVideos = 0;
        RunGlobalMenu(MenuCode(kMenuWinLost, 2 | 3000 << 4), table);
        ASSERT_EQ(screensRun.size(), 2u);
        EXPECT_EQ(screensRun[1].second, 3);
        EXPECT_EQ(highScores.entries[7].score, 3000);
        EXPECT_EQ(EntryName(highScores.entries[7]), "s");
    }
    {
        // Enter and a letter that skip the winning cut-scene, still held when the
        // table comes up, neither end nor start the name.
        screensRun.clear();
        GameRun run("20 key RETURN down\n20 key D down\n60 key RETURN up\n60 key D up\n" +
                    KeyPress(70, "S") + KeyPress(72, "RETURN") + "90 quit\n");
        ASSERT_TRUE(run.Started());
        FillDefaultHighScores(highScores);
        highScores.playVideos = 1;
        RunGlobalMenu(MenuCode(kMenuWinLost, 1 | 5 << 1 | 3000 << 4), table);
        ASSERT_EQ(screensRun.size(), 2u);
        EXPECT_EQ(screensRun[0].second, MenuCode(kMenuHighScores, 1 | 5 << 1 | 3000 << 4));
        EXPECT_EQ(screensRun[1].second, 3);
        EXPECT_EQ(highScores.entries[7].score, 3000);
        EXPECT_EQ(EntryName(highScores.entries[7]), "s");
    }
}

}  // namespace
