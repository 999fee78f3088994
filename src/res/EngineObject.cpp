// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/EngineObject.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Files.h"

namespace {

struct ErrorEntry {
    ErrorEntry* next;
    char* text;
};

// Kept on the general heap, not in the memory pool, so that emptying the pool at
// shutdown leaves the log intact.
ErrorEntry* errorHead = nullptr;

}  // namespace

// Only the file the game writes goes, never another spelling of its name that the
// player keeps beside it.
EngineObject::EngineObject() {
    plat::DeleteExactFile(kErrorFile);
}

EngineObject::~EngineObject() = default;

void LogError(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    auto* entry = static_cast<ErrorEntry*>(std::malloc(sizeof(ErrorEntry)));
    char* text = static_cast<char*>(std::malloc(std::strlen(buffer) + 1));
    if (!entry || !text) {
        std::free(entry);
        std::free(text);
        return;
    }
    std::strcpy(text, buffer);
    entry->next = nullptr;
    entry->text = text;
    ErrorEntry** tail = &errorHead;
    while (*tail)
        tail = &(*tail)->next;
    *tail = entry;
}

void WriteErrorFile() {
    int fd = plat::Open(kErrorFile, plat::kOpenWrite | plat::kOpenAppend | plat::kOpenCreate |
                                        plat::kOpenBinary | plat::kOpenExactName);
    ErrorEntry* entry = errorHead;
    errorHead = nullptr;
    while (entry) {
        if (fd >= 0) {
            size_t length = std::strlen(entry->text);
            plat::Write(fd, entry->text, static_cast<uint32_t>(length));
            plat::Write(fd, "\r\n", 2);
        }
        ErrorEntry* next = entry->next;
        std::free(entry->text);
        std::free(entry);
        entry = next;
    }
    if (fd >= 0) plat::Close(fd);
}

int ErrorCount() {
    int count = 0;
    for (ErrorEntry* e = errorHead; e; e = e->next)
        ++count;
    return count;
}

const char* ErrorText(int index) {
    ErrorEntry* e = errorHead;
    while (e && index-- > 0)
        e = e->next;
    return e ? e->text : nullptr;
}
