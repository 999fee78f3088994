// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the display layer's result codes, for the log.
#include <cstdint>

#include "gfx/GraphicsSystem.h"

namespace {

// One row of the lookup table below: a 32-bit result code and the text that describes it.
// DisplayErrorText walks the rows from the first and returns the text of the row whose code is
// equal, so a code listed twice would be answered by the earlier row. DisplayErrorRowCount gives
// the size of the same table. The rows are compile-time constants, so the lookup needs no setup
// beforehand and leaves nothing to release.
struct ErrorRow {
    // Unsigned because the failure codes have the top bit set: 0x80004005 does not fit a signed
    // 32-bit integer, and initialising a signed field with it inside braces would be a narrowing
    // error. The whole value is kept rather than the DirectDraw number alone, since the general
    // COM codes in the table do not share the base that Dd adds.
    uint32_t code;
    // Points at a string literal, so it stays valid for the whole run and must be neither freed
    // nor written to. In the table each text holds the symbolic name, then the sentence, then a
    // trailing space. Code that joins more text to it gets that space only for a listed code,
    // because the fallback text ends without one.
    const char* text;
};

// Builds the full HRESULT from the decimal number of a DirectDraw error, as MAKE_DDHRESULT does in
// the DirectDraw header: the failure bit and the facility fill the upper half, the number the
// lower half. Dd(450), the lost surface, gives 0x887601C2, because 450 is 0x1C2. It has to be
// constexpr, since the constexpr table calls it in its initialisers.
constexpr uint32_t Dd(uint32_t code) {
    // Adding works like a bitwise OR here because the low 16 bits of the base are zero. That holds
    // for numbers up to 0xFFFF; a larger one would carry into the upper half and produce a code of
    // another facility. The largest number in the table is 699, which gives 0x887602BB.
    return 0x88760000u + code;
}

// The Dd rows rise by number, but general COM codes such as 0x80004005 and 0x80070057 stand
// between them, so the table as a whole is not sorted by code and a binary search would miss rows.
// A new row may go anywhere as long as its code is not listed yet. Long texts are split into
// adjacent literals, which the compiler joins with nothing in between, so each piece must carry
// its own space at the break. The row for zero lets a successful call be logged through the same
// lookup as a failed one.
constexpr ErrorRow kRows[] = {
    {0, "DD_OK The request completed successfully. "},
    {Dd(5), "DDERR_ALREADYINITIALIZED The object has already been initialized. "},
    {Dd(10),
     "DDERR_CANNOTATTACHSURFACE A surface cannot be attached to another requested surface. "},
    {Dd(20),
     "DDERR_CANNOTDETACHSURFACE A surface cannot be detached from another requested surface. "},
    {Dd(40), "DDERR_CURRENTLYNOTAVAIL No support is currently available. "},
    {Dd(55),
     "DDERR_EXCEPTION An exception was encountered while performing the requested operation. "},
    {0x80004005u, "DDERR_GENERIC There is an undefined error condition. "},
    {Dd(90),
     "DDERR_HEIGHTALIGN The height of the provided rectangle is not a multiple of the required "
     "alignment. "},
    {Dd(95),
     "DDERR_INCOMPATIBLEPRIMARY The primary surface creation request does not match the existing "
     "primary surface. "},
    {Dd(100),
     "DDERR_INVALIDCAPS One or more of the capability bits passed to the callback function are "
     "incorrect. "},
    {Dd(110), "DDERR_INVALIDCLIPLIST DirectDraw does not support the provided clip list. "},
    {Dd(120), "DDERR_INVALIDMODE DirectDraw does not support the requested mode. "},
    {Dd(130),
     "DDERR_INVALIDOBJECT DirectDraw received a pointer that was an invalid DirectDraw object. "},
    {0x80070057u,
     "DDERR_INVALIDPARAMS One or more of the parameters passed to the method are incorrect. "},
    {Dd(145), "DDERR_INVALIDPIXELFORMAT The pixel format was invalid as specified. "},
    {Dd(150), "DDERR_INVALIDRECT The provided rectangle was invalid. "},
    {Dd(160), "DDERR_LOCKEDSURFACES One or more surfaces are locked, preventing the operation. "},
    {Dd(170), "DDERR_NO3D No 3-D hardware or emulation is present. "},
    {Dd(180), "DDERR_NOALPHAHW No alpha-acceleration hardware is present or available. "},
    {Dd(181), "DDERR_NOSTEREOHARDWARE There is no stereo hardware present or available. "},
    {Dd(182), "DDERR_NOSURFACELEFT There is no hardware present that supports stereo surfaces. "},
    {Dd(205), "DDERR_NOCLIPLIST No clip list is available. "},
    {Dd(210), "DDERR_NOCOLORCONVHW No color-conversion hardware is present or available. "},
    {Dd(212),
     "DDERR_NOCOOPERATIVELEVELSET A create function was called without the cooperative level being "
     "set first. "},
    {Dd(215), "DDERR_NOCOLORKEY The surface does not currently have a color key. "},
    {Dd(220), "DDERR_NOCOLORKEYHW There is no hardware support for the destination color key. "},
    {Dd(222),
     "DDERR_NODIRECTDRAWSUPPORT DirectDraw support is not possible with the current display "
     "driver. "},
    {Dd(225),
     "DDERR_NOEXCLUSIVEMODE The operation requires the application to have exclusive mode. "},
    {Dd(230), "DDERR_NOFLIPHW Flipping visible surfaces is not supported. "},
    {Dd(240), "DDERR_NOGDI No GDI is present. "},
    {Dd(250), "DDERR_NOMIRRORHW No mirroring hardware is present or available. "},
    {Dd(255), "DDERR_NOTFOUND The requested item was not found. "},
    {Dd(260), "DDERR_NOOVERLAYHW No overlay hardware is present or available. "},
    {Dd(270),
     "DDERR_OVERLAPPINGRECTS The source and destination rectangles are on the same surface and "
     "overlap each other. "},
    {Dd(280),
     "DDERR_NORASTEROPHW No appropriate raster-operation hardware is present or available. "},
    {Dd(290), "DDERR_NOROTATIONHW No rotation hardware is present or available. "},
    {Dd(310), "DDERR_NOSTRETCHHW There is no hardware support for stretching. "},
    {Dd(316),
     "DDERR_NOT4BITCOLOR The surface does not use a 4-bit palette and a 4-bit palette is "
     "required. "},
    {Dd(317),
     "DDERR_NOT4BITCOLORINDEX The surface does not use a 4-bit color index palette and one is "
     "required. "},
    {Dd(320),
     "DDERR_NOT8BITCOLOR The surface does not use an 8-bit palette and an 8-bit palette is "
     "required. "},
    {Dd(330), "DDERR_NOTEXTUREHW No texture-mapping hardware is present or available. "},
    {Dd(335),
     "DDERR_NOVSYNCHW There is no hardware support for vertical blank synchronized operations. "},
    {Dd(340), "DDERR_NOZBUFFERHW There is no z-buffer hardware support. "},
    {Dd(350),
     "DDERR_NOZOVERLAYHW The overlay surfaces cannot be z-layered based on the z-order because the "
     "hardware does not support it. "},
    {Dd(360),
     "DDERR_OUTOFCAPS The hardware needed for the requested operation has already been "
     "allocated. "},
    {0x8007000Eu,
     "DDERR_OUTOFMEMORY DirectDraw does not have enough memory to perform the operation. "},
    {Dd(380),
     "DDERR_OUTOFVIDEOMEMORY DirectDraw does not have enough display memory to perform the "
     "operation. "},
    {Dd(382), "DDERR_OVERLAYCANTCLIP The hardware does not support clipped overlays. "},
    {Dd(384),
     "DDERR_OVERLAYCOLORKEYONLYONEACTIVE Only one color key can be active on an overlay at a "
     "time. "},
    {Dd(387),
     "DDERR_PALETTEBUSY Access to the palette is refused because it is locked by another thread. "},
    {Dd(400), "DDERR_COLORKEYNOTSET No source color key is specified for this operation. "},
    {Dd(410),
     "DDERR_SURFACEALREADYATTACHED The surface is already attached to the surface to which it is "
     "to be attached. "},
    {Dd(420),
     "DDERR_SURFACEALREADYDEPENDENT The surface is already dependent on the surface on which it is "
     "to be made dependent. "},
    {Dd(430),
     "DDERR_SURFACEBUSY Access to the surface is refused because the surface is locked by another "
     "thread. "},
    {Dd(435),
     "DDERR_CANTLOCKSURFACE Access to the surface is refused because an attempt was made to lock "
     "the primary surface without display memory access. "},
    {Dd(440),
     "DDERR_SURFACEISOBSCURED Access to the surface is refused because the surface is obscured. "},
    {Dd(450),
     "DDERR_SURFACELOST Access to the surface is refused because the surface memory is gone. Call "
     "the DirectDrawSurface7.Restore method on this surface to restore the memory associated with "
     "it. "},
    {Dd(460), "DDERR_SURFACENOTATTACHED The requested surface is not attached. "},
    {Dd(470), "DDERR_TOOBIGHEIGHT The height requested by DirectDraw is too large. "},
    {Dd(480),
     "DDERR_TOOBIGSIZE The size requested by DirectDraw is too large, although the width and "
     "height are valid. "},
    {Dd(490), "DDERR_TOOBIGWIDTH The width requested by DirectDraw is too large. "},
    {0x80004001u, "DDERR_UNSUPPORTED The operation is not supported. "},
    {Dd(510),
     "DDERR_UNSUPPORTEDFORMAT The pixel format requested is not supported by DirectDraw. "},
    {Dd(520),
     "DDERR_UNSUPPORTEDMASK The bitmask in the pixel format requested is not supported by "
     "DirectDraw. "},
    {Dd(521), "DDERR_INVALIDSTREAM The specified stream contains invalid data. "},
    {Dd(537), "DDERR_VERTICALBLANKINPROGRESS A vertical blank is in progress. "},
    {Dd(540),
     "DDERR_WASSTILLDRAWING The previous blit operation that is transferring information to or "
     "from this surface is incomplete. "},
    {Dd(542), "DDERR_DDSCAPSCOMPLEXREQUIRED The surface requires the complex capability. "},
    {Dd(560),
     "DDERR_XALIGN The provided rectangle was not horizontally aligned on a required boundary. "},
    {Dd(561),
     "DDERR_INVALIDDIRECTDRAWGUID The globally unique identifier passed to DirectDrawCreate is not "
     "a valid DirectDraw driver identifier. "},
    {Dd(562),
     "DDERR_DIRECTDRAWALREADYCREATED A DirectDraw object representing this driver has already been "
     "created for this process. "},
    {Dd(563),
     "DDERR_NODIRECTDRAWHW Hardware-only DirectDraw object creation is not possible; the driver "
     "does not support any hardware. "},
    {Dd(564),
     "DDERR_PRIMARYSURFACEALREADYEXISTS This process has already created a primary surface. "},
    {Dd(565), "DDERR_NOEMULATION Software emulation is not available. "},
    {Dd(566), "DDERR_REGIONTOOSMALL The region passed to the clip list is too small. "},
    {Dd(567),
     "DDERR_CLIPPERISUSINGHWND An attempt was made to set a clip list for a clipper object that is "
     "already monitoring a window handle. "},
    {Dd(568), "DDERR_NOCLIPPERATTACHED No clipper object is attached to the surface object. "},
    {Dd(569),
     "DDERR_NOHWND Clipper notification requires a window handle, or no window handle has been set "
     "as the cooperative level window handle. "},
    {Dd(570),
     "DDERR_HWNDSUBCLASSED DirectDraw is prevented from restoring state because the DirectDraw "
     "cooperative level window handle has been subclassed. "},
    {Dd(571),
     "DDERR_HWNDALREADYSET The DirectDraw cooperative level window handle has already been set. "},
    {Dd(572), "DDERR_NOPALETTEATTACHED No palette object is attached to this surface. "},
    {Dd(573), "DDERR_NOPALETTEHW There is no hardware support for 16- or 256-color palettes. "},
    {Dd(574),
     "DDERR_BLTFASTCANTCLIP A clipper object is attached to a source surface that has passed into "
     "a call to the BltFast method. "},
    {Dd(575), "DDERR_NOBLTHW No blitter hardware is present. "},
    {Dd(576), "DDERR_NODDROPSHW No DirectDraw raster operation hardware is available. "},
    {Dd(577), "DDERR_OVERLAYNOTVISIBLE The overlay is hidden, so its position cannot be queried. "},
    {Dd(579),
     "DDERR_INVALIDPOSITION The position of the overlay on the destination is no longer legal. "},
    {Dd(580),
     "DDERR_NOTAOVERLAYSURFACE An overlay component is called for a non-overlay surface. "},
    {Dd(581),
     "DDERR_EXCLUSIVEMODEALREADYSET An attempt was made to set the cooperative level when it was "
     "already set to exclusive. "},
    {Dd(582),
     "DDERR_NOTFLIPPABLE An attempt has been made to flip a surface that cannot be flipped. "},
    {Dd(583),
     "DDERR_CANTDUPLICATE Primary and 3-D surfaces, or surfaces that are implicitly created, "
     "cannot be duplicated. "},
    {Dd(584), "DDERR_NOTLOCKED An attempt was made to unlock a surface that was not locked. "},
    {Dd(585), "DDERR_CANTCREATEDC Windows cannot create any more device contexts. "},
    {Dd(586), "DDERR_NODC No device context exists for this surface. "},
    {Dd(587),
     "DDERR_WRONGMODE This surface cannot be restored because it was created in a different "
     "mode. "},
    {Dd(588),
     "DDERR_IMPLICITLYCREATED The surface cannot be restored because it is an implicitly created "
     "surface. "},
    {Dd(589), "DDERR_NOTPALETTIZED The surface being used is not a palette-based surface. "},
    {Dd(590), "DDERR_UNSUPPORTEDMODE The display is currently in an unsupported mode. "},
    {Dd(591),
     "DDERR_NOMIPMAPHW No mipmap-capable texture mapping hardware is present or available. "},
    {Dd(592), "DDERR_INVALIDSURFACETYPE The surface was of the wrong type. "},
    {Dd(600), "DDERR_NOOPTIMIZEHW The device does not support optimized surfaces. "},
    {Dd(601),
     "DDERR_NOTLOADED The surface is an optimized surface, but it has not yet been allocated any "
     "memory. "},
    {Dd(602),
     "DDERR_NOFOCUSWINDOW An attempt was made to create or set a device window without first "
     "setting the focus window. "},
    {Dd(620),
     "DDERR_DCALREADYCREATED A device context has already been returned for this surface. "},
    {Dd(630),
     "DDERR_NONONLOCALVIDMEM An attempt was made to allocate non-local video memory from a device "
     "that does not support it. "},
    {Dd(640), "DDERR_CANTPAGELOCK An attempt to page-lock a surface failed. "},
    {Dd(660), "DDERR_CANTPAGEUNLOCK An attempt to page-unlock a surface failed. "},
    {Dd(680),
     "DDERR_NOTPAGELOCKED An attempt was made to page-unlock a surface with no outstanding page "
     "locks. "},
    {Dd(690),
     "DDERR_MOREDATA There is more data available than the specified buffer size can hold. "},
    {Dd(691), "DDERR_EXPIRED The data has expired and is therefore no longer valid. "},
    {Dd(692), "DDERR_TESTFINISHED The visual test has finished. "},
    {Dd(693), "DDERR_NEWMODE The new display mode is being tested. "},
    {Dd(695), "DDERR_VIDEONOTACTIVE The video port is not active. "},
    {Dd(696),
     "DDERR_NOMONITORINFORMATION Testing cannot proceed because the display adapter has no monitor "
     "information. "},
    {Dd(697),
     "DDERR_NODRIVERSUPPORT Testing cannot proceed because the display adapter driver does not "
     "enumerate refresh rates. "},
    {Dd(699),
     "DDERR_DEVICEDOESNTOWNSURFACE Surfaces created by one DirectDraw device cannot be used "
     "directly by another DirectDraw device. "},
    {0x800401F0u,
     "DDERR_NOTINITIALIZED An attempt was made to call an interface method of a DirectDraw object "
     "created by CoCreateInstance before the object was initialized. "},
};

}  // namespace

