// SPDX-License-Identifier: GPL-3.0-or-later
// The broadcasts and the address: scripts spoken by espeak-ng, framed by a station's
// ident and passed through an old receiver.
#pragma once

#include <string>
#include <vector>

#include "Sound.h"

namespace snd {

inline constexpr int kRadioRate = 11025;

// A script is a text file of lines:
//   # ...                    a comment
//   @radio network|shortwave|hall   the receiving chain (default network)
//   @ident NAME              the station's ident (a short piece of music)
//   @voice VOICE WPM PITCH   espeak-ng voice, speed in words a minute, pitch 0-99
//   @pause SECONDS           silence
//   @battle                  from here on, guns and blasts in the distance behind it
//   anything else            text; lines run together until a blank line or '@'
struct ScriptSegment {
    enum Kind { kIdent, kSpeech, kPause, kBattle } kind;
    std::string name;  // ident name, or the voice of a speech
    int wordsPerMinute = 160;
    int pitch = 50;
    std::string text;
    double seconds = 0;
};

struct Script {
    std::string radio = "network";
    std::vector<ScriptSegment> segments;
};

// False with `error` ("line N: ...") on an unknown directive or a bad argument.
bool ParseScript(const std::string& text, Script& script, std::string& error);

// Runs espeak-ng and returns its samples at its own rate (22050 Hz), peak 1.
bool Speak(const std::string& espeak, const ScriptSegment& speech, std::vector<float>& out,
           std::string& error);

// Renders a whole script as a broadcast at kRadioRate.
bool RenderBroadcast(const std::string& espeak, const Script& script, uint64_t seed, Sound& out,
                     std::string& error);

}  // namespace snd
