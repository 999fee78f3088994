// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop every menu screen runs: a full-screen picture in an off-screen
// background, the game's own cursor on top, music, clicks on hot areas, and 32 more
// frames after a choice before the screen returns its GlobalMenu code.
//
// How a screen plugs in: derive from ScreenLoop, pass the first picture, the music
// and the wave slots to the constructor, override the hooks the screen needs, and
// return Run() from the screen function:
//
//   class MapView : public ScreenLoop {
//     public:
//       MapView() : ScreenLoop("pic\\map.pcx", "sfx\\about.wav", {}) {
//           SetHotAreas(kBack);  // lights the cursor; IsHot() decides otherwise
//       }
//     private:
//       void Active() override {  // a choice: Leave(code); a page: ShowPage(name)
//           if (ClickIn(kBack[0]) || EscapeHeld()) Leave(kMenuStart);
//       }
//   };
//   int32_t MapScreen(int32_t) { return MapView().Run(); }
//
// Hooks, in the order a frame calls them:
//   LoadExtras / FreeExtras  what the screen loads besides the picture, cursor, waves
//                            (fonts): after the cursor on entering, after the music
//                            stops on leaving (and after a failed entering)
//   IsHot(x, y)              whether the cursor is lit; by default inside any area
//                            given to SetHotAreas (change them per page)
//   Frame()                  every drawn frame after the poll, in every state: for
//                            per-frame work that is not a choice
//   Active()                 frames in SCREEN_ACTIVE: clicks and keys; Leave(code)
//                            starts the 32 leaving frames, ShowPage(name) turns the
//                            page (a failed load ends the screen with code 0)
//   DrawExtras(ticks)        after the background, before the cursor (highlights,
//                            text); ticks is what the pacer reports for the frame
//   BeforeLeaving()          first step of every way out after a good entering,
//                            the window closing included (saving the table)
// Music is a stream at volume 0; a screen that swaps it (broadcasts, speech) calls
// gSound->StopStream / PlayStream itself, and the loop stops it on leaving.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "gfx/GraphicsSystem.h"
#include "screens/HotAreas.h"

inline constexpr int CURSOR_ANIM = 0;
inline constexpr int SND_PAGE = 13;
inline constexpr int SND_CLICK = 14;

struct WaveFile {
    const char* file;
    int nr;
};
inline constexpr WaveFile kClickWave = {"sfx\\shot1.wav", SND_CLICK};
inline constexpr WaveFile kPageWave = {"sfx\\paper.wav", SND_PAGE};

enum ScreenState : int32_t {
    SCREEN_ACTIVE = 0,
    SCREEN_ENTERING = 1,
    SCREEN_LEAVING = 2,
};

// The folder of the pictures that carry text, by language index: "pic\\us\\" for 2.
// Indexes outside 0 to 4 get the last folder.
const char* LanguageFolder(int32_t language);

class ScreenLoop {
  public:
    // `music` may be null for a silent screen; the names are copied.
    ScreenLoop(const char* picture, const char* music, std::initializer_list<WaveFile> waves);
    virtual ~ScreenLoop() = default;
    ScreenLoop(const ScreenLoop&) = delete;
    ScreenLoop& operator=(const ScreenLoop&) = delete;

    // Entering, the frames, leaving: the GlobalMenu code to return (0 when something
    // could not be loaded, 3 when the window was closed).
    int32_t Run();

    ScreenState State() const { return state_; }
    int32_t LeaveCountdown() const { return leaveCountdown_; }
    int32_t Result() const { return result_; }
    uint32_t Hover() const { return hover_; }

  protected:
    virtual int LoadExtras() { return 1; }
    virtual void FreeExtras() {}
    virtual bool IsHot(int x, int y) const;
    virtual void Frame() {}
    virtual void Active() {}
    virtual void DrawExtras(uint32_t ticks) { (void)ticks; }
    virtual void BeforeLeaving() {}

    // For the hooks.
    void SetHotAreas(std::span<const HotArea> areas) { hotAreas_ = areas; }
    // A click at this poll, anywhere or inside the area.
    static bool Clicked();
    static bool ClickIn(const HotArea& area);
    static bool EscapeHeld();
    // Sets the result and starts the leaving frames; a later call changes nothing.
    void Leave(int32_t result);
    // Shows another picture in the background. 0 when it could not be loaded: the
    // screen then ends with code 0 once the hook returns.
    int ShowPage(const char* picture);
    void SetHover(uint32_t hover) { hover_ = hover; }

  private:
    int Enter();
    void ReleaseBackground();
    void Present();
    void FreeAll();

    std::string firstPicture_;
    std::string music_;
    std::vector<WaveFile> waves_;
    std::span<const HotArea> hotAreas_;

    IMG* picture_ = nullptr;
    IDirectDrawSurface7* background_ = nullptr;
    ScreenState state_ = SCREEN_ENTERING;
    int32_t leaveCountdown_ = 0;
    int32_t result_ = 0;
    uint32_t hover_ = 0;
    bool pageFailed_ = false;
};
