// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Gamepad.h"
#include "platform/KeyNames.h"
#include "platform/Language.h"
#include "platform/Settings.h"

namespace plat {
namespace {

// Reads input scripts, text with one setting or event a line, and writes events back in the same
// form. ParseInputScript and LoadInputScript both feed a ScriptReader line by line and take the
// result from Finish, sorted by frame; only LoadInputScript also puts the script's settings into
// effect. ScriptPacing then moves the clock events out of the script and hands them out as frames
// go by. Number accepts a text only when the whole of it is a number in range, so "12x" is
// refused.
template <typename T>
bool Number(const std::string& text, T* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

#if defined(__EMSCRIPTEN__)
// Emscripten's libc++ has no floating-point from_chars. The game sets no locale, so
// strtof reads the C form; the signs and spaces it would also take are refused.
bool Number(const std::string& text, float* value) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    *value = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}
#endif

struct Simple {
    const char* word;
    ScriptEventType type;
};

// The events without arguments. Line searches the table by word and FormatScriptEvent by type, so
// an entry here serves both directions.
constexpr Simple kSimple[] = {
    {"ldown", ScriptEventType::LeftDown},
    {"lup", ScriptEventType::LeftUp},
    {"rdown", ScriptEventType::RightDown},
    {"rup", ScriptEventType::RightUp},
    {"minimise", ScriptEventType::Minimise},
    {"restore", ScriptEventType::Restore},
    {"lose-surfaces", ScriptEventType::LoseSurfaces},
    {"pad-unplug", ScriptEventType::PadUnplug},
    {"pad-plug", ScriptEventType::PadPlug},
    {"quit", ScriptEventType::Quit},
};

// Takes a script a line at a time, so that a file is read in pieces and its text is
// never held whole.
class ScriptReader {
  public:
    // False with "line N: reason".
    bool Line(std::string_view text, std::string* error);
    InputScript Finish();

