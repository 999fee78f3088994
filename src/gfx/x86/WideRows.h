// SPDX-License-Identifier: GPL-3.0-or-later
// Span loops for x86 processors with wide vector units, picked at run time.
#pragma once

#include "gfx/SpanWalk.h"

namespace blit::x86 {

// True when this processor has AVX-512BW and VL.
bool HasWideRows16();
// The row loop for 16-bit pixels, mirrored or not; call only when HasWideRows16().
RowsFn WideRows16(bool mirror);

}  // namespace blit::x86
