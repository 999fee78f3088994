// SPDX-License-Identifier: GPL-3.0-or-later
// The end of every game, won or lost: its cut-scene, or a picture with a jingle,
// then on to the high-score screen with the game's result.
#include "core/MenuCodes.h"
#include "core/Services.h"
#include "platform/Files.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"
#include "video/VideoPlayer.h"

namespace {

class Outcome : public ScreenLoop {
  public:
    Outcome(bool won, int32_t result)
        : ScreenLoop(won ? "pic\\win.pcx" : "pic\\lost.pcx",
                     won ? "sfx\\gewonnen.wav" : "sfx\\verloren.wav", {}),
          result_(result) {}

  private:
    void Active() override {
        if (Clicked() || EscapeHeld()) Leave(result_);
    }
    int32_t result_;
};

}  // namespace

int32_t WinLostScreen(int32_t argument) {
    const int32_t result = MenuCode(kMenuHighScores, HighScoreArgument(argument));
    const bool won = (argument & 1) != 0;
    if (highScores.playVideos) {
        const char* video = won ? "video\\tdcut03.avi" : "video\\tdlost.avi";
        if (plat::GetFileAttributesA(video) != plat::INVALID_FILE_ATTRIBUTES) {
            PlayVideo(*gGraphics, video);
            return result;
        }
    }
    return Outcome(won, result).Run();
}
