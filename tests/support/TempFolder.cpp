// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempFolder.h"

#include "platform/Files.h"

// Sets both platform folders to the fresh folder; destruction sets them back to ".".
TempFolder::TempFolder() : plat::ScopedTempFolder("taldrin-test") {
    plat::SetFolders(path(), path());
}

TempFolder::~TempFolder() {
    plat::SetFolders(".", ".");
}
