// SPDX-License-Identifier: GPL-3.0-or-later
// fsync under node with the host's files (NODERAWFS): emscripten's own looks for a
// mounted file system's sync, which the host's files do not have.
mergeInto(LibraryManager.library, {
    fd_sync__deps: ['$SYSCALLS'],
    fd_sync: function(fd) {
        var stream = SYSCALLS.getStreamFromFD(fd);
        if (stream.nfd !== undefined) require('fs').fsyncSync(stream.nfd);
        return 0;
    },
});