// Stands outside the unnamed namespace so that other source files can link to it, while the table
// itself stays private to this one. The count includes the success row at the top, so it is one
// more than the number of failure codes.
int DisplayErrorRowCount() {
    // The size of the array divided by the size of one row, so the count follows the table when
    // rows are added or removed. With 16-byte rows, three of them would give 48 / 16 = 3. This
    // works only where kRows is visible as an array; on a pointer to the rows, sizeof would
    // measure the pointer instead.
    return static_cast<int>(sizeof kRows / sizeof kRows[0]);
}

// Accepts every possible code and never returns null, so the result can go straight into a format
// string. The caller does not own the text. No member of the graphics system is read or changed,
// so the answer is the same before initialisation, after a failed call and during shutdown.
const char* GraphicsSystem::DisplayErrorText(HRESULT code) {
    // HRESULT is signed, so failure codes arrive as negative numbers: DDERR_ALREADYINITIALIZED
    // comes in as -2005532667. The cast keeps the 32 bits and turns that into 0x88760005, the form
    // the rows are stored in, so that the comparison below is between two values of the same type.
    const uint32_t c = static_cast<uint32_t>(code);
    // The whole code must match; neither the facility nor the low half is compared alone. Zero is
    // found at the first row, while an unlisted code costs a pass over the full table.
    for (const ErrorRow& row : kRows)
        if (row.code == c) return row.text;
    // Reached for any value without a row, including success codes other than zero: S_FALSE, which
    // is 1, ends here just as an unlisted failure does. The text does not contain the number, so a
    // caller that needs to tell unlisted codes apart has to log the code as well.
    return "Unknown Direct Draw Error";
}
