// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Gamepad.h"

#include <cctype>
#include <cmath>

#include "platform/KeyNames.h"
#include "platform/Platform.h"

namespace plat {
namespace {

// Turns a pad's buttons and stick into the mouse messages, key presses and pointer motion the game
// understands. Button acts when a button changes state; during name entry it picks letters instead
// and queues their keystrokes. Frame must run once for each presented frame, as it counts the
// d-pad repeat, plays the queued keystrokes and turns the last stick position into whole pixels.
// The names here stand in the order of PadButton, since both name functions use the enum value as
// the index.
constexpr std::string_view kNames[] = {"a",  "b",  "x",    "y",    "back",  "start", "lb",
                                       "rb", "up", "down", "left", "right", "lt",    "rt"};
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kLetterCount = sizeof kLetters - 1;
constexpr uint8_t kShift = 0x2A;
constexpr uint8_t kEscape = 0x01, kBack = 0x0E, kReturn = 0x1C, kF10 = 0x44;
constexpr uint8_t kUp = 0xC8, kDown = 0xD0, kLeft = 0xCB, kRight = 0xCD;
// Pixels a frame at full travel.
constexpr float kFullSpeed = 14.0f;

// The key that gives the letter on the player's layout (Z and Y change places on a
// German one), else the key of that name.
uint8_t LetterKey(int letter) {
    const char c = kLetters[letter];
    if (std::isalpha(static_cast<unsigned char>(c))) {
        const int32_t lower = std::tolower(static_cast<unsigned char>(c));
        // The first key whose layout character matches wins. Digits, and letters the layout does
        // not give, are looked up by name below.
        for (int key = 1; key < 256; ++key)
            if (KeyboardLayoutChar(static_cast<uint8_t>(key)) == lower)
                return static_cast<uint8_t>(key);
    }
    return KeyCodeFromName(std::string_view(&c, 1));
}

}  // namespace

PadButton PadButtonFromName(std::string_view name) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (kNames[i] == name) return static_cast<PadButton>(i);
    return PadButton::Count;
}

std::string_view PadButtonName(PadButton button) {
    return button < PadButton::Count ? kNames[static_cast<int>(button)] : "";
}

float StickSpeed(int value) {
    const float magnitude = static_cast<float>(value < 0 ? -value : value);
    if (magnitude <= kStickDeadZone) return 0;
    // Travel counts from the edge of the dead zone, so the speed rises from 0 without a jump. Half
    // of that travel, a value near 19383, gives about 2.5 pixels. At -32768 the result is just
    // over 1, hence the clamp.
    float n = (magnitude - kStickDeadZone) / (32767.0f - kStickDeadZone);
    if (n > 1) n = 1;
    // Mostly cubic: a small push moves a pixel at a time, a full one crosses the
    // screen in about a second.
    const float speed = kFullSpeed * (0.15f * n + 0.85f * n * n * n);
    return value < 0 ? -speed : speed;
}

// Each key stays down for one read. Letters come as capitals, with the shift key.
void PadInput::Keystroke(uint8_t key, KeyTracker& keys, MessageSink* sink) {
    const bool letter = std::isalpha(static_cast<unsigned char>(KeyNameFromCode(key)[0])) &&
                        KeyNameFromCode(key).size() == 1;
    if (letter) keys.Press(kShift);
    keys.Press(key);
    // Frame passes no sink, so the keystrokes of name entry reach the key tracker and post no
    // message.
    if (sink) sink->Post(WM_KEYDOWN, 0, static_cast<LPARAM>(key) << 16);
    keys.Release(key, true);
    if (letter) keys.Release(kShift, true);
}

