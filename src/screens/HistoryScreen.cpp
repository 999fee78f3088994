// SPDX-License-Identifier: GPL-3.0-or-later
// The history section: a menu page leading to ten about pages, five history pages, a
// radio page with three broadcasts and a page with a recorded speech. The broadcasts
// and the speech take the place of the section's music while they play.
#include <cstdio>

#include "core/MenuCodes.h"
#include "core/Services.h"
#include "platform/Language.h"
#include "screens/HistoryPages.h"
#include "screens/ScreenLoop.h"
#include "screens/Screens.h"

namespace {

// Runs the history section as one screen whose page_ says which page is up. HistoryButtonAt turns
// a page and a cursor position into a button, and the lit cursor, the clicks and the red highlight
// all ask it, so they agree on what is under the cursor. Click and Escape act on the page, swap
// the sound stream where needed and go through Turn, which records the new page before its picture
// is loaded. Leaving for the start screen is possible only from the menu page; the other pages
// lead back to the menu first.
constexpr const char* kBroadcastFiles[3] = {"sfx\\cbs.wav", "sfx\\nbc.wav", "sfx\\bbc.wav"};
constexpr const char* kMusic = "sfx\\about.wav";
constexpr const char* kSpeech = "sfx\\orlavent.wav";
constexpr uint32_t kMarkColour = 0x000000FF;
constexpr int32_t kMarkStrength = 40;

struct PageButton {
    HotArea area;
    HistoryButton button;
};

// HistoryButtonAt passes the lengths of these two tables as plain numbers, 5 and 4, so a row added
// or removed here has to be counted there too.
constexpr PageButton kMenuButtons[] = {{kHistoryMenuButtons[0], HistoryButton::kAboutPages},
                                       {kHistoryMenuButtons[1], HistoryButton::kHistoryPages},
                                       {kHistoryMenuButtons[2], HistoryButton::kRadioPage},
                                       {kHistoryMenuButtons[3], HistoryButton::kSpeechPage},
                                       {kBackButton, HistoryButton::kBack}};
constexpr PageButton kRadioButtons[] = {{kBroadcastButtons[0], HistoryButton::kFirstBroadcast},
                                        {kBroadcastButtons[1], HistoryButton::kSecondBroadcast},
                                        {kBroadcastButtons[2], HistoryButton::kThirdBroadcast},
                                        {kBackButton, HistoryButton::kBack}};

bool IsAbout(int32_t page) {
    return page >= kHistoryFirstAbout && page <= kHistoryLastAbout;
}
bool IsHistory(int32_t page) {
    return page >= kHistoryFirstHistory && page <= kHistoryLastHistory;
}

HistoryButton FirstHit(const PageButton* buttons, int count, int x, int y) {
    for (int i = 0; i < count; ++i)
        if (buttons[i].area.Contains(x, y)) return buttons[i].button;
    return HistoryButton::kNone;
}

// The about and history pages: previous (the first about page's leads to the menu),
// next except on the last page, back.
HistoryButton TurningButtonAt(bool hasPrevious, bool hasNext, int x, int y) {
    // A button the page lacks is skipped rather than reported, so the cursor stays unlit over its
    // place and a click there does nothing.
    if (hasPrevious && kPagePrevious.Contains(x, y)) return HistoryButton::kPrevious;
    if (hasNext && kPageNext.Contains(x, y)) return HistoryButton::kNext;
    if (kBackButton.Contains(x, y)) return HistoryButton::kBack;
    return HistoryButton::kNone;
}

// Builds the file name in a temporary that lives until the end of the full expression. That is
// long enough for both uses: the ScreenLoop constructor copies the name, and ShowPage loads the
// picture before it returns. The language is asked for each time a name is built.
struct PageName {
    explicit PageName(int32_t page) {
        HistoryPictureName(plat::GameLanguage(), page, text, sizeof text);
    }
    char text[64];
};

class History : public ScreenLoop {
  public:
    History() : ScreenLoop(PageName(kHistoryMenu).text, kMusic, {kClickWave, kPageWave}) {}