  private:
    InputScript result_;
    int lineNumber_ = 0;
    bool sawEvent_ = false;
};

bool ScriptReader::Line(std::string_view text, std::string* error) {
    // Counted before any return, so blank and comment lines keep the numbers in error messages
    // true to the file.
    ++lineNumber_;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(lineNumber_) + ": " + why;
        return false;
    };
    // A NUL would end the message's text in the middle of the word it names.
    if (text.find('\0') != std::string_view::npos) return fail("a NUL character");
    // Checked before the comment is cut off, so a long comment counts towards the limit too.
    if (text.size() > kMaxScriptLine)
        return fail("longer than " + std::to_string(kMaxScriptLine) + " characters");
    std::string line(text.substr(0, text.find('#')));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;)
        w.push_back(word);
    if (w.empty()) return true;
    if (w[0] == "seed") {
        uint32_t seed;
        // sawEvent_ turns true at the first accepted event, which closes the settings part of the
        // script. The optional itself shows whether the setting was already given. The other
        // settings below follow the same rule.
        if (sawEvent_ || result_.seed) return fail("seed must come first, once");
        if (w.size() != 2 || !Number(w[1], &seed)) return fail("seed needs one number");
        result_.seed = seed;
        return true;
    }
    if (w[0] == "language") {
        if (sawEvent_ || result_.language) return fail("language must come first, once");
        // A wrong number of words also becomes -1, so one message serves both mistakes.
        const int32_t language = w.size() == 2 ? LanguageFromName(w[1]) : -1;
        if (language < 0) return fail("language needs one of german english us holland ungarn");
        result_.language = language;
        return true;
    }
    if (w[0] == "sensitivity" || w[0] == "padspeed") {
        const bool mouse = w[0] == "sensitivity";
        // The reference lets both words share the checks and the store below.
        std::optional<int>& field = mouse ? result_.mouseSensitivity : result_.gamepadSpeed;
        int percent;
        if (sawEvent_ || field) return fail(w[0] + " must come first, once");
        if (w.size() != 2 || !Number(w[1], &percent) || percent < 25 || percent > 400)
            return fail(w[0] + " needs a percentage from 25 to 400");
        field = percent;
        return true;
    }
    if (w[0] == "volume") {
        std::array<int, 3> v{};
        if (sawEvent_ || result_.volumes) return fail("volume must come first, once");
        // With a wrong word count the loop never starts, so w is not read past its end. The values
        // go into result_ only when all three are good.
        bool good = w.size() == 4;
        for (size_t i = 0; good && i < 3; ++i)
            good = Number(w[i + 1], &v[i]) && v[i] >= 0 && v[i] <= 100;
        if (!good) return fail("volume needs three percentages from 0 to 100");
        result_.volumes = v;
        return true;
    }
    if (w[0] == "mute" || w[0] == "fullscreen") {
        std::optional<bool>& field = w[0] == "mute" ? result_.mute : result_.fullscreen;
        if (sawEvent_ || field) return fail(w[0] + " must come first, once");
        if (w.size() != 2 || (w[1] != "yes" && w[1] != "no"))
            return fail(w[0] + " needs yes or no");
        field = w[1] == "yes";
        return true;
    }
    ScriptEvent e;
    // A line that is not a setting must begin with a frame number, so a misspelled setting is
    // reported as "expected FRAME EVENT".
    if (w.size() < 2 || !Number(w[0], &e.frame)) return fail("expected FRAME EVENT");
    const std::string& verb = w[1];
    size_t args = w.size() - 2;
    if (verb == "move") {
        if (args != 2 || !Number(w[2], &e.x) || !Number(w[3], &e.y))
            return fail("move needs X and Y");
        e.type = ScriptEventType::Move;
    } else if (verb == "key") {
        if (args != 2) return fail("key needs NAME and down, up or repeat");
        e.key = KeyCodeFromName(w[2]);
        // Code 0 stands for an unknown name, so it cannot be scripted as a key.
        if (e.key == 0) return fail("unknown key " + w[2]);
        if (w[3] != "down" && w[3] != "up" && w[3] != "repeat")
            return fail("key needs down, up or repeat");
        // A repeat counts as down, since the key is still held.
        e.down = w[3] != "up";
        e.type = w[3] == "repeat" ? ScriptEventType::KeyRepeat : ScriptEventType::Key;
    } else if (verb == "pad") {
        if (args != 2) return fail("pad needs BUTTON and down or up");
        const PadButton button = PadButtonFromName(w[2]);
        if (button == PadButton::Count) return fail("unknown pad button " + w[2]);
        if (w[3] != "down" && w[3] != "up") return fail("pad needs down or up");
        // The button travels in the key field; FormatScriptEvent casts it back.
        e.key = static_cast<uint8_t>(button);
        e.down = w[3] == "down";
        e.type = ScriptEventType::PadButton;
    } else if (verb == "stick") {
        if (args != 2 || !Number(w[2], &e.x) || !Number(w[3], &e.y) || e.x < -32768 ||
            e.x > 32767 || e.y < -32768 || e.y > 32767)
            return fail("stick needs X and Y from -32768 to 32767");
        e.type = ScriptEventType::PadStick;
    } else if (verb == "clock") {
        // The negated comparison also refuses NaN, which a floating-point parse can return and
        // which compares false with everything.
        if (args != 2 || !Number(w[2], &e.ticks) || !Number(w[3], &e.rate) || !(e.rate > 0))
            return fail("clock needs TICKS and RATE");
        if (e.ticks > kMaxTicksPerFrame)
            return fail("clock TICKS over " + std::to_string(kMaxTicksPerFrame));
        // Negated as a whole for the same reason: a rate must be shown to lie within the bounds.
        if (!(e.rate >= kMinFrameRate && e.rate <= kMaxFrameRate))
            return fail("clock RATE outside " + std::to_string(static_cast<int>(kMinFrameRate)) +
                        " to " + std::to_string(static_cast<int>(kMaxFrameRate)));
        e.type = ScriptEventType::Clock;
    } else {
        auto it = std::find_if(std::begin(kSimple), std::end(kSimple),
                               [&](const Simple& s) { return verb == s.word; });
        if (it == std::end(kSimple)) return fail("unknown event " + verb);
        if (args != 0) return fail(verb + " takes no arguments");
        e.type = it->type;
    }
    // Reached only by a complete event; a refused line adds nothing to the list.
    sawEvent_ = true;
    result_.events.push_back(e);
    return true;
}

