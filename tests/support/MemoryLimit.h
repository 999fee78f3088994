// SPDX-License-Identifier: GPL-3.0-or-later
// Running a piece of a test out of memory: in a child process whose address space is
// limited to a little above what it already uses, so that large allocations fail.
#pragma once

#include <cstddef>
#include <functional>

// True in a build with AddressSanitizer, which reserves far more address space than
// any such limit leaves (tests that need the limit skip themselves there).
bool SanitizerBuild();

// Runs `work` in a child limited to `extraBytes` more address space than it holds when
// it starts; returns the child's exit status (work's result, 64 for an exception that
// escaped it), or -1 when the child was killed by a signal.
int RunUnderAddressLimit(size_t extraBytes, const std::function<int()>& work);

// The process's peak resident size so far, in bytes.
long PeakResidentBytes();
