// SPDX-License-Identifier: GPL-3.0-or-later
// The recordings of the history pages: the three broadcasts and the address, with the
// names and words that both their scripts and their pages use.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace onair {

struct Broadcast {
    const char* sound;    // under sfx/
    const char* script;   // under the sound generator's texts/
    const char* label;    // on the radio page's button, in every language
    const char* station;  // the name its announcer says
};

// In the order of the radio page's buttons.
const std::array<Broadcast, 3>& Broadcasts();

struct Address {
    const char* sound;
    const char* script;
    const char* name;     // his name alone, for the pages in other languages
    const char* speaker;  // his title and name, as the announcer says them
    const char* office;   // what the announcer calls him
    const char* place;    // where he speaks from
    // Sentences of the speech, in the order spoken; the speech page quotes them.
    std::vector<const char*> quote;
};

const Address& TheAddress();

// Replaces the catalogue's words in a script: $STATION (the station of the broadcast
// whose script this is), $SPEAKER, $OFFICE, $PLACE and $QUOTE (the quoted sentences).
// False, with `error`, for a token it does not know or one that does not belong to
// this script.
bool ExpandScript(const std::string& scriptName, const std::string& text, std::string& out,
                  std::string& error);

}  // namespace onair
