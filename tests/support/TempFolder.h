// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh folder per test, set as the game's data and user folder.
#pragma once

#include "platform/TempFolder.h"

class TempFolder : public plat::ScopedTempFolder {
  public:
    TempFolder();
    ~TempFolder();
};
