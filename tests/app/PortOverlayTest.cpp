// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PortOverlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/Gamepad.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/TempFolder.h"
#include "screens/ScreenRun.h"
#include "screens/Screens.h"

namespace {

// The game's text drawing reads some bytes as code page 437 (0xE1 is a sharp s there),
// so a Latin-1 a acute would be drawn wrong; every text must be there and say something
// of its own.
TEST(PortOverlay, EveryTextInEveryLanguageIsDrawable) {
    for (int32_t l = 0; l < plat::kLanguageCount; ++l) {
        SCOPED_TRACE(plat::kLanguageNames[l]);
        std::set<std::string> seen;
        for (int t = 0; t < OverlayTextCount(); ++t) {
            const char* text = OverlayText(l, t);
            ASSERT_NE(text, nullptr);
            EXPECT_GT(std::strlen(text), 1u) << t;
            EXPECT_EQ(std::strchr(text, '\xe1'), nullptr) << text;
            EXPECT_TRUE(seen.insert(text).second) << "twice: " << text;
        }
    }
}

// The options over the start screen, from a script, with a settings file to write to;
// the run's settings start as the defaults and are put back afterwards.
struct OptionsRun {
    plat::Settings run;
    bool fileWritten = false;
    int32_t code = -1;
    uint64_t frames = 0;
};
OptionsRun RunOptions(const std::string& script) {
    plat::ScopedTempFolder config("taldrin-settings");
    const std::string path = config.File("taldrin/settings");
    plat::RunSettings() = plat::SavedSettings() = plat::Settings{};
    plat::SetSettingsPath(path);
    OptionsRun out;
    const ScreenOutcome screen = RunScreen(StartScreen, 0, GameSetup{script, {}, {}});
    out.code = screen.code;
    out.frames = screen.frames;
    out.run = plat::RunSettings();
    out.fileWritten = config.Exists("taldrin/settings");
    plat::SetSettingsPath("");
    plat::RunSettings() = plat::SavedSettings() = plat::Settings{};
    plat::ApplySoundSettings();
    return out;
}

// A replayed game plays with what its script chose and leaves the player's file alone.
TEST(PortOverlay, AReplayChangesTheRunsSettingsNotTheFile) {
    const OptionsRun r = RunOptions(KeyPress(10, "F10") + KeyPress(20, "LEFT") +
                                    KeyPress(30, "ESCAPE") + KeyPress(40, "ESCAPE"));
    EXPECT_NE(r.code, -1);
    EXPECT_EQ(r.run.masterVolume, 90);
    EXPECT_FALSE(r.fileWritten);
}

// A recording carries the settings the options show and step from: its replay starts
// there, not from the player's.
TEST(PortOverlay, AReplayStepsFromTheRecordedSettings) {
    const OptionsRun r =
        RunOptions("volume 80 60 100\nmute yes\nfullscreen no\n" + KeyPress(10, "F10") +
                   KeyPress(20, "LEFT") + KeyPress(30, "ESCAPE") + KeyPress(40, "ESCAPE"));
    EXPECT_EQ(r.run.masterVolume, 70);
    EXPECT_EQ(r.run.musicVolume, 60);
    EXPECT_TRUE(r.run.mute);
    EXPECT_FALSE(r.run.fullscreen);
}

// A held key's repeats sweep a number and move through the rows; they change no other
// row and neither open nor close the overlay.
TEST(PortOverlay, RepeatsOfAHeldKeySweepANumber) {
    std::string script = KeyPress(10, "F10") + "20 key LEFT down\n";
    for (int f = 21; f <= 25; ++f)
        script += std::to_string(f) + " key LEFT repeat\n";
    script +=
        "26 key LEFT up\n"
        "27 key F10 repeat\n"   // held since it opened: stays open
        "28 key DOWN repeat\n"  // music
        "29 key LEFT repeat\n"
        "30 key DOWN repeat\n31 key DOWN repeat\n"  // mute
        "32 key LEFT repeat\n33 key RETURN repeat\n" +
        KeyPress(40, "ESCAPE") + "45 key F10 repeat\n" +  // after it closed: stays closed
        KeyPress(50, "ESCAPE");
    const OptionsRun r = RunOptions(script);
    EXPECT_LT(r.frames, 100u) << "the last Escape did not end the start screen";
    EXPECT_EQ(r.run.masterVolume, 40);
    EXPECT_EQ(r.run.musicVolume, 90);
    EXPECT_FALSE(r.run.mute);
}

// The pad has no repeat of its own: a held d-pad direction repeats after kPadRepeatDelay
// frames, then every kPadRepeatEvery.
TEST(PortOverlay, AHeldDpadSweepsANumberToo) {
    const int held = plat::kPadRepeatDelay + 3 * plat::kPadRepeatEvery;  // four repeats
    const OptionsRun r = RunOptions("10 pad start down\n11 pad start up\n20 pad left down\n" +
                                    std::to_string(20 + held) + " pad left up\n" +
                                    KeyPress(100, "ESCAPE") + KeyPress(110, "ESCAPE"));
    EXPECT_LT(r.frames, 200u);
    EXPECT_EQ(r.run.masterVolume, 50);
}

}  // namespace