  private:
    bool IsHot(int x, int y) const override {
        // The buttons change with page_, so this replaces the fixed list that SetHotAreas would
        // give.
        return HistoryButtonAt(page_, x, y) != HistoryButton::kNone;
    }

    void Active() override {
        turned_ = false;
        // Click returns 0 only after a failed load; the loop then ends the screen, so Escape is
        // not looked at any more.
        if (Clicked() && !Click(HistoryButtonAt(page_, gInput->mouseX, gInput->mouseY))) return;
        // An Escape held while a page turned counts on the new page only once let go.
        if (!turned_ && State() == SCREEN_ACTIVE && EscapeHeld()) Escape();
    }

    void DrawExtras(uint32_t) override {
        MarkRect m;
        if (HistoryMark(plat::GameLanguage(), page_, gInput->mouseX, gInput->mouseY, &m))
            gGraphics->qx_MarkArea(gGraphics->backBuffer, m.x, m.y, m.width, m.height, kMarkColour,
                                   kMarkStrength);
    }

    // 0 when the new page's picture could not be loaded.
    int Click(HistoryButton b) {
        using B = HistoryButton;
        // A click beside the buttons counts as handled, so that Active still looks at Escape in
        // the same frame.
        if (b == B::kNone) return 1;
        if (page_ == kHistoryMenu) {
            switch (b) {
                case B::kAboutPages:
                    if (!Turn(kHistoryFirstAbout)) return 0;
                    break;
                case B::kHistoryPages:
                    if (!Turn(kHistoryFirstHistory)) return 0;
                    break;
                case B::kRadioPage:
                    if (!Turn(kHistoryRadio)) return 0;
                    // The music plays on when the radio page opens; it gives way only once a
                    // broadcast is chosen.
                    musicReplaced_ = 0;
                    break;
                case B::kSpeechPage:
                    // The music stops before the page is loaded and the speech starts after it, so
                    // a failed load starts no speech.
                    gSound->StopStream();
                    if (!Turn(kHistorySpeech)) return 0;
                    gSound->PlayStream(kSpeech, 0, 0);
                    musicReplaced_ = 1;
                    break;
                default:
                    gSound->qx_PlayWav(SND_CLICK, 0, 0);
                    Leave(MenuCode(kMenuStart, 0));
                    return 1;
            }
            gSound->qx_PlayWav(SND_CLICK, 0, 0);
            return 1;
        }
        if (page_ == kHistoryRadio) {
            gSound->qx_PlayWav(SND_CLICK, 0, 0);
            if (b == B::kBack) {
                // When no broadcast was chosen the music is still running and is left alone;
                // restarting it would send it back to its beginning.
                if (musicReplaced_) {
                    gSound->StopStream();
                    gSound->PlayStream(kMusic, 0, 1);
                }
                return Turn(kHistoryMenu);
            }
            // The button's distance from kFirstBroadcast is the index of the file:
            // kSecondBroadcast gives 1, which is nbc.wav. The three enumerators must therefore
            // stay together and in the order of kBroadcastFiles. Choosing another broadcast cuts
            // off the one that is playing.
            gSound->StopStream();
            gSound->PlayStream(
                kBroadcastFiles[static_cast<int>(b) - static_cast<int>(B::kFirstBroadcast)], 0, 0);
            musicReplaced_ = 1;
            return 1;
        }
        if (page_ == kHistorySpeech) {
            // Back is the only button on this page and the speech started with it, so the music is
            // brought back without asking musicReplaced_.
            gSound->qx_PlayWav(SND_CLICK, 0, 0);
            gSound->StopStream();
            gSound->PlayStream(kMusic, 0, 1);
            return Turn(kHistoryMenu);
        }
        // The about and history pages.
        int32_t next = b == B::kPrevious ? page_ - 1 : b == B::kNext ? page_ + 1 : kHistoryMenu;
        // Previous and next are plain steps in the page numbers: from the first about page, 1 - 1
        // is 0, the menu.
        gSound->qx_PlayWav(SND_PAGE, 0, 0);
        return Turn(next);
    }

