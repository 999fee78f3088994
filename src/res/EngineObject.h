// SPDX-License-Identifier: GPL-3.0-or-later
// The root of the engine's class tree, and the error log every subsystem reports to.
#pragma once

namespace res {}

// The error log's file, in the user folder.
inline constexpr const char* kErrorFile = "ERROR.TXT";

// Constructing any engine object deletes "ERROR.TXT", so every run starts without one.
class EngineObject {
  public:
    EngineObject();
    virtual ~EngineObject();
};

// printf-style; the message is kept in memory until WriteErrorFile.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends every logged message to "ERROR.TXT" as text + CR LF, oldest first, and
// empties the log. The file is created even when nothing was logged.
void WriteErrorFile();

// For tests: the messages logged so far, oldest first, without emptying the log.
int ErrorCount();
const char* ErrorText(int index);
