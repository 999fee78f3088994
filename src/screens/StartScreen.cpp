// SPDX-License-Identifier: GPL-3.0-or-later
// The first screen after start-up and the hub every other part of the game is
// reached from.
#include <string>

#include "core/MenuCodes.h"
#include "core/Services.h"
#include "platform/Language.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"

namespace {

// Pairs click areas on the start picture with menu codes and shows the picture until one is
// chosen. StartScreen runs a temporary Start object, whose Active looks for a click or Escape and
// hands the matching code to Leave; the value Run gives back is the screen's result.
struct StartButton {
    HotArea area;
    int32_t result;
};

constexpr StartButton kButtons[] = {
    {kStartButtons[0], MenuCode(kMenuLevel, 0)},
    {kStartButtons[1], MenuCode(kMenuHighScores, 0)},
    {kStartButtons[2], MenuCode(kMenuHowToPlay, 0)},
    {kStartButtons[3], MenuCode(kMenuMap, 0)},
    {kStartButtons[4], MenuCode(kMenuHistory, 0)},
    {kStartButtons[5], MenuCode(kMenuQuit, 0)},
};

class Start : public ScreenLoop {
  public:
    // LanguageFolder's text goes straight in front of "start.pcx", so it has to bring its own
    // trailing separator.
    Start()
        : ScreenLoop((std::string(LanguageFolder(plat::GameLanguage())) + "start.pcx").c_str(),
                     "sfx\\Startscreen.wav", {kClickWave}) {
        SetHotAreas(kStartButtons);
    }

  private:
    void Active() override {
        for (const StartButton& b : kButtons) {
            if (ClickIn(b.area)) {
                gSound->qx_PlayWav(SND_CLICK, 0, 0);
                Leave(b.result);
                // Stops at the first area hit, so one click leaves with one code and Escape is not
                // looked at.
                return;
            }
        }
        if (EscapeHeld()) Leave(MenuCode(kMenuQuit, 0));
    }
    void BeforeLeaving() override { SaveHighScores(); }
};

}  // namespace

int32_t StartScreen(int32_t) {
    return Start().Run();
}
