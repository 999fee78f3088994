// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Options.h"

#include <charconv>

#include "platform/Language.h"
#include "platform/Settings.h"

namespace plat {
namespace {

// Turns the command line into a PortOptions and supplies the help text. ParsePortOptions walks the
// arguments once, working on a copy of the caller's options, so what the caller already held
// serves as the default and a later option overrides an earlier one. Numbers go through one strict
// parser, and the capture list splits on commas and uses that same parser for each item. The first
// bad argument stops the walk with a message, and the caller's options stay as they were; the copy
// is written back only after everything has passed.
template <typename T>
bool ParseNumber(const std::string& text, T* value) {
    // from_chars skips no leading blanks and takes no plus sign; a minus is accepted only for
    // signed types. An empty text or a number too big for T sets ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The end check refuses trailing characters: "12x" converts to 12 but stops at the x, so it is
    // rejected.
    return ec == std::errc() && end == text.data() + text.size();
}

// Appends to what `frames` already holds, and on a bad item leaves the earlier ones in it;
// ParsePortOptions can live with that because it drops its whole copy on failure.
bool ParseFrameList(const std::string& text, std::vector<uint64_t>* frames) {
    size_t start = 0;
    // The comparison includes size() so that an empty last item is still looked at: for "3," start
    // becomes 2, the item is empty and the list is refused. "3,7" yields 3, then 7, and leaves by
    // the break.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint64_t frame;
        if (!ParseNumber(item, &frame)) return false;
        frames->push_back(frame);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !frames->empty();
}

}  // namespace

// The string literals are joined into one constant, so the caller must not free it. Ranges and
// defaults are plain text here: a change to the checks in ParsePortOptions or to the defaults in
// PortOptions has to be repeated by hand.
const char* PortUsage() {
    return "usage: taldrin [--data DIR] [--window | --fullscreen] [--scale N]\n"
           "               [--backend sdl|headless] [--seed N] [--input SCRIPT]\n"
           "               [--record SCRIPT] [--capture FRAMES DIR] [--frames N]\n"
           "               [--trace FILE] [--audio-buffer N] [--audio-rate HZ]\n"
           "               [--audio-capture WAV]\n"
           "               [--filter sharp|nearest|linear] [--language NAME] [--mute]\n"
           "               [--sensitivity N] [--help] [--version]\n"
           "\n"
           "  --data DIR            the data folder (default: data beside the program,\n"
           "                        then the installed one)\n"
           "  --window              play in a window; --fullscreen (default) fills the screen\n"
           "  --scale N             window size as N times 800 x 600\n"
           "  --backend NAME        sdl (default) or headless (no display, virtual clock)\n"
           "  --seed N              fix the random seed instead of the calendar time\n"
           "  --input SCRIPT        play an input script (a recorded game replays in the window)\n"
           "  --record SCRIPT       record the game's input as a script (sdl backend)\n"
           "  --capture F,F,.. DIR  write the listed presented frames as DIR/frame-NNNNNN.png\n"
           "  --frames N            close the window after N presented frames\n"
           "  --trace FILE          write the GlobalMenu code in and out of every screen\n"
           "  --audio-buffer N      audio device buffer in sample frames (default 1024)\n"
           "  --audio-rate HZ       mix at this rate (default: the device's own; headless\n"
           "                        44100)\n"
           "  --audio-capture WAV   headless: write what was heard to WAV, the sounds\n"
           "                        started to WAV.txt\n"
           "  --filter NAME         scale the picture with nearest or linear alone (default:\n"
           "                        whole multiples sharp, the rest smooth)\n"
           "  --language NAME       german, english, us, holland or ungarn (default: the\n"
           "                        settings, else the locale's, else us)\n"
           "  --mute                no sound this run\n"
           "  --sensitivity N       mouse sensitivity in percent (25 to 400)\n"
           "\n"
           "Options set for one run what the settings file (~/.config/taldrin/settings)\n"
           "keeps; the game's options overlay (F10) changes the file.\n";
}

// `error` is written only on failure. The rule that joins --record and --backend is checked after
// the loop, since the two may come in either order or partly from the values passed in.
bool ParsePortOptions(const std::vector<std::string>& args, PortOptions* options,
                      std::string* error) {
    // All parsing writes to this copy, even values that then fail their range check, so a failed
    // call changes nothing for the caller.
    PortOptions o = *options;
    // Returns false in every case so that a branch can store its message and leave in one
    // statement.
    auto fail = [&](const std::string& message) {
        *error = message;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option itself when value() moves i on to the argument after it.
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: in "--input --mute" the script is named
        // "--mute" and the sound stays on. Advancing i here keeps the loop from reading the value
        // as an option.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Only sets a flag; parsing goes on, so a bad option after --help still fails the
            // call.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--window") {
            o.fullscreen = false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data") {
            if (!value(&o.dataDir)) return fail("--data needs a folder");
        } else if (a == "--scale") {
            // The order of the tests matters: a value must exist before it is parsed, and be
            // parsed before its range is checked. The default of 0 cannot be asked for here.
            if (!value(&v) || !ParseNumber(v, &o.scale) || o.scale < 1 || o.scale > 16)
                return fail("--scale needs a whole number from 1 to 16");
        } else if (a == "--backend") {
            if (!value(&o.backend) || (o.backend != "sdl" && o.backend != "headless"))
                return fail("--backend needs sdl or headless");
        } else if (a == "--seed") {
            uint32_t seed;
            // Parsed into a plain integer first because from_chars cannot fill an optional; the
            // optional stays empty unless the option was given, which makes a seed of 0 different
            // from none.
            if (!value(&v) || !ParseNumber(v, &seed)) return fail("--seed needs a number");
            o.seed = seed;
        } else if (a == "--input") {
            if (!value(&o.inputScript)) return fail("--input needs a script file");
        } else if (a == "--record") {
            if (!value(&o.recordScript)) return fail("--record needs a script file");
        } else if (a == "--capture") {
            // The one option that takes two arguments: "--capture 10,20 out" reads the list, then
            // the folder, by two calls of value().
            if (!value(&v) || !ParseFrameList(v, &o.captureFrames))
                return fail("--capture needs a comma-separated list of frame numbers");
            if (!value(&o.captureDir)) return fail("--capture needs a folder after the frames");
        } else if (a == "--frames") {
            uint64_t frames;
            if (!value(&v) || !ParseNumber(v, &frames)) return fail("--frames needs a number");
            o.frames = frames;
        } else if (a == "--trace") {
            if (!value(&o.traceFile)) return fail("--trace needs a file");
        } else if (a == "--audio-buffer") {
            if (!value(&v) || !ParseNumber(v, &o.audioBufferFrames) || o.audioBufferFrames < 64 ||
                o.audioBufferFrames > 16384)
                return fail("--audio-buffer needs a number of sample frames from 64 to 16384");
        } else if (a == "--audio-rate") {
            if (!value(&v) || !ParseNumber(v, &o.audioRate) || o.audioRate < 8000 ||
                o.audioRate > 192000)
                return fail("--audio-rate needs a rate in Hz from 8000 to 192000");
        } else if (a == "--audio-capture") {
            if (!value(&o.audioCapture)) return fail("--audio-capture needs a WAV file");
        } else if (a == "--filter") {
            if (!value(&v) || (v != "sharp" && v != "nearest" && v != "linear"))
                return fail("--filter needs sharp, nearest or linear");
            // The check above let only three names through, so the last case can only be "sharp".
            o.filter = v == "linear"    ? ScaleFilter::Linear
                       : v == "nearest" ? ScaleFilter::Nearest
                                        : ScaleFilter::Sharp;
        } else if (a == "--language") {
            // "auto" is let through before the name lookup; any other name for which the lookup
            // gives a negative number is refused.
            if (!value(&v) || (v != "auto" && LanguageFromName(v) < 0))
                return fail("--language needs german, english, us, holland, ungarn or auto");
            o.language = LanguageFromName(v);
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--sensitivity") {
            if (!value(&v) || !ParseNumber(v, &o.mouseSensitivity) ||
                o.mouseSensitivity < kMinSensitivity || o.mouseSensitivity > kMaxSensitivity)
                return fail("--sensitivity needs a percentage from 25 to 400");
        } else {
            return fail("unknown option " + a);
        }
    }
    // Games are recorded from a real window; headless there is nothing to record.
    if (!o.recordScript.empty() && o.backend == "headless")
        return fail("--record records a game played in a window; it needs the sdl backend");
    *options = o;
    return true;
}

}  // namespace plat