InputScript ScriptReader::Finish() {
    // Lines may come in any frame order. The stable sort keeps events of one frame in script
    // order, so a press written before its release on frame 5 stays before it.
    std::stable_sort(result_.events.begin(), result_.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // Moves the result out, so a reader is finished after this call.
    return std::move(result_);
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript* script, std::string* error) {
    ScriptReader reader;
    for (size_t at = 0; at < text.size();) {
        // Without a further newline, find gives npos and min turns it into the text's end, so an
        // unterminated last line is read as well. *script is set only after the last line has
        // passed.
        const size_t end = std::min(text.find('\n', at), text.size());
        if (!reader.Line(std::string_view(text).substr(at, end - at), error)) return false;
        at = end + 1;
    }
    *script = reader.Finish();
    return true;
}

bool LoadInputScript(const std::string& path, InputScript* script, std::string* error) {
    // A folder opens as a stream that reads as empty; a pipe is a fine script.
    std::error_code ec;
    std::ifstream in;
    // The error_code form does not throw; if the check itself fails, opening the file decides.
    // Binary mode may leave a carriage return at a line's end, which the splitting into words
    // drops as white space.
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        *error = "cannot read the input script " + path;
        return false;
    }
    ScriptReader reader;
    std::string line, why;
    std::vector<char> chunk(64 * 1024);
    uint64_t total = 0;
    auto take = [&] {
        if (reader.Line(line, &why)) return true;
        *error = path + ": " + why;
        return false;
    };
    for (;;) {
        // The last piece is usually short, which sets the stream's fail state but not bad().
        // gcount gives the bytes that did arrive, and the read after it yields 0 and ends the
        // loop.
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        if (in.bad()) {
            *error = "cannot read the input script " + path;
            return false;
        }
        total += got;
        // Counted as the data arrives, so an endless pipe is stopped as well.
        if (total > kMaxScriptBytes) {
            *error = path + ": over " + std::to_string(kMaxScriptBytes >> 20) + " MB";
            return false;
        }
        if (got == 0) break;
        for (size_t at = 0; at < got;) {
            const char* from = chunk.data() + at;
            const char* newline = static_cast<const char*>(std::memchr(from, '\n', got - at));
            const size_t n = newline ? static_cast<size_t>(newline - from) : got - at;
            // Kept to one character over the bound, which the reader then refuses.
            line.append(from, std::min(n, kMaxScriptLine + 1 - line.size()));
            // Moves past the full stretch, even when less of it was stored.
            at += n + (newline ? 1 : 0);
            // A line already over the limit does not wait for its newline but goes to the reader
            // at once, so memory stays bounded.
            if (!newline && line.size() <= kMaxScriptLine) break;  // goes on in the next piece
            if (!take()) return false;
            line.clear();
        }
    }
    // The last line may lack a newline and is then still waiting here.
    if (!line.empty() && !take()) return false;
    *script = reader.Finish();
    // Settings change only once the whole script has been accepted; a script with an error leaves
    // them as they were. Those the script does not name keep their values.
    if (script->seed) SetScriptSeed(*script->seed);
    if (script->language) SetGameLanguage(*script->language);
    if (script->mouseSensitivity) RunSettings().mouseSensitivity = *script->mouseSensitivity;
    if (script->gamepadSpeed) RunSettings().gamepadSpeed = *script->gamepadSpeed;
    Settings& run = RunSettings();
    if (script->volumes) {
        run.masterVolume = (*script->volumes)[0];
        run.musicVolume = (*script->volumes)[1];
        run.effectsVolume = (*script->volumes)[2];
    }
    if (script->mute) run.mute = *script->mute;
    if (script->fullscreen) run.fullscreen = *script->fullscreen;
    ApplySoundSettings();
    return true;
}

ScriptPacing::ScriptPacing(InputScript* script) {
    // Copies the clock lines in their order, which is by frame after Finish, and then erases them
    // from the caller's script. Take relies on that order.
    for (const ScriptEvent& e : script->events)
        if (e.type == ScriptEventType::Clock) lines_.push_back(e);
    std::erase_if(script->events,
                  [](const ScriptEvent& e) { return e.type == ScriptEventType::Clock; });
}

bool ScriptPacing::Take(uint64_t frame, uint32_t* ticks, float* rate) {
    // Lines for frames already past are dropped, so frames must be asked for in rising order. With
    // lines for 3 and 7, Take(5) skips the first and returns false, and Take(7) then finds the
    // second.
    while (next_ < lines_.size() && lines_[next_].frame < frame)
        ++next_;
    if (next_ >= lines_.size() || lines_[next_].frame != frame) return false;
    *ticks = lines_[next_].ticks;
    *rate = lines_[next_].rate;
    // A line is handed out once. A second line for the same frame is found only by another call
    // with that frame.
    ++next_;
    return true;
}

std::string FormatScriptEvent(const ScriptEvent& e) {
    std::string s = std::to_string(e.frame) + " ";
    switch (e.type) {
        case ScriptEventType::Move:
            return s + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
        case ScriptEventType::Key:
            return s + "key " + std::string(KeyNameFromCode(e.key)) + (e.down ? " down" : " up");
        case ScriptEventType::KeyRepeat:
            return s + "key " + std::string(KeyNameFromCode(e.key)) + " repeat";
        case ScriptEventType::PadButton:
            return s + "pad " + std::string(PadButtonName(static_cast<PadButton>(e.key))) +
                   (e.down ? " down" : " up");
        case ScriptEventType::PadStick:
            return s + "stick " + std::to_string(e.x) + " " + std::to_string(e.y);
        case ScriptEventType::Clock: {
            // Nine digits give every float back exactly.
            char rate[32];
            std::snprintf(rate, sizeof rate, "%.9g", static_cast<double>(e.rate));
            return s + "clock " + std::to_string(e.ticks) + " " + rate;
        }
        default:
            break;
    }
    // The remaining types have no arguments, so their word completes the line.
    for (const Simple& simple : kSimple) {
        if (simple.type == e.type) return s + simple.word;
    }
    return s;
}

}  // namespace plat
