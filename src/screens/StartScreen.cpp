// The first screen after start-up and the hub every other part of the game is
// reached from.
#include <string>

#include "BuildConfig.h"
#include "core/MenuCodes.h"
#include "core/Services.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"

namespace {

struct StartButton {
    HotArea area;
    int32_t result;
};

constexpr StartButton kButtons[] = {
    {{626, 358, 784, 381}, MenuCode(kMenuLevel, 0)},
    {{626, 388, 784, 411}, MenuCode(kMenuHighScores, 0)},
    {{626, 419, 784, 442}, MenuCode(kMenuHowToPlay, 0)},
    {{626, 451, 784, 474}, MenuCode(kMenuMap, 0)},
    {{626, 483, 784, 506}, MenuCode(kMenuHistory, 0)},
    {{626, 514, 784, 537}, MenuCode(kMenuQuit, 0)},
};

constexpr HotArea kAreas[] = {kButtons[0].area, kButtons[1].area, kButtons[2].area,
                              kButtons[3].area, kButtons[4].area, kButtons[5].area};

class Start : public ScreenLoop {
  public:
    Start()
        : ScreenLoop((std::string(LanguageFolder(build::kLanguage)) + "start.pcx").c_str(),
                     "sfx\\Startscreen.wav", {kClickWave}) {
        SetHotAreas(kAreas);
    }

  private:
    void Active() override {
        for (const StartButton& b : kButtons) {
            if (ClickIn(b.area)) {
                gSound->qx_PlayWav(SND_CLICK, 0, 0);
                Leave(b.result);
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
