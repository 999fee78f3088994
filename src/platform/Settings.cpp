// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Browser.h"
#include "platform/Language.h"
#include "platform/Options.h"
#include "platform/Platform.h"
#include "platform/SoundBus.h"
#include "platform/UserFolders.h"

namespace plat {
namespace {

// Reads, writes and applies the player's settings as key = value text. LoadSettings reads the file
// and passes its text to ParseSettings, which trims each line and lets Apply check and store one
// value; SaveSettings writes what FormatSettings produces. Two shared copies exist: runSettings
// drives this run, and savedSettings is what SaveRunSettings writes. SetSettingsPath must have
// been called before SaveRunSettings writes anything. The position of a name in the table below is
// the number stored in Settings::filter, so reordering the names changes what a stored number
// means.
constexpr const char* kFilterNames[] = {"sharp", "nearest", "linear"};

// Carriage returns are trimmed too, so a file with CRLF line ends parses the same. Text of nothing
// but blanks gives an empty string.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The whole text must be a number in range, and `value` is left untouched otherwise. from_chars
// stops at the first character it cannot use, so the check on `end` refuses "80%"; it also takes
// no leading plus sign or blank.
bool ParseInt(const std::string& text, int low, int high, int* value) {
    int v;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    *value = v;
    return true;
}

// Matching is exact and in lower case: "Yes" is refused and leaves `value` as it was.
bool ParseBool(const std::string& text, bool* value) {
    if (text == "yes" || text == "on" || text == "true" || text == "1") {
        *value = true;
    } else if (text == "no" || text == "off" || text == "false" || text == "0") {
        *value = false;
    } else {
        return false;
    }
    return true;
}

// Applies one key's value; an empty reason when it was used.
std::string Apply(const std::string& key, const std::string& value, Settings* s) {
    // Serves every whole-number setting, including scale, which is no percentage. An out-of-range
    // value is refused rather than clamped, so the field keeps what it had: master_volume = 120
    // gives a message and no change.
    auto percent = [&](int* field, int low, int high) -> std::string {
        if (ParseInt(value, low, high, field)) return "";
        return key + " needs a whole number from " + std::to_string(low) + " to " +
               std::to_string(high);
    };
    auto flag = [&](bool* field) -> std::string {
        return ParseBool(value, field) ? "" : key + " needs yes or no";
    };
    if (key == "fullscreen") return flag(&s->fullscreen);
    if (key == "scale") return percent(&s->scale, 0, 16);
    if (key == "filter") {
        // The bound must match the length of kFilterNames.
        for (int i = 0; i < 3; ++i) {
            if (value == kFilterNames[i]) {
                s->filter = i;
                return "";
            }
        }
        return "filter needs sharp, nearest or linear";
    }
    if (key == "master_volume") return percent(&s->masterVolume, 0, 100);
    if (key == "music_volume") return percent(&s->musicVolume, 0, 100);
    if (key == "effects_volume") return percent(&s->effectsVolume, 0, 100);
    if (key == "mute") return flag(&s->mute);
    if (key == "mouse_sensitivity")
        return percent(&s->mouseSensitivity, kMinSensitivity, kMaxSensitivity);
    if (key == "gamepad_speed") return percent(&s->gamepadSpeed, kMinPadSpeed, kMaxPadSpeed);
    if (key == "language") {
        // The name auto is handled before the lookup because it is stored as -1, and a negative
        // lookup result means an unknown name.
        if (value == "auto") {
            s->language = -1;
            return "";
        }
        const int32_t l = LanguageFromName(value);
        if (l < 0) return "language needs auto, german, english, us, holland or ungarn";
        s->language = l;
        return "";
    }
    // This key gets its own message, since a player may well look for it here; it is skipped like
    // an unknown one.
    if (key == "videos")
        return "videos is kept in the high-score file (the options overlay, F10, changes it)";
    return "unknown setting " + key;
}

Settings runSettings;
Settings savedSettings;
std::string settingsPath;

}  // namespace

void ParseSettings(const std::string& text, Settings* settings,
                   std::vector<std::string>* messages) {
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted as well, so the number in a message matches the line an
    // editor shows.
    for (int n = 1; std::getline(lines, line); ++n) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // The first equals sign splits the line, so any further one belongs to the value.
        const size_t eq = t.find('=');
        std::string reason;
        if (eq == std::string::npos) {
            reason = "not a key = value line";
        } else {
            // Values go straight into `settings`: where a key is repeated, the last usable line
            // wins, and keys that are absent keep what the caller put there.
            reason = Apply(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)), settings);
        }
        if (!reason.empty()) messages->push_back("line " + std::to_string(n) + ": " + reason);
    }
}

