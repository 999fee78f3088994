// SPDX-License-Identifier: GPL-3.0-or-later
// A test aid: the running level's own state, reached once a presented frame.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/Level.h"
#include "platform/InputScript.h"
#include "platform/Platform.h"

// Calls `step` once a presented frame while a level runs, with the level's frame count
// from 0 and the state the frame starts from. The test may change that state: it is the
// game's own, reached as a player never could.
class LevelFeed : public plat::InputFeed {
  public:
    using Step = std::function<void(int frame, LevelState& level, std::vector<plat::ScriptEvent>*)>;
    explicit LevelFeed(Step step) : step_(std::move(step)) { plat::SetInputFeed(this); }
    ~LevelFeed() override { plat::SetInputFeed(nullptr); }
    void Feed(uint64_t presented, std::vector<plat::ScriptEvent>* events) override {
        if (presented == last_) return;
        last_ = presented;
        if (const LevelState* level = CurrentLevel())
            step_(frame_++, const_cast<LevelState&>(*level), events);
    }
    int frames() const { return frame_; }

  private:
    Step step_;
    uint64_t last_ = UINT64_MAX;
    int frame_ = 0;
};
