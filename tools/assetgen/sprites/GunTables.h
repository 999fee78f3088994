// SPDX-License-Identifier: GPL-3.0-or-later
// The six gun tables under dat\, made from the guns' geometry.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace spritegen {

struct GunTables {
    std::array<int32_t, 41> machineGunThresholds;
    std::array<std::array<int32_t, 4>, 41> machineGunShells;
    std::array<std::array<int32_t, 4>, 41> machineGunFlashes;
    std::array<int32_t, 41> flakThresholds;
    std::array<std::array<int32_t, 4>, 41> flakShells;
    std::array<std::array<int32_t, 4>, 41> flakFlashes;
};

GunTables MakeGunTables();

// Writes the six containers under dat\ of the data folder; false on any failure.
bool WriteGunTables(const std::string& dataDir);

}  // namespace spritegen
