// Shared by the fuzz targets: a private folder the game's file layer reads from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Sets up the folder once and writes `data` to `name` inside it.
void WriteFuzzFile(const char* name, const uint8_t* data, size_t size);
// Empties the error log the loaders wrote to.
void DropFuzzMessages();
