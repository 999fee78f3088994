// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the fuzz targets: a private scratch folder the game's file layer reads
// from, the input written there as a file, and the error log kept from growing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Made once; the game's data and user folders point at it.
const std::string& Scratch();
// `data` as the file `name` in the scratch folder.
void WriteInput(const std::string& name, const uint8_t* data, size_t size);
// Empties the error log the loaders wrote to: messages kept across runs would look
// like leaks to libFuzzer.
void TrimLog();

}  // namespace fuzz
