// SPDX-License-Identifier: GPL-3.0-or-later
// Four pages of instructions with buttons to turn them and one back to the start
// screen.
#include <cstdio>

#include "core/MenuCodes.h"
#include "core/Services.h"
#include "platform/Language.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"

namespace {

constexpr int32_t kPages = 4;
// These buttons end one pixel higher than those of the other screens.
constexpr const HotArea& kPrevious = kHowToPlayPrevious;
constexpr const HotArea& kNext = kHowToPlayNext;
constexpr const HotArea& kBack = kHowToPlayBack;

struct PageName {
    explicit PageName(int32_t page) {
        std::snprintf(text, sizeof text, "%showtoplay%03d.pcx",
                      LanguageFolder(plat::GameLanguage()), page + 1);
    }
    char text[64];
};

class HowToPlay : public ScreenLoop {
  public:
    HowToPlay() : ScreenLoop(PageName(0).text, "sfx\\Gewonnen.wav", {kClickWave, kPageWave}) {}

  private:
    bool IsHot(int x, int y) const override {
        return (page_ > 0 && kPrevious.Contains(x, y)) ||
               (page_ < kPages - 1 && kNext.Contains(x, y)) || kBack.Contains(x, y);
    }

    void Active() override {
        if (page_ > 0 && ClickIn(kPrevious)) {
            TurnTo(page_ - 1);
            return;  // an Escape held now counts on the new page only once let go
        }
        if (page_ < kPages - 1 && ClickIn(kNext)) {
            TurnTo(page_ + 1);
            return;
        }
        if (ClickIn(kBack) || EscapeHeld()) Leave(MenuCode(kMenuStart, 0));
    }

    void TurnTo(int32_t page) {
        gSound->qx_PlayWav(SND_PAGE, 0, 0);
        page_ = page;
        ShowPage(PageName(page_).text);
    }

    int32_t page_ = 0;
};

}  // namespace

int32_t HowToPlayScreen(int32_t) {
    return HowToPlay().Run();
}
