#include "platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Backend.h"
#include "platform/Gamepad.h"
#include "platform/KeyNames.h"
#include "platform/Language.h"
#include "platform/Settings.h"

namespace plat {
namespace {

template <typename T>
bool Number(const std::string& text, T* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

struct Simple {
    const char* word;
    ScriptEventType type;
};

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

}  // namespace

bool ParseInputScript(const std::string& text, InputScript* script, std::string* error) {
    InputScript result;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool sawEvent = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (w[0] == "seed") {
            uint32_t seed;
            if (sawEvent || result.seed) return fail("seed must come first, once");
            if (w.size() != 2 || !Number(w[1], &seed)) return fail("seed needs one number");
            result.seed = seed;
            continue;
        }
        if (w[0] == "language") {
            if (sawEvent || result.language) return fail("language must come first, once");
            const int32_t language = w.size() == 2 ? LanguageFromName(w[1]) : -1;
            if (language < 0) return fail("language needs one of german english us holland ungarn");
            result.language = language;
            continue;
        }
        if (w[0] == "sensitivity" || w[0] == "padspeed") {
            const bool mouse = w[0] == "sensitivity";
            std::optional<int>& field = mouse ? result.mouseSensitivity : result.gamepadSpeed;
            int percent;
            if (sawEvent || field) return fail(w[0] + " must come first, once");
            if (w.size() != 2 || !Number(w[1], &percent) || percent < 25 || percent > 400)
                return fail(w[0] + " needs a percentage from 25 to 400");
            field = percent;
            continue;
        }
        ScriptEvent e;
        if (w.size() < 2 || !Number(w[0], &e.frame)) return fail("expected FRAME EVENT");
        const std::string& verb = w[1];
        size_t args = w.size() - 2;
        if (verb == "move") {
            if (args != 2 || !Number(w[2], &e.x) || !Number(w[3], &e.y))
                return fail("move needs X and Y");
            e.type = ScriptEventType::Move;
        } else if (verb == "key") {
            if (args != 2) return fail("key needs NAME and down or up");
            e.key = KeyCodeFromName(w[2]);
            if (e.key == 0) return fail("unknown key " + w[2]);
            if (w[3] != "down" && w[3] != "up") return fail("key needs down or up");
            e.down = w[3] == "down";
            e.type = ScriptEventType::Key;
        } else if (verb == "pad") {
            if (args != 2) return fail("pad needs BUTTON and down or up");
            const PadButton button = PadButtonFromName(w[2]);
            if (button == PadButton::Count) return fail("unknown pad button " + w[2]);
            if (w[3] != "down" && w[3] != "up") return fail("pad needs down or up");
            e.key = static_cast<uint8_t>(button);
            e.down = w[3] == "down";
            e.type = ScriptEventType::PadButton;
        } else if (verb == "stick") {
            if (args != 2 || !Number(w[2], &e.x) || !Number(w[3], &e.y) || e.x < -32768 ||
                e.x > 32767 || e.y < -32768 || e.y > 32767)
                return fail("stick needs X and Y from -32768 to 32767");
            e.type = ScriptEventType::PadStick;
        } else if (verb == "clock") {
            if (args != 2 || !Number(w[2], &e.ticks) || !Number(w[3], &e.rate) || !(e.rate > 0))
                return fail("clock needs TICKS and RATE");
            e.type = ScriptEventType::Clock;
        } else {
            auto it = std::find_if(std::begin(kSimple), std::end(kSimple),
                                   [&](const Simple& s) { return verb == s.word; });
            if (it == std::end(kSimple)) return fail("unknown event " + verb);
            if (args != 0) return fail(verb + " takes no arguments");
            e.type = it->type;
        }
        sawEvent = true;
        result.events.push_back(e);
    }
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    *script = std::move(result);
    return true;
}

bool LoadInputScript(const std::string& path, InputScript* script, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    // A folder opens as a stream that reads as empty; a pipe is a fine script.
    std::error_code ec;
    if (!in || std::filesystem::is_directory(path, ec)) {
        *error = "cannot read the input script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (!ParseInputScript(text.str(), script, &why)) {
        *error = path + ": " + why;
        return false;
    }
    if (script->seed) SetScriptSeed(*script->seed);
    if (script->language) SetGameLanguage(*script->language);
    if (script->mouseSensitivity) RunSettings().mouseSensitivity = *script->mouseSensitivity;
    if (script->gamepadSpeed) RunSettings().gamepadSpeed = *script->gamepadSpeed;
    return true;
}

ScriptPacing::ScriptPacing(InputScript* script) {
    for (const ScriptEvent& e : script->events)
        if (e.type == ScriptEventType::Clock) lines_.push_back(e);
    std::erase_if(script->events,
                  [](const ScriptEvent& e) { return e.type == ScriptEventType::Clock; });
}

bool ScriptPacing::Take(uint64_t frame, uint32_t* ticks, float* rate) {
    while (next_ < lines_.size() && lines_[next_].frame < frame)
        ++next_;
    if (next_ >= lines_.size() || lines_[next_].frame != frame) return false;
    *ticks = lines_[next_].ticks;
    *rate = lines_[next_].rate;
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
    for (const Simple& simple : kSimple) {
        if (simple.type == e.type) return s + simple.word;
    }
    return s;
}

}  // namespace plat
