// The high-score table over any "scores" file: the container and then the table's
// own checks of what it holds.
#include <cstdint>

#include "FuzzSupport.h"
#include "scores/HighScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("scores", data, size);
    LoadHighScores();
    DropFuzzMessages();
    return 0;
}
