// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Sanitizers.h"

#include <gtest/gtest.h>

// The end-to-end scripts learn from the build whether it is under AddressSanitizer
// (TALDRIN_SANITIZED, tests/CMakeLists.txt); the compiler's word must be the same, or
// a script would hold a sanitized program to the plain build's memory limits.
TEST(Sanitizers, TheBuildSaysWhatTheCompilerDid) {
    EXPECT_EQ(plat::kAddressSanitizer, TALDRIN_SANITIZED == 1);
}
