// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundSystem.h"

namespace {

// Turns a DirectSound result code into a printable text by searching a fixed table from the top.
// SoundErrorText compares the code with each row and returns a pointer to a string literal, so the
// caller has nothing to free.
struct Row {
    uint32_t code;
    const char* text;
};

// The search is linear, so the ascending order is not needed for it to work; with two rows of the
// same code the upper one would win.
constexpr Row kRows[] = {
    {0x00000000, "DS_OK The request completed successfully. "},
    {0x80004001, "DSERR_UNSUPPORTED The function called is not supported at this time. "},
    {0x80004002, "DSERR_NOINTERFACE The requested COM interface is not available. "},
    {0x80004005, "DSERR_GENERIC An undetermined error occurred inside the DirectSound subsystem. "},
    {0x80040110, "DSERR_NOAGGREGATION The object does not support aggregation. "},
    {0x80070005, "DSERR_ACCESSDENIED The request failed because access was denied. "},
    {0x8007000E,
     "DSERR_OUTOFMEMORY The DirectSound subsystem could not allocate sufficient memory to "
     "complete the caller's request. "},
    {0x80070057, "DSERR_INVALIDPARAM An invalid parameter was passed to the returning function. "},
    {0x8878000A,
     "DSERR_ALLOCATED The request failed because resources, such as a priority level, were "
     "already in use by another caller. "},
    {0x8878001E,
     "DSERR_CONTROLUNAVAIL The buffer control (volume, pan, and so on) requested by the "
     "caller is not available. "},
    {0x88780032,
     "DSERR_INVALIDCALL This function is not valid for the current state of this object. "},
    {0x88780046,
     "DSERR_PRIOLEVELNEEDED The caller does not have the priority level required for the "
     "function to succeed. "},
    {0x88780064, "DSERR_BADFORMAT The specified wave format is not supported. "},
    {0x88780078, "DSERR_NODRIVER No sound driver is available for use. "},
    {0x88780082, "DSERR_ALREADYINITIALIZED The object is already initialized. "},
    {0x88780096, "DSERR_BUFFERLOST The buffer memory has been lost and must be restored. "},
    {0x887800A0,
     "DSERR_OTHERAPPHASPRIO Another application has a higher priority level, preventing this "
     "call from succeeding"},
    {0x887800AA,
     "DSERR_UNINITIALIZED The IDirectSound::Initialize method has not been called or has not "
     "been called successfully before other methods were called. "},
};
// Adding or removing a row stops the build until this count is changed too.
static_assert(sizeof kRows / sizeof kRows[0] == 18);

}  // namespace

// Codes such as 0x88780096 have the top bit set and are negative as a signed 32-bit result, hence
// the cast before comparing.
const char* SoundErrorText(plat::HRESULT code) {
    for (const Row& row : kRows)
        if (row.code == static_cast<uint32_t>(code)) return row.text;
    // A code without a row still gets a text, never null, so the result can go straight into a
    // "%s" of LogError.
    return "Unknown Direct Input Error";
}