void PadInput::Button(PadButton button, bool down, POINT cursor, KeyTracker& keys,
                      MessageSink& sink) {
    const int i = static_cast<int>(button);
    // Only a change of state goes on, so a second press without a release does nothing, and Unplug
    // can release buttons that were not held.
    if (button >= PadButton::Count || held_[i] == down) return;
    // Stored before the cases below, whose tests of shared buttons count on the new state.
    held_[i] = down;
    const LPARAM at = MakeLParam(cursor.x, cursor.y);
    const bool naming = NameEntryActive();
    if (naming && down) {
        switch (button) {
            case PadButton::Up:
            case PadButton::Down: {
                // Adding kLetterCount - 1 modulo kLetterCount steps back by one without a negative
                // index: from 0 (A) it gives 35 (9).
                const int step = button == PadButton::Up ? 1 : kLetterCount - 1;
                // A letter not yet taken has already been typed, so it is deleted before the next
                // one replaces it.
                if (letter_ >= 0) Queue(kBack);
                letter_ = letter_ < 0 ? (button == PadButton::Up ? 0 : kLetterCount - 1)
                                      : (letter_ + step) % kLetterCount;
                Queue(LetterKey(letter_));
                return;
            }
            case PadButton::A:
                if (letter_ >= 0) {
                    // The letter was typed when it was chosen; taking it only forgets the index,
                    // so the next step begins a new letter.
                    letter_ = -1;
                } else {
                    Queue(kReturn);
                }
                return;
            case PadButton::B:
                letter_ = -1;
                Queue(kBack);
                return;
            default:
                break;
        }
    }
    // In name entry these four act on the press alone, so a release ends here.
    if (naming && (button == PadButton::Up || button == PadButton::Down || button == PadButton::A ||
                   button == PadButton::B))
        return;  // their releases
    switch (button) {
        case PadButton::A:
        case PadButton::RightTrigger: {
            // Either one holds the button; it is let go when neither does.
            const bool other = held_[static_cast<int>(
                button == PadButton::A ? PadButton::RightTrigger : PadButton::A)];
            if (!other) sink.Post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? 1 : 0, at);
            break;
        }
        case PadButton::X:
        case PadButton::Y:
        case PadButton::LeftShoulder:
        case PadButton::RightShoulder:
        case PadButton::LeftTrigger: {
            // The count includes the change just stored. With X held, pressing Y makes 2 and posts
            // nothing; the button goes up only when the count is back at 0.
            int holding = 0;
            for (PadButton b : {PadButton::X, PadButton::Y, PadButton::LeftShoulder,
                                PadButton::RightShoulder, PadButton::LeftTrigger})
                holding += held_[static_cast<int>(b)] ? 1 : 0;
            if (down && holding == 1) sink.Post(WM_RBUTTONDOWN, 2, at);
            if (!down && holding == 0) sink.Post(WM_RBUTTONUP, 0, at);
            break;
        }
        case PadButton::B:
        case PadButton::Back:
            if (down) {
                keys.Press(kEscape);
                sink.Post(WM_KEYDOWN, 0, static_cast<LPARAM>(kEscape) << 16);
            } else if (!held_[static_cast<int>(PadButton::B)] &&
                       !held_[static_cast<int>(PadButton::Back)]) {
                keys.Release(kEscape, true);
            }
            break;
        case PadButton::Start:
            if (down) sink.Post(WM_KEYDOWN, 0, static_cast<LPARAM>(kF10) << 16);
            break;
        case PadButton::Up:
        case PadButton::Down:
        case PadButton::Left:
        case PadButton::Right: {
            const uint8_t key = button == PadButton::Up     ? kUp
                                : button == PadButton::Down ? kDown
                                : button == PadButton::Left ? kLeft
                                                            : kRight;
            if (down) {
                keys.Press(key);
                sink.Post(WM_KEYDOWN, 0, static_cast<LPARAM>(key) << 16);
                // The newest direction takes over the repeat and starts its delay afresh.
                repeating_ = button;
                heldFrames_ = 0;
            } else {
                keys.Release(key, true);
                // Letting go of an older direction leaves the newer one repeating.
                if (repeating_ == button) repeating_ = PadButton::Count;
            }
            break;
        }
        default:
            break;
    }
}

void PadInput::Unplug(POINT cursor, KeyTracker& keys, MessageSink& sink) {
    // Going through Button makes shared mouse buttons and Escape come up once, when the last
    // holder is released.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        Button(static_cast<PadButton>(b), false, cursor, keys, sink);
    Stick(0, 0);
    letter_ = -1;
}

POINT PadInput::Frame(int speedPercent, KeyTracker& keys, MessageSink& sink) {
    // The count starts at the press: the first repeat comes on the 24th call, then on the 28th,
    // the 32nd and so on.
    if (repeating_ != PadButton::Count && ++heldFrames_ >= kPadRepeatDelay &&
        (heldFrames_ - kPadRepeatDelay) % kPadRepeatEvery == 0) {
        const uint8_t key = repeating_ == PadButton::Up     ? kUp
                            : repeating_ == PadButton::Down ? kDown
                            : repeating_ == PadButton::Left ? kLeft
                                                            : kRight;
        sink.Post(WM_KEYDOWN, 0, (static_cast<LPARAM>(key) << 16) | kKeyWasDown);
    }
    if (!typed_.empty()) {
        // A gap between two keystrokes, as the name entry takes a key once per press.
        if (gap_) {
            gap_ = false;
        } else {
            Keystroke(typed_.front(), keys, nullptr);
            typed_.pop_front();
            gap_ = true;
        }
    }
    const float scale = static_cast<float>(speedPercent) / 100;
    float vx = StickSpeed(stickX_) * scale, vy = StickSpeed(stickY_) * scale;
    if (vx == 0 && vy == 0) {
        // At rest the kept fraction is dropped, so it cannot add to the next push.
        restX_ = restY_ = 0;
        return POINT{0, 0};
    }
    restX_ += vx;
    restY_ += vy;
    // Truncation treats both directions alike, and the fraction carries over: at 0.4 pixels a
    // frame the sums are 0.4, 0.8 and 1.2, so the third frame moves one pixel and keeps 0.2.
    const float wx = std::trunc(restX_), wy = std::trunc(restY_);
    restX_ -= wx;
    restY_ -= wy;
    return POINT{static_cast<int32_t>(wx), static_cast<int32_t>(wy)};
}

}  // namespace plat