// The explanations start with # so that ParseSettings skips them and the text reads back to the
// same values. `filter`, and `language` unless negative, index name tables directly and must be in
// range.
std::string FormatSettings(const Settings& s) {
    std::ostringstream o;
    auto yes = [](bool b) { return b ? "yes" : "no"; };
    o << "# Taldrin's settings: key = value. Lines it cannot use are skipped with a message.\n"
      << "# Whether the videos play is kept in the high-score file (F10 in the game).\n"
      << "fullscreen = " << yes(s.fullscreen) << "\n"
      << "# window size as a multiple of 800 x 600, 0 to fit the screen\n"
      << "scale = " << s.scale << "\n"
      << "# sharp, nearest or linear\n"
      << "filter = " << kFilterNames[s.filter] << "\n"
      << "# percent\n"
      << "master_volume = " << s.masterVolume << "\n"
      << "music_volume = " << s.musicVolume << "\n"
      << "effects_volume = " << s.effectsVolume << "\n"
      << "mute = " << yes(s.mute) << "\n"
      << "# percent, " << kMinSensitivity << " to " << kMaxSensitivity << "\n"
      << "mouse_sensitivity = " << s.mouseSensitivity << "\n"
      << "gamepad_speed = " << s.gamepadSpeed << "\n"
      << "# auto (from the locale), german, english, us, holland or ungarn\n"
      << "language = " << (s.language < 0 ? "auto" : kLanguageNames[s.language]) << "\n";
    return o.str();
}

std::string SettingsPath() {
    const std::string config = XdgConfigHome();
    return config.empty() ? "" : config + "/taldrin/settings";
}

void LoadSettings(const std::string& path, Settings* settings, std::vector<std::string>* messages) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is normal on a first start, so it alone stays silent.
        if (errno != ENOENT) messages->push_back("cannot read: " + std::string(strerror(errno)));
        return;
    }
    std::string text;
    char buffer[4096];
    ssize_t n;
    // A settings file is a few hundred bytes; more than this is not one.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 65536)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // A negative count means the last read failed. Nothing is parsed then, so a half-read file
    // cannot change some of the settings and not others.
    if (n < 0) {
        messages->push_back("cannot read: " + std::string(strerror(errno)));
        return;
    }
    ParseSettings(text, settings, messages);
}

bool SaveSettings(const std::string& path, const Settings& settings, std::string* error) {
    const size_t slash = path.rfind('/');
    // A bare file name has no folder part, so there is nothing to make.
    if (slash != std::string::npos && !MakeFolders(path.substr(0, slash))) {
        *error = "cannot make the folder of " + path;
        return false;
    }
    // The temporary file lies beside the target, which keeps the rename within one folder. A
    // leftover from an earlier run is removed first, because O_EXCL refuses an existing file.
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = "cannot write " + temp + ": " + strerror(errno);
        return false;
    }
    const std::string text = FormatSettings(settings);
    // A short write counts as failure, so a truncated text is never renamed into place.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    // The rename is tried only after both the write and the close succeeded. Until it succeeds,
    // the old settings file stays whole.
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + path + ": " + strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Announced only once the new file stands under its final name.
    browser::FileSaved();
    return true;
}

Settings& RunSettings() {
    return runSettings;
}
Settings& SavedSettings() {
    return savedSettings;
}
void SetSettingsPath(const std::string& path) {
    settingsPath = path;
}

void ApplySoundSettings() {
    // Apply keeps volumes within 0 to 100, so the gain stays within 0 to 1: 50 percent gives 0.5 *
    // 0.5 = 0.25.
    auto gain = [](int percent) {
        const float f = static_cast<float>(percent) / 100;
        return f * f;
    };
    SetBusGain(SoundBus::Master, gain(runSettings.masterVolume));
    SetBusGain(SoundBus::Music, gain(runSettings.musicVolume));
    SetBusGain(SoundBus::Effects, gain(runSettings.effectsVolume));
    SetMuted(runSettings.mute);
}

void SaveRunSettings() {
    // An empty path switches saving off, and a replayed script must not overwrite the player's own
    // choices.
    if (settingsPath.empty() || ReplayingScript()) return;
    std::string error;
    // savedSettings is written, not runSettings, so command line overrides for this run do not end
    // up in the file.
    if (!SaveSettings(settingsPath, savedSettings, &error))
        std::fprintf(stderr, "taldrin: settings: %s\n", error.c_str());
}

void ChooseFullscreen(bool fullscreen) {
    // Both copies are set before saving, because SaveRunSettings reads savedSettings.
    runSettings.fullscreen = savedSettings.fullscreen = fullscreen;
    SetFullscreen(fullscreen);
    SaveRunSettings();
}

}  // namespace plat
