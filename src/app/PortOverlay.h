// The port's pause and options overlay, over the dimmed last frame. Both run inside
// the window procedure, as a modal dialog would: the screen that pumped the key stands
// still until they close, and its pacer starts afresh (no burst of ticks, the level's
// clock untouched).
#pragma once

#include <cstdint>

#include "platform/Win32Types.h"

// The window procedure's first stop: true when the overlay took the message.
bool PortOverlayMessage(uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);

// The options as the overlay lists them, for tests: rows, the text of row i in the
// running language (label and value), and the texts' table size.
int OverlayRows();
const char* OverlayLabel(int32_t language, int row);
