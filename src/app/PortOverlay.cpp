// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PortOverlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/FramePacer.h"
#include "core/Services.h"
#include "core/WindowState.h"
#include "platform/Clock.h"
#include "platform/KeyNames.h"
#include "platform/Language.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "scores/HighScoreTable.h"

using namespace plat;

namespace {

// Runs the pause sign and the options panel in a nested loop of their own. PortOverlayMessage
// starts Run, which copies and darkens the visible frame, then pumps messages and draws until
// `leave` is set. The pumped messages come back through PortOverlayMessage, where an open mode
// sends presses to Key and Click; these move the chosen row or call Change. The shared `overlay`
// object links them: the handlers write its mode, row and flags, Run and Draw read them. On
// closing, Run frees the frame and saves what the flags report as changed.
constexpr uint8_t kKeyEscape = 0x01, kKeyReturn = 0x1C, kKeyP = 0x19, kKeyF10 = 0x44;
constexpr uint8_t kKeyPause = 0xC5, kKeyUp = 0xC8, kKeyDown = 0xD0, kKeyLeft = 0xCB;
constexpr uint8_t kKeyRight = 0xCD, kKeyEnter = 0x9C, kKeySpace = 0x39;

// Colours as 0x00BBGGRR: the brass of the menus' buttons for the frame, the title and
// the bars, yellow for the chosen row.
constexpr uint32_t kBrass = 0x0048A8D8, kYellow = 65535, kGrey = 0xB0B0B0;

// A value is both the row's place on the panel, from the top, and its label's index in kTexts. A
// new row therefore needs a text at the same place in each language; Text goes on counting from
// kRowCount.
enum Row {
    kMaster,
    kMusic,
    kEffects,
    kMute,
    kVideos,
    kSensitivity,
    kPadSpeed,
    kFullscreen,
    kLanguageRow,
    kDefaults,
    kBack,
    kRowCount
};

// Per language: the title, the rows, on, off, automatic, the note on the language,
// the pause sign and how to leave it. Latin-1, as the fonts are.
enum Text { kTitle = kRowCount, kOn, kOff, kAuto, kNextStart, kPaused, kResume, kTextCount };
// Indexed by language, then by Row or Text. Some literals are split after a hex escape, as in
// "Zur\xfc" "ck": the escape would otherwise take the following c as another hex digit. A text
// left out would shift the later ones and leave a null at the end.
constexpr const char* kTexts[kLanguageCount][kTextCount] = {
    {"Gesamtlautst\xe4rke", "Musik", "Effekte", "Stumm", "Videos", "Mausempfindlichkeit",
     "Gamepad-Tempo", "Vollbild", "Sprache", "Standardwerte",
     "Zur\xfc"
     "ck",
     "Optionen", "an", "aus", "automatisch",
     "ab dem n\xe4"
     "chsten Start",
     "PAUSE", "P oder Pause: weiter"},
    {"Master volume", "Music", "Effects", "Mute", "Videos", "Mouse sensitivity", "Gamepad speed",
     "Full screen", "Language", "Restore defaults", "Back", "Options", "on", "off", "automatic",
     "from the next start", "PAUSED", "P or Pause to continue"},
    {"Master volume", "Music", "Effects", "Mute", "Videos", "Mouse sensitivity", "Gamepad speed",
     "Full screen", "Language", "Restore defaults", "Back", "Options", "on", "off", "automatic",
     "from the next start", "PAUSED", "P or Pause to continue"},
    {"Hoofdvolume", "Muziek", "Effecten", "Geluid uit", "Video's", "Muisgevoeligheid",
     "Gamepadsnelheid", "Volledig scherm", "Taal", "Standaardwaarden", "Terug", "Opties", "aan",
     "uit", "automatisch", "vanaf de volgende start", "PAUZE", "P of Pause: verder"},
    // The fonts are Latin-1, with no double acute (o and u with umlauts stand in),
    // and read 0xE1 as code page 437's sharp s: these texts do without an a acute.
    {"F\xf6hanger\xf6", "Zene", "Effektek", "N\xe9ma", "Vide\xf3k", "Eg\xe9r\xe9rz\xe9kenys\xe9g",
     "Gamepad sebess\xe9g", "Teljes k\xe9perny\xf6", "Nyelv", "Alap\xe9rt\xe9kek", "Vissza",
     "Opci\xf3k", "be", "ki", "automatikus", "legk\xf6zelebb l\xe9p \xe9letbe", "SZ\xdcNET",
     "P vagy Pause: folytatni"},
};
// In the language order of kTexts. Automatic, stored as -1, has no entry here and is shown by
// kAuto.
constexpr const char* kLanguageTitles[kLanguageCount] = {"Deutsch", "English (UK)", "English (US)",
                                                         "Nederlands", "Magyar"};

// Where the panel lies and its rows.
constexpr int kPanelLeft = 150, kPanelTop = 80, kPanelRight = 650, kPanelBottom = 530;
// Row r has its text at y = 160 + 30 * r, so the last of the eleven, kBack, stands at 460. The
// volume bars span x 516 to 620, ending where the right-aligned values end.
constexpr int kRowTop = 160, kRowHeight = 30, kLabelX = 180, kValueLeft = 420, kValueRight = 620;
constexpr int kBarLeft = kValueRight - 104, kBarRight = kValueRight;

// Reads the language of this run, not the saved choice, so the panel keeps its language after the
// language row is changed.
const char* T(int text) {
    return kTexts[GameLanguage()][text];
}

// Closed lets input through to the game. Paused may turn into Options while Run is looping, but
// Options does not go back to Paused.
enum class Mode { Closed, Paused, Options };

struct Overlay {
    Mode mode = Mode::Closed;
    int row = 0;            // kept from one opening to the next of a platform start
    uint64_t rowStart = 0;  // ... that one
    // Asks Run's loop to end; the handlers set it instead of closing the overlay themselves, as
    // they are called from inside that loop.
    bool leave = false;
    bool changed = false;
    // Apart from `changed` because this choice lives in the high score table, which has its own
    // save.
    bool videosChanged = false;
    std::vector<uint8_t> frame;  // the dimmed last frame
    int bytesPerPixel = 0;
    // Bytes from one row of `frame` to the next, padding included; Draw copies the frame only to a
    // buffer with the same pitch.
    int pitch = 0;
    Font* title = nullptr;
    Font* text = nullptr;
};
Overlay overlay;

// Darkens every channel of each pixel by `shift` bits; 8-bit frames are left as they are.
void Dim(uint8_t* pixels, int width, int height, int pitch, int bytes, int shift) {
    const GraphicsSystem& g = *gGraphics;
    if (bytes != 2 && bytes != 4) return;
    // Shifting a whole pixel pushes the low bits of one channel into the top of the next, so the
    // mask keeps only the bits a darkened channel can have. With 5-6-5 pixels and a shift of 1 it
    // is 0x7BEF: white, 0xFFFF, becomes 0x7FFF and then 0x7BEF.
    uint32_t keep = 0;
    const uint32_t shifts[3] = {g.ChannelShiftRed, g.ChannelShiftGreen, g.ChannelShiftBlue};
    const uint32_t maxima[3] = {g.ChannelMaxRed, g.ChannelMaxGreen, g.ChannelMaxBlue};
    for (int c = 0; c < 3; ++c)
        keep |= (maxima[c] >> shift) << shifts[c];
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // Zeroed first, as a 2-byte pixel fills only half of it.
            uint32_t p = 0;
            std::memcpy(&p, row + x * bytes, static_cast<size_t>(bytes));
            p = (p >> shift) & keep;
            std::memcpy(row + x * bytes, &p, static_cast<size_t>(bytes));
        }
    }
}

