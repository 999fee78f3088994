// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ErrorLog.h"

#include "res/EngineObject.h"

// The texts are copied first, because WriteErrorFile empties the log they come from.
std::vector<std::string> TakeErrors() {
    std::vector<std::string> out;
    for (int i = 0; i < ErrorCount(); ++i)
        out.emplace_back(ErrorText(i));
    WriteErrorFile();
    return out;
}
