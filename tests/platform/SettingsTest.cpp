// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Language.h"
#include "platform/Options.h"
#include "support/TempFolder.h"

namespace {

// Checks settings on their way between the file, the command line and the running game, and how a
// language is picked from a locale. LoadSettings and ParseSettings change only the fields that
// good lines name and collect a message for each bad one, so a damaged file still leaves usable
// values. Command-line options are then laid over what the file gave. This helper supplies values
// at or near their limits for the saving tests, which compare whole Settings objects.
plat::Settings Unusual() {
    plat::Settings s;
    s.fullscreen = false;
    s.scale = 3;
    s.filter = 2;
    s.masterVolume = 0;
    s.musicVolume = 35;
    s.effectsVolume = 100;
    s.mute = true;
    s.mouseSensitivity = 400;
    s.language = 4;
    s.gamepadSpeed = 25;
    return s;
}

TEST(Settings, RoundTripThroughTheFile) {
    TempFolder folder;
    // Neither config nor taldrin exists yet, so saving has to create the folders as well.
    const std::string path = folder.File("config/taldrin/settings");
    // The default object matters as much as the unusual one: if saving left out values that equal
    // the defaults, the spoiled musicVolume of 1 would survive the load.
    for (const plat::Settings& s : {plat::Settings{}, Unusual()}) {
        std::string error;
        ASSERT_TRUE(plat::SaveSettings(path, s, &error)) << error;
        plat::Settings back;
        back.musicVolume = 1;  // every field must come from the file
        back.language = 0;
        std::vector<std::string> messages;
        plat::LoadSettings(path, &back, &messages);
        // The streamed front() is evaluated only if the check fails, and then the list has an
        // entry.
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(back, s);
    }
}

TEST(Settings, BadLinesAreSkippedOneMessageEachAndTheRestCounts) {
    struct Case {
        const char* line;
        const char* message;  // empty: used
    };
    const Case cases[] = {
        {"music_volume = 40", ""},
        {"  effects_volume=7  ", ""},
        {"# a comment", ""},
        {"", ""},
        {"language = holland", ""},
        {"music_volume = 101", "music_volume needs a whole number from 0 to 100"},
        {"music_volume = -1", "music_volume needs a whole number from 0 to 100"},
        {"master_volume = 50%", "master_volume needs a whole number from 0 to 100"},
        {"master_volume =", "master_volume needs a whole number from 0 to 100"},
        {"mouse_sensitivity = 10", "mouse_sensitivity needs a whole number from 25 to 400"},
        {"scale = 99999999999999", "scale needs a whole number from 0 to 16"},
        {"mute = perhaps", "mute needs yes or no"},
        {"filter = blurry", "filter needs sharp, nearest or linear"},
        {"language = klingon", "language needs auto, german, english, us, holland or ungarn"},
        {"volume = 3", "unknown setting volume"},
        {"videos = no",
         "videos is kept in the high-score file (the options overlay, F10, changes it)"},
        {"fullscreen no", "not a key = value line"},
        {"\xff\xfe\x01", "not a key = value line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        plat::Settings s;
        std::vector<std::string> messages;
        plat::ParseSettings(std::string("fullscreen = no\n") + c.line + "\nscale = 2\n", &s,
                            &messages);
        EXPECT_FALSE(s.fullscreen);  // the lines before and after still count
        EXPECT_EQ(s.scale, 2);
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], std::string("line 2: ") + c.message);
            EXPECT_EQ(s.musicVolume, 100);  // a bad value leaves the old one
            EXPECT_EQ(s.masterVolume, 100);
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST(Settings, MissingFileIsTheDefaultsUnreadableOneIsAMessage) {
    TempFolder folder;
    plat::Settings s;
    std::vector<std::string> messages;
    plat::LoadSettings(folder.File("none"), &s, &messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(s, plat::Settings{});
    // The empty name gives the folder itself: it exists but cannot be read as a file, which earns
    // a message where a missing file earns none.
    plat::LoadSettings(folder.File(""), &s, &messages);  // a folder
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(s, plat::Settings{});
    // Binary noise: messages, never a failure, and the defaults kept.
    const char noise[] = "\0\x01=\x02\n=\n==\nscale==3\n";
    // The length is given because the text begins with a NUL; minus 1 drops the literal's own
    // terminator. It makes four lines, none of them usable: in "scale==3" the value after the
    // first equals sign is "=3", not a number.
    folder.Write("noise", std::string(noise, sizeof noise - 1));
    messages.clear();
    plat::LoadSettings(folder.File("noise"), &s, &messages);
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_EQ(s, plat::Settings{});
}

TEST(Settings, SaveReplacesTheFileAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder.File("settings");
    std::string error;
    folder.Write("settings", "scale = 5\n");
    ASSERT_TRUE(plat::SaveSettings(path, Unusual(), &error));
    EXPECT_FALSE(folder.Exists("settings.tmp"));
    EXPECT_NE(folder.Read("settings").find("scale = 3\n"), std::string::npos);
    // Where the folder cannot be made the old file stays and the caller hears of it.
    folder.Write("file", "x");
    // "file" is a regular file, so no folder of that name can be made to hold the settings.
    EXPECT_FALSE(plat::SaveSettings(folder.File("file/settings"), Unusual(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(Settings, CommandLineOverridesTheFileForOneRun) {
    plat::PortOptions o;
    o.fullscreen = false;  // from the file
    o.scale = 2;
    o.mouseSensitivity = 150;
    o.language = 1;
    std::string error;
    // The options already hold the file's values, and parsing changes only those named by an
    // argument. Here "auto" replaces language 1 with -1.
    ASSERT_TRUE(
        plat::ParsePortOptions({"--fullscreen", "--language", "auto", "--mute"}, &o, &error));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.scale, 2);  // kept from the file
    EXPECT_EQ(o.mouseSensitivity, 150);
    EXPECT_EQ(o.language, -1);
    EXPECT_TRUE(o.mute);
    // 24 is one below the lowest sensitivity allowed.
    EXPECT_FALSE(plat::ParsePortOptions({"--sensitivity", "24"}, &o, &error));
    EXPECT_FALSE(plat::ParsePortOptions({"--language", "latin"}, &o, &error));
}

// Alt+Enter and the options' row: the run and the file take the choice over a
// command line's --window, and the file keeps what else it held, not the run's
// command-line values.
TEST(Settings, FullScreenChosenWhilePlayingIsSavedForTheNextStart) {
    TempFolder folder;
    plat::Settings saved = Unusual();
    saved.fullscreen = true;
    plat::Settings run = saved;
    run.fullscreen = false;  // --window
    run.mute = false;        // as with --mute off
    plat::SavedSettings() = saved;
    plat::RunSettings() = run;
    plat::SetSettingsPath(folder.File("settings"));
    plat::ChooseFullscreen(true);
    EXPECT_TRUE(plat::RunSettings().fullscreen);
    // The second choice differs from the saved true, so reading false back proves that the file
    // was written again.
    plat::ChooseFullscreen(false);
    plat::SetSettingsPath("");
    EXPECT_FALSE(plat::RunSettings().fullscreen);
    plat::Settings back;
    std::vector<std::string> messages;
    plat::LoadSettings(folder.File("settings"), &back, &messages);
    EXPECT_FALSE(back.fullscreen);
    // With the one chosen field put back, the rest must equal the saved values. Mute shows the
    // difference: it is off in the run but has to stay on in the file.
    back.fullscreen = true;
    EXPECT_EQ(back, saved);
    // Both objects are shared by the whole process, so later tests would otherwise start with
    // these values.
    plat::RunSettings() = plat::SavedSettings() = plat::Settings{};
}

TEST(Language, LocaleTable) {
    struct Case {
        const char* locale;
        int32_t language;
    };
    // The language part must match whole, so "dee_DE" gives -1 and not German. German is taken
    // with or without a country, but English needs GB or US: "en" alone, "en_AU" and "en_GBR" all
    // give -1.
    const Case cases[] = {
        {"de_DE.UTF-8", 0}, {"de", 0},           {"de_AT@euro", 0},   {"nl_NL.UTF-8", 3},
        {"nl_BE", 3},       {"hu_HU.UTF-8", 4},  {"en_GB.UTF-8", 1},  {"en_US.UTF-8", 2},
        {"en_US", 2},       {"en_AU.UTF-8", -1}, {"en", -1},          {"C", -1},
        {"C.UTF-8", -1},    {"POSIX", -1},       {"fr_FR.UTF-8", -1}, {"", -1},
        {"dee_DE", -1},     {"en_GBR", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(plat::LanguageFromLocale(c.locale), c.language);
    }
}

TEST(Language, EnvironmentInTheCLibrarysOrder) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        int32_t language;
    };
    // The first variable that is neither unset nor empty decides alone. "C.UTF-8" in LC_ALL gives
    // -1 and does not fall through to the Hungarian or Dutch values behind it.
    const Case cases[] = {
        {nullptr, nullptr, "nl_NL.UTF-8", 3}, {nullptr, "hu_HU", "nl_NL.UTF-8", 4},
        {"de_DE", "hu_HU", "nl_NL.UTF-8", 0}, {"", "", "en_GB", 1},  // empty counts as unset
        {"C.UTF-8", "hu_HU", "nl_NL", -1},    {nullptr, nullptr, nullptr, -1},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The values are copied because a later setenv may invalidate what getenv returned; `had`
    // tells an unset variable from an empty one.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const Case& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) {
                setenv(names[i], values[i], 1);
            } else {
                unsetenv(names[i]);
            }
        }
        // A check that does not stop the test, so the loop below still restores the environment
        // after a failure.
        EXPECT_EQ(plat::EnvironmentLanguage(), c.language) << c.lang;
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i]) {
            setenv(names[i], saved[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

TEST(Language, NamesAreTheFolders) {
    for (int32_t i = 0; i < plat::kLanguageCount; ++i)
        EXPECT_EQ(plat::LanguageFromName(plat::kLanguageNames[i]), i);
    EXPECT_EQ(plat::LanguageFromName("US"), -1);
    // "auto" gives the same -1 as an unknown name, so a caller that accepts it has to tell the two
    // apart itself.
    EXPECT_EQ(plat::LanguageFromName("auto"), -1);
}

}  // namespace
