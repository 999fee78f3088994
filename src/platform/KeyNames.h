// SPDX-License-Identifier: GPL-3.0-or-later
// DirectInput scan-code numbers of the keys, and their names as the input script
// spells them (the DIK_ names without the prefix).
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

inline constexpr uint8_t DIK_ESCAPE = 0x01;
inline constexpr uint8_t DIK_BACK = 0x0E;
inline constexpr uint8_t DIK_TAB = 0x0F;
inline constexpr uint8_t DIK_RETURN = 0x1C;
inline constexpr uint8_t DIK_LCONTROL = 0x1D;
inline constexpr uint8_t DIK_LSHIFT = 0x2A;
inline constexpr uint8_t DIK_RSHIFT = 0x36;
inline constexpr uint8_t DIK_SPACE = 0x39;

// 0 when the name is unknown (0 is no key).
uint8_t KeyCodeFromName(std::string_view name);
// Empty for a code without a name.
std::string_view KeyNameFromCode(uint8_t code);

}  // namespace plat
