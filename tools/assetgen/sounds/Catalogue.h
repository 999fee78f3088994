// Every file the generator writes, with how it is made and levelled.
#pragma once

#include <string>
#include <vector>

#include "Sound.h"

namespace snd {

// What the voices need from outside: the speech synthesiser and our scripts.
struct Context {
    std::string espeak = "espeak-ng";
    std::string textFolder;
};

struct Entry {
    const char* file;  // name under sfx/, spelt as the game spells it
    double peakDb;
    // Returns false (after a message on stderr) when the sound cannot be made.
    bool (*render)(const Context&, Sound&);
};

const std::vector<Entry>& Catalogue();

}  // namespace snd
