// SPDX-License-Identifier: GPL-3.0-or-later
// The 256-byte keyboard state a backend keeps, in DirectInput numbering. A key pressed
// and released before the game read the state (a quick tap, xdotool's `key`) stays
// down until one read has seen it, so that no press is lost between two polls.
#pragma once

#include <array>
#include <cstdint>

namespace plat {

class KeyTracker {
  public:
    void Press(uint8_t key) {
        state_[key] = 0x80;
        seen_[key] = false;
        releaseDue_[key] = false;
    }
    // `hold` false lets go at once: a window in the background is not being read, and
    // what is pressed and released there was never the game's.
    void Release(uint8_t key, bool hold = true) {
        if (hold && state_[key] && !seen_[key]) {
            releaseDue_[key] = true;
        } else {
            state_[key] = 0;
        }
    }
    // The game read the state: what it saw pressed has been seen.
    void Read() {
        for (int k = 0; k < 256; ++k) {
            seen_[k] = true;
            if (releaseDue_[k]) {
                state_[k] = 0;
                releaseDue_[k] = false;
            }
        }
    }
    const uint8_t* Bytes() const { return state_.data(); }

  private:
    std::array<uint8_t, 256> state_{};
    std::array<bool, 256> seen_{};
    std::array<bool, 256> releaseDue_{};
};

}  // namespace plat