// Takes the picture from the primary surface, the one on show. False means that there is nothing
// to draw over, and Run then does not open.
bool CaptureFrame() {
    GraphicsSystem& g = *gGraphics;
    if (!g.initialised || !g.primarySurface || !g.backBuffer) return false;
    DDSURFACEDESC2 desc;
    if (g.primarySurface->Lock(nullptr, &desc, DDLOCK_READONLY | DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    overlay.bytesPerPixel = g.PixelMode;
    overlay.pitch = desc.lPitch;
    const auto* pixels = static_cast<const uint8_t*>(desc.lpSurface);
    // Copies whole rows with their padding, so that Draw can put the frame back in one block.
    // Darkening works on this copy after the unlock and leaves the screen's own pixels alone.
    overlay.frame.assign(pixels, pixels + static_cast<size_t>(desc.lPitch) * desc.dwHeight);
    g.primarySurface->Unlock(nullptr);
    Dim(overlay.frame.data(), static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
        desc.lPitch, overlay.bytesPerPixel, 1);
    return true;
}

// The percentage points that one press adds or takes away.
int Step(int row) {
    return row == kSensitivity || row == kPadSpeed ? 25 : 10;
}

// Points into `s`, so the caller can read or write the setting. Null marks a row without a number;
// Key, Click, Change and ValueText use that as their test.
int* NumberOf(Settings& s, int row) {
    switch (row) {
        case kMaster:
            return &s.masterVolume;
        case kMusic:
            return &s.musicVolume;
        case kEffects:
            return &s.effectsVolume;
        case kSensitivity:
            return &s.mouseSensitivity;
        case kPadSpeed:
            return &s.gamepadSpeed;
        default:
            return nullptr;
    }
}

void Limits(int row, int* low, int* high) {
    *low = row == kSensitivity ? kMinSensitivity : row == kPadSpeed ? kMinPadSpeed : 0;
    *high = row == kSensitivity ? kMaxSensitivity : row == kPadSpeed ? kMaxPadSpeed : 100;
}

// The running settings and the saved ones change together; the language only in the
// file, as it is chosen at start.
void Change(int row, int direction) {
    Settings& run = RunSettings();
    Settings& saved = SavedSettings();
    // The step starts from the running value and the saved one takes the result, even if the
    // command line had made them differ. Master volume at 95 with direction 1 gives 105, clamped
    // to 100, and 100 is stored in both.
    if (int* value = NumberOf(run, row)) {
        int low, high;
        Limits(row, &low, &high);
        *value = std::clamp(*value + direction * Step(row), low, high);
        *NumberOf(saved, row) = *value;
    } else if (row == kMute) {
        // Both take the opposite of the running state, so the saved one matches what was chosen
        // even if it differed before.
        run.mute = saved.mute = !run.mute;
    } else if (row == kFullscreen) {
        ChooseFullscreen(!run.fullscreen);
    } else if (row == kVideos) {
        highScores.playVideos = highScores.playVideos ? 0 : 1;
        overlay.videosChanged = true;
    } else if (row == kLanguageRow) {
        // Cycles through automatic (-1) and the languages 0 to 4: right from 4 gives 5, which
        // wraps to -1, and left from -1 gives -2, which wraps to 4.
        int l = saved.language + (direction < 0 ? -1 : 1);
        if (l < -1) l = kLanguageCount - 1;
        if (l >= kLanguageCount) l = -1;
        saved.language = l;
    } else if (row == kDefaults) {
        const Settings defaults;
        // Compared before the assignment below overwrites the running value; the window is
        // switched only if the mode differs.
        const bool fullscreenChanged = run.fullscreen != defaults.fullscreen;
        // Replaces the whole settings object, including values without a row here, such as the
        // scale and the filter.
        run = saved = defaults;
        if (fullscreenChanged) SetFullscreen(run.fullscreen);
        // The videos' switch is not part of Settings, so the assignment above does not reach it.
        if (!highScores.playVideos) {
            highScores.playVideos = 1;
            overlay.videosChanged = true;
        }
    } else if (row == kBack) {
        // Returns before `changed` is set: leaving by this row alone causes no save.
        overlay.leave = true;
        return;
    }
    ApplySoundSettings();
    overlay.changed = true;
}

// Rows that only act, kDefaults and kBack, fall through to the empty text.
std::string ValueText(int row) {
    const Settings& run = RunSettings();
    char text[64] = "";
    // The cast only satisfies NumberOf's parameter; the value is read, not written.
    if (const int* value = NumberOf(const_cast<Settings&>(run), row)) {
        std::snprintf(text, sizeof text, "< %d%% >", *value);
    } else if (row == kMute) {
        return T(run.mute ? kOn : kOff);
    } else if (row == kVideos) {
        return T(highScores.playVideos ? kOn : kOff);
    } else if (row == kFullscreen) {
        return T(run.fullscreen ? kOn : kOff);
    } else if (row == kLanguageRow) {
        // The saved choice, since the running language stays as it was at the start.
        const int l = SavedSettings().language;
        return l < 0 ? T(kAuto) : kLanguageTitles[l];
    }
    return text;
}

int RowAt(int x, int y) {
    if (x < kPanelLeft || x >= kPanelRight) return -1;
    // The bands begin at y = 138, 22 pixels above the first text position, so each text lies
    // within its band.
    const int top = kRowTop - kRowHeight + 8;
    // Needed before the division, which rounds toward zero: y = 120 would give -18 / 30 = 0 and
    // pick the first row. Further down, y = 200 gives 62 / 30 = 2, kEffects.
    if (y < top) return -1;
    const int row = (y - top) / kRowHeight;
    return row < kRowCount ? row : -1;
}

// Right and bottom are exclusive. The rectangle is clipped to 800 by 600, so a pointer at the
// screen's edge does not write outside the picture.
void FillRect(uint8_t* pixels, int pitch, int bytes, int left, int top, int right, int bottom,
              uint32_t value) {
    for (int y = std::max(0, top); y < std::min(600, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(800, right); ++x)
            std::memcpy(pixels + static_cast<ptrdiff_t>(y) * pitch + x * bytes, &value,
                        static_cast<size_t>(bytes));
}

// The pointer: a small cross, white on black, as the level's own aim is drawn.
void DrawPointer(uint8_t* pixels, int pitch, int bytes, int x, int y) {
    GraphicsSystem& g = *gGraphics;
    const uint32_t black = g.ColourToPixel(0), white = g.ColourToPixel(0xFFFFFF);
    // Both black bars come first, 15 by 5 pixels and upright 5 by 15. The white ones are a pixel
    // smaller on each side, which leaves the outline; a black bar drawn later would cut through
    // the white.
    FillRect(pixels, pitch, bytes, x - 7, y - 2, x + 8, y + 3, black);
    FillRect(pixels, pitch, bytes, x - 2, y - 7, x + 3, y + 8, black);
    FillRect(pixels, pitch, bytes, x - 6, y - 1, x + 7, y + 2, white);
    FillRect(pixels, pitch, bytes, x - 1, y - 6, x + 2, y + 7, white);
}

// Centres on x = 400, the middle of the 800-pixel picture: a text 100 wide starts at 350.
void Centred(int y, const char* text, const Font* font, uint32_t colour) {
    GraphicsSystem& g = *gGraphics;
    g.DrawText(400 - static_cast<int>(g.TextWidth(text, font)) / 2, y, text, font, colour);
}

// Builds the picture in layers: frame, panel, border and bars under one lock, then the texts, then
// the pointer under a second lock so that it lies over them.
void Draw(POINT cursor) {
    GraphicsSystem& g = *gGraphics;
    DDSURFACEDESC2 desc;
    if (g.backBuffer->Lock(nullptr, &desc, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr) != DD_OK)
        return;
    auto* pixels = static_cast<uint8_t*>(desc.lpSurface);
    const int bytes = overlay.bytesPerPixel;
    // The smaller of the two sizes keeps the copy within both buffers.
    const size_t size =
        std::min(overlay.frame.size(), static_cast<size_t>(desc.lPitch) * desc.dwHeight);
    // One block copy is right only when the rows are equally long; with another pitch they would
    // come out slanted.
    if (desc.lPitch == overlay.pitch) std::memcpy(pixels, overlay.frame.data(), size);
    const bool options = overlay.mode == Mode::Options;
    const int left = options ? kPanelLeft : 250, right = options ? kPanelRight : 550;
    const int top = options ? kPanelTop : 240, bottom = options ? kPanelBottom : 350;
    // Darkens only a background that was just put back. Without the copy, the panel would lose
    // brightness again with each picture drawn.
    if (desc.lPitch == overlay.pitch) {
        // The byte offset of the panel's top left corner. With a pitch of 1600 and 2 bytes a
        // pixel, the options panel starts at 80 * 1600 + 150 * 2 = 128300.
        const ptrdiff_t at = static_cast<ptrdiff_t>(top) * desc.lPitch + left * bytes;
        // The second halving, after CaptureFrame's, leaves about a quarter of the original
        // brightness behind the panel.
        Dim(pixels + at, right - left, bottom - top, desc.lPitch, bytes, 1);
    }
    const uint32_t brass = g.ColourToPixel(kBrass);
    FillRect(pixels, desc.lPitch, bytes, left, top, right, top + 2, brass);
    FillRect(pixels, desc.lPitch, bytes, left, bottom - 2, right, bottom, brass);
    FillRect(pixels, desc.lPitch, bytes, left, top, left + 2, bottom, brass);
    FillRect(pixels, desc.lPitch, bytes, right - 2, top, right, bottom, brass);
    if (options) {
        // Volume bars under their numbers.
        for (int row : {kMaster, kMusic, kEffects}) {
            const int y = kRowTop + row * kRowHeight + 4;
            // These three rows have a number, so the pointer is not null.
            const int value = *NumberOf(RunSettings(), row);
            FillRect(pixels, desc.lPitch, bytes, kBarLeft, y, kBarRight, y + 3,
                     g.ColourToPixel(0x404040));
            // Multiplies before dividing, to keep the integer fraction: at 50 the bar ends at 516
            // + 104 * 50 / 100 = 568. At 0 the rectangle is empty.
            FillRect(pixels, desc.lPitch, bytes, kBarLeft, y,
                     kBarLeft + (kBarRight - kBarLeft) * value / 100, y + 3, brass);
        }
    }
    g.backBuffer->Unlock(nullptr);
    if (options) {
        // A font that is null only leaves its texts out; the panel and its keys go on working.
        if (overlay.title) Centred(kPanelTop + 36, T(kTitle), overlay.title, kBrass);
        if (overlay.text) {
            for (int row = 0; row < kRowCount; ++row) {
                const int y = kRowTop + row * kRowHeight;
                const uint32_t colour = row == overlay.row ? kYellow : kGrey;
                g.DrawText(kLabelX, y, T(row), overlay.text, colour);
                const std::string value = ValueText(row);
                const int w = static_cast<int>(g.TextWidth(value.c_str(), overlay.text));
                // Starts at the right edge less the text's width, so values of different lengths
                // end in line.
                g.DrawText(kValueRight - w, y, value.c_str(), overlay.text, colour);
            }
            if (overlay.row == kLanguageRow)
                Centred(kPanelBottom - 12, T(kNextStart), overlay.text, kGrey);
        }
    } else {
        if (overlay.title) Centred(300, T(kPaused), overlay.title, kBrass);
        if (overlay.text) Centred(332, T(kResume), overlay.text, kGrey);
    }
    if (options &&
        g.backBuffer->Lock(nullptr, &desc, DDLOCK_WRITEONLY | DDLOCK_WAIT, nullptr) == DD_OK) {
        DrawPointer(static_cast<uint8_t*>(desc.lpSurface), desc.lPitch, bytes, cursor.x, cursor.y);
        g.backBuffer->Unlock(nullptr);
    }
}

// A held key's repeats move through the rows and sweep a number; the other keys act
// once a press.
void Key(uint8_t key, bool repeat) {
    if (repeat) {
        // Left and right repeat only on rows with a number; a held key on a switch such as kMute
        // would flip it back and forth.
        const bool sweeps = NumberOf(RunSettings(), overlay.row) != nullptr;
        const bool moves = key == kKeyUp || key == kKeyDown;
        const bool steps = (key == kKeyLeft || key == kKeyRight) && sweeps;
        if (overlay.mode != Mode::Options || (!moves && !steps)) return;
    }
    if (overlay.mode == Mode::Paused) {
        if (key == kKeyP || key == kKeyPause || key == kKeyEscape) overlay.leave = true;
        // Changes the mode without leaving, so Run's loop goes on with the options and resumes the
        // sound.
        if (key == kKeyF10) overlay.mode = Mode::Options;
        // Keeps this same press from reaching the switch below, where F10 closes the options.
        return;
    }
    switch (key) {
        case kKeyEscape:
        case kKeyF10:
            overlay.leave = true;
            break;
        case kKeyUp:
            // Adding kRowCount keeps the remainder from going negative: from row 0, (0 + 11 - 1) %
            // 11 = 10, the last row.
            overlay.row = (overlay.row + kRowCount - 1) % kRowCount;
            break;
        case kKeyDown:
            overlay.row = (overlay.row + 1) % kRowCount;
            break;
        case kKeyLeft:
            // Left and right do not act on these two rows, so only Enter, Space or a click
            // restores the defaults or goes back.
            if (overlay.row != kDefaults && overlay.row != kBack) Change(overlay.row, -1);
            break;
        case kKeyRight:
            if (overlay.row != kDefaults && overlay.row != kBack) Change(overlay.row, 1);
            break;
        case kKeyReturn:
        case kKeyEnter:
        case kKeySpace:
            Change(overlay.row, 1);
            break;
        default:
            break;
    }
}

// `direction` is 1 for the left button and -1 for the right.
void Click(int x, int y, int direction) {
    if (overlay.mode == Mode::Paused) {
        overlay.leave = true;
        return;
    }
    const int row = RowAt(x, y);
    if (row < 0) {
        // A press outside the panel closes it; one inside but off the rows, as on the title, does
        // nothing.
        overlay.leave = x < kPanelLeft || x >= kPanelRight || y < kPanelTop || y >= kPanelBottom;
        return;
    }
    overlay.row = row;
    // On the number itself the side decides, whichever button is used: x = 500 lowers and x = 560
    // raises, with the middle at 520. On the label the button decides.
    if (NumberOf(RunSettings(), row) && x >= kValueLeft) {
        Change(row, x < (kValueLeft + kValueRight) / 2 ? -1 : 1);
    } else {
        Change(row, direction);
    }
}

// Returns only once the overlay has closed. The mode is set before messages are pumped, so a key
// that arrives meanwhile goes to Key and does not start a second Run.
void Run(Mode mode) {
    if (!gGraphics || !CaptureFrame()) return;
    // A new start of the clock forgets the row kept from earlier openings.
    if (overlay.rowStart != ClockStarts()) {
        overlay.rowStart = ClockStarts();
        overlay.row = 0;
    }
    overlay.mode = mode;
    overlay.leave = false;
    overlay.changed = overlay.videosChanged = false;
    overlay.title = gGraphics->LoadFont("pic\\sfont.fnt");
    overlay.text = gGraphics->LoadFont("pic\\fontr.fnt");
    // The pause silences everything; the options keep the music going, so that a
    // volume is heard as it changes.
    bool soundPaused = false;
    bool quit = false;
    WPARAM quitCode = 0;
    POINT lastCursor{-1, -1};
    // Starts from the real position, so that a pointer merely resting on a row does not replace
    // the kept row when the panel opens.
    GetCursorPos(&lastCursor);
    const POINT openedAt = lastCursor;
    while (!overlay.leave && mainWindow) {
        // The screen below stands still, so the loop feeds the music stream itself.
        if (gSound) gSound->UpdateStream();
        // True means a quit request. It is kept here and posted again at the end, so that the
        // screen below receives it too.
        if (PumpMessages(&quitCode)) {
            quit = true;
            break;
        }
        // The messages just handled may have closed the overlay or the window, so both are checked
        // again before drawing.
        if (!mainWindow || overlay.leave) break;
        // Follows the mode in both directions: opened as a pause, the first turn stops the sound;
        // F10 then makes the two sides differ again and the sound resumes.
        if (soundPaused != (overlay.mode == Mode::Paused)) {
            soundPaused = !soundPaused;
            PauseSound(soundPaused);
        }
        if (!windowActive) continue;
        POINT cursor{400, 300};
        GetCursorPos(&cursor);
        // The pointer picks the row it moves over; the keys pick from there.
        if (overlay.mode == Mode::Options &&
            (cursor.x != lastCursor.x || cursor.y != lastCursor.y)) {
            // Only a pointer that has moved picks a row; otherwise a resting one would undo each
            // arrow key.
            if (const int row = RowAt(cursor.x, cursor.y); row >= 0) overlay.row = row;
        }
        lastCursor = cursor;
        Draw(cursor);
        // A lost display is left to the screen below, which restores what it holds:
        // the overlay closes for it.
        HRESULT hr = gGraphics->primarySurface->Flip(nullptr, 0);
        // The display is still busy with the previous flip, so the same picture is offered again.
        while (hr == DDERR_WASSTILLDRAWING)
            hr = gGraphics->primarySurface->Flip(nullptr, 0);
        if (hr == DDERR_SURFACELOST) break;
    }
    // Leaves no pause behind when the loop ended while still in Paused.
    if (soundPaused) PauseSound(false);
    gGraphics->PoolFree(overlay.title);
    gGraphics->PoolFree(overlay.text);
    overlay.title = overlay.text = nullptr;
    overlay.frame.clear();
    overlay.frame.shrink_to_fit();
    // From here on, messages pass to the game again.
    overlay.mode = Mode::Closed;
    if (overlay.changed) SaveRunSettings();
    if (overlay.videosChanged) SaveHighScores();
    // The pointer goes back where the screen left it, so that the overlay's motion
    // does not pan the harbour; what was pressed here does not act on the screen,
    // which starts its pacing afresh.
    SetCursorPos(openedAt.x, openedAt.y);
    if (gInput) gInput->HoldOverKeys();
    gPacer.restartPacing = 1;
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

}  // namespace

bool PortOverlayMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    if (message == WM_KEYDOWN) {
        // Bits 16 to 23 of lParam hold the key's code, which is compared with the constants at the
        // top.
        const auto key = static_cast<uint8_t>((lParam >> 16) & 0xFF);
        const bool repeat = (lParam & kKeyWasDown) != 0;
        if (overlay.mode != Mode::Closed) {
            Key(key, repeat);
            return true;
        }
        if (repeat) return false;  // a held F10 or P opens once
        // While a name is being entered P is a letter and passes on; F10 and Pause still open the
        // overlay.
        const bool typing = NameEntryActive();
        if (key == kKeyF10) {
            Run(Mode::Options);
            return true;
        }
        if (key == kKeyPause || (key == kKeyP && !typing)) {
            Run(Mode::Paused);
            return true;
        }
        return false;
    }
    if (overlay.mode == Mode::Closed) return false;
    // A press belongs to the overlay; a release still reaches the game, so that a
    // button held when it opened is let go.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        // The position is asked for rather than taken from the message; the middle of the screen
        // is the starting value.
        POINT cursor{400, 300};
        GetCursorPos(&cursor);
        Click(cursor.x, cursor.y, message == WM_LBUTTONDOWN ? 1 : -1);
        return true;
    }
    return false;
}

int OverlayTextCount() {
    return kTextCount;
}

// Neither index is checked: `language` must be from 0 to kLanguageCount - 1 and `text` from 0 to
// OverlayTextCount() - 1.
const char* OverlayText(int32_t language, int text) {
    return kTexts[language][text];
}
