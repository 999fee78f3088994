// SPDX-License-Identifier: GPL-3.0-or-later
// Reading what the code under test logged.
#pragma once

#include <string>
#include <vector>

// The logged messages, oldest first; empties the log (through WriteErrorFile, into
// the current user folder).
std::vector<std::string> TakeErrors();