    void Escape() {
        if (page_ == kHistoryMenu) {
            Leave(MenuCode(kMenuStart, 0));
            return;
        }
        if (page_ >= kHistoryRadio && musicReplaced_) {
            gSound->StopStream();
            gSound->PlayStream(kMusic, 0, 1);
        }
        // The result can be dropped: ShowPage has noted a failed load itself, and the loop checks
        // for it right after Active.
        Turn(kHistoryMenu);
    }

    int Turn(int32_t page) {
        page_ = page;
        turned_ = true;
        return ShowPage(PageName(page_).text);
    }

    int32_t page_ = kHistoryMenu;
    int musicReplaced_ = 0;
    bool turned_ = false;
};

}  // namespace

void HistoryPictureName(int32_t language, int32_t page, char* name, int size) {
    const char* folder = LanguageFolder(language);
    if (page == kHistoryRadio)
        std::snprintf(name, size, "%sradio.pcx", folder);
    else if (page == kHistorySpeech)
        std::snprintf(name, size, "%sorlavent.pcx", folder);
    else if (IsHistory(page))
        std::snprintf(name, size, "%shistory%d.pcx", folder, page - kHistorySpeech);
    else
        std::snprintf(name, size, "%sabout%03d.pcx", folder, page);
}

HistoryButton HistoryButtonAt(int32_t page, int x, int y) {
    if (page == kHistoryMenu) return FirstHit(kMenuButtons, 5, x, y);
    if (page == kHistoryRadio) return FirstHit(kRadioButtons, 4, x, y);
    if (page == kHistorySpeech)
        return kBackButton.Contains(x, y) ? HistoryButton::kBack : HistoryButton::kNone;
    // These limits keep the turning inside each group. Page 10 has no next, which would be 11, the
    // radio page, and page 13 has no previous, which would be 12, the speech.
    if (IsAbout(page)) return TurningButtonAt(true, page < kHistoryLastAbout, x, y);
    if (IsHistory(page))
        return TurningButtonAt(page > kHistoryFirstHistory, page < kHistoryLastHistory, x, y);
    return HistoryButton::kNone;
}

// The highlight has its own rectangles and need not match the clickable area: in German a
// broadcast row is marked 108 pixels wide but answers over 200. When 0 is returned, mark is left
// unwritten.
int HistoryMark(int32_t language, int32_t page, int x, int y, MarkRect* mark) {
    HistoryButton b = HistoryButtonAt(page, x, y);
    switch (b) {
        case HistoryButton::kAboutPages:
            *mark = {0, 186, 216, 30};
            return 1;
        case HistoryButton::kHistoryPages:
            *mark = {0, 261, 216, 30};
            return 1;
        case HistoryButton::kRadioPage:
            *mark = {0, 336, 298, 30};
            return 1;
        case HistoryButton::kSpeechPage:
            *mark = {0, 412, 232, 30};
            return 1;
        default:
            break;
    }
    // The German labels are shorter, and the third sits two pixels lower.
    const int width = language == 0 ? 108 : 200;
    switch (b) {
        case HistoryButton::kFirstBroadcast:
            *mark = {0, 208, width, 25};
            return 1;
        case HistoryButton::kSecondBroadcast:
            *mark = {0, 283, width, 25};
            return 1;
        case HistoryButton::kThirdBroadcast:
            *mark = {0, language == 0 ? 360 : 358, width, 25};
            return 1;
        default:
            return 0;
    }
}

// A new object for each visit, so the section opens on its menu with its music.
int32_t HistoryScreen(int32_t) {
    return History().Run();
}
