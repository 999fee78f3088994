// SPDX-License-Identifier: GPL-3.0-or-later
// The ten best games over the high-score picture; after a finished game its score
// is ranked first, and a new entry blinks while the player types a name into it.
#include <cstdio>
#include <cstring>

#include "core/MenuCodes.h"
#include "core/Services.h"
#include "platform/Language.h"
#include "platform/Platform.h"
#include "scores/HighScoreTable.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"

namespace {

// Ranks a finished game's score, shows the first ten rows and lets the player type a name straight
// into the shared table highScores. HighScoreScreen unpacks its argument and inserts the score
// before the loop starts, so the new row is there from the first frame. From then on naming_ holds
// the row being typed into, or -1. Typing and blinking run in the drawing hook, and BeforeLeaving
// saves the table.
constexpr HotArea kAreas[] = {kBackButton};
constexpr uint32_t kRed = 255;
constexpr uint32_t kYellow = 65535;
constexpr int32_t kBlinkTicks = 20;

class HighScores : public ScreenLoop {
  public:
    explicit HighScores(int naming)
        : ScreenLoop("pic\\highscore.pcx", "sfx\\gewonnen.wav", {kClickWave}), naming_(naming) {
        SetHotAreas(kAreas);
    }

  private:
    int LoadExtras() override {
        rowFont_ = gGraphics->LoadFont("pic\\fontr.fnt");
        if (!rowFont_) return 0;
        titleFont_ = gGraphics->LoadFont("pic\\sfont.fnt");
        return titleFont_ != nullptr;
    }
    void FreeExtras() override {
        gGraphics->PoolFree(titleFont_);
        gGraphics->PoolFree(rowFont_);
        titleFont_ = rowFont_ = nullptr;
    }
    void Active() override {
        // The back button works even while a name is being typed and keeps the letters so far,
        // since they are already in the table; Escape has to wait until Enter has closed the name.
        if (ClickIn(kBackButton)) {
            gSound->qx_PlayWav(SND_CLICK, 0, 0);
            Leave(MenuCode(kMenuStart, 0));
        } else if (naming_ < 0 && EscapeHeld()) {
            Leave(MenuCode(kMenuStart, 0));
        }
    }
    void BeforeLeaving() override {
        // TypeName turns name entry on again in each leaving frame while a name is open, so it is
        // turned off here, after the last of them.
        plat::SetNameEntry(false);
        SaveHighScores();
    }
    void DrawExtras(uint32_t ticks) override {
        if (naming_ >= 0) TypeName();
        // The swap takes a tick of its own: 20 ticks bring the countdown from 20 to 0 and the next
        // one changes the colour, so each colour lasts 21 ticks.
        for (uint32_t t = 0; t < ticks; ++t) {
            if (blinkCountdown_ == 0) {
                blinkColour_ = blinkColour_ == kRed ? kYellow : kRed;
                blinkCountdown_ = kBlinkTicks;
            } else {
                --blinkCountdown_;
            }
        }
        DrawTable();
    }

    void TypeName() {
        plat::SetNameEntry(true);
        const int32_t c = gInput->GetKeyChar();
        // A character reported over several frames is typed once; the same letter twice needs
        // another value in between.
        if (c == previousKey_) return;
        previousKey_ = c;
        char* name = highScores.entries[naming_].name;
        const size_t length = EntryName(highScores.entries[naming_]).size();
        // The length is at most 6 here, so the new NUL lands at index 7 at the latest, the last of
        // the 8 bytes.
        if (IsNameCharacter(c) && length < kNameLength) {
            name[length] = static_cast<char>(c);
            name[length + 1] = '\0';
        } else if (c == 8 && length > 0) {
            name[length - 1] = '\0';
        } else if (c == 13) {
            naming_ = -1;
            plat::SetNameEntry(false);
        }
    }

    void DrawRight(int edge, int y, const char* text, uint32_t colour) {
        GraphicsSystem& g = *gGraphics;
        const int x = edge - static_cast<int>(g.TextWidth(text, rowFont_));
        g.DrawText(x, y, text, rowFont_, colour);
    }

    void DrawTable() {
        GraphicsSystem& g = *gGraphics;
        g.DrawText(186, 70, "Rank", titleFont_, kRed);
        g.DrawText(252, 70, "Level", titleFont_, kRed);
        g.DrawText(380, 70, plat::GameLanguage() == 0 ? "Punkte" : "Score", titleFont_, kRed);
        g.DrawText(630, 70, "Name", titleFont_, kRed);
        for (int i = 0; i < kRankedEntries; ++i) {
            const uint32_t colour = i == naming_ ? blinkColour_ : kYellow;
            const int y = 110 + 43 * i;
            const HighScoreRow row = FormatHighScoreRow(i, highScores.entries[i]);
            DrawRight(210, y, row.rank, colour);
            DrawRight(280, y, row.level, colour);
            DrawRight(467, y, row.score, colour);
            g.DrawText(495, y, row.name, rowFont_, colour);
        }
    }

    int naming_;
    int32_t previousKey_ = -1;
    uint32_t blinkColour_ = kRed;
    int32_t blinkCountdown_ = 0;
    Font* rowFont_ = nullptr;
    Font* titleFont_ = nullptr;
};

}  // namespace

int32_t HighScoreScreen(int32_t argument) {
    // Bit 0 marks a finished game, bits 1 to 3 hold the level and the rest the score: 19211 is
    // 1200 * 16 + 5 * 2 + 1, so level 5 and score 1200.
    const int32_t level = (argument >> 1) & 7;
    const int32_t score = argument >> 4;
    int naming = -1;
    if ((argument & 1) && score != 0) naming = InsertScore(score, level);
    return HighScores(naming).Run();
}
