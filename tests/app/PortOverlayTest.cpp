// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PortOverlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/Language.h"

namespace {

// The game's text drawing reads some bytes as code page 437 (0xE1 is a sharp s there),
// so a Latin-1 a acute would be drawn wrong; every text must be there and say something
// of its own.
TEST(PortOverlay, EveryTextInEveryLanguageIsDrawable) {
    for (int32_t l = 0; l < plat::kLanguageCount; ++l) {
        SCOPED_TRACE(plat::kLanguageNames[l]);
        std::set<std::string> seen;
        for (int t = 0; t < OverlayTextCount(); ++t) {
            const char* text = OverlayText(l, t);
            ASSERT_NE(text, nullptr);
            EXPECT_GT(std::strlen(text), 1u) << t;
            EXPECT_EQ(std::strchr(text, '\xe1'), nullptr) << text;
            EXPECT_TRUE(seen.insert(text).second) << "twice: " << text;
        }
    }
}

}  // namespace
