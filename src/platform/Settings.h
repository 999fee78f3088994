// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings, kept in $XDG_CONFIG_HOME/taldrin/settings as `key = value`
// lines. The file is read tolerantly: a line that cannot be used is skipped with a
// message and the rest still counts. Whether the videos play is not kept here but in
// the high-score table, where the game reads it.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct Settings {
    bool fullscreen = true;
    int scale = 0;           // 0 picks one
    int filter = 0;          // ScaleFilter
    int masterVolume = 100;  // percent, each
    int musicVolume = 100;
    int effectsVolume = 100;
    bool mute = false;
    int mouseSensitivity = 100;  // percent of the pointer's motion
    int language = -1;           // -1: the locale's, else the build's
    int gamepadSpeed = 100;      // percent of the stick's cursor speed

    bool operator==(const Settings&) const = default;
};

inline constexpr int kMinSensitivity = 25, kMaxSensitivity = 400;
inline constexpr int kMinPadSpeed = 25, kMaxPadSpeed = 400;

// Reads `text` over `settings`; every skipped line adds one message ("line N: ...").
void ParseSettings(const std::string& text, Settings* settings, std::vector<std::string>* messages);
std::string FormatSettings(const Settings& settings);

// XdgConfigHome()/taldrin/settings; empty without a home.
std::string SettingsPath();
// A missing file leaves the defaults without a message; one that cannot be read
// gives one.
void LoadSettings(const std::string& path, Settings* settings, std::vector<std::string>* messages);
// Written to a fresh file renamed over the old one; false (with a message) on failure.
bool SaveSettings(const std::string& path, const Settings& settings, std::string* error);

// The settings of this run (the file's, with the command line over them) and the
// ones the file keeps; a change made while playing goes to both.
Settings& RunSettings();
Settings& SavedSettings();
// Writes SavedSettings() to SettingsPath() when the run has one (none for tests in
// process) and is no replay; failure is logged.
void SaveRunSettings();
// Full screen or a window chosen while playing (Alt+Enter or the options): switched,
// and kept for this run and the next start, whatever the command line asked for this
// one, as every change made while playing is.
void ChooseFullscreen(bool fullscreen);
void SetSettingsPath(const std::string& path);
// Hands RunSettings()'s volumes and mute to the mixer's buses. A percentage p is the
// gain (p/100)^2, so that the steps sound about even.
void ApplySoundSettings();

}  // namespace plat
