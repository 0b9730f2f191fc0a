// Checks on the bytes of a music or image file, made before any library
// decodes them: a damaged file must fail here, quietly and at once, rather
// than inside the mixer (which loops a file it cannot read for ever, holding
// its lock) or the image decoder (which allocates whatever a header claims).
// Plain functions over bytes: no SDL, no files.
#pragma once

#include <cstddef>
#include <cstdint>

// Why the MIDI mixer could not loop these bytes, or nullptr when it can.
// Passes a Standard MIDI File of format 0, 1 or 2 timed in ticks per quarter
// note whose declared tracks follow the header, each an MTrk chunk that lies
// within the file and holds well-formed events, and which lasts at least one
// tick. What follows the declared tracks is never read by the mixer and is
// not checked.
const char* midi_fault(const uint8_t* bytes, size_t size);

// Larger images are refused before decoding: decoding needs four bytes per
// pixel several times over, and the game's largest picture is 600 by 400.
constexpr uint32_t IMAGE_SIDE_LIMIT = 4096;

// Why a PNG of these bytes is refused before decoding, or nullptr when its
// header declares a size of 1 to IMAGE_SIDE_LIMIT on each side, which is then
// stored in `width` and `height`. Only the signature and the header chunk are
// looked at; `size` may be just the start of the file.
const char* png_size_fault(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height);
// The bytes png_size_fault looks at: the signature, the header chunk's
// length and type, its width and its height.
constexpr size_t PNG_HEADER_BYTES = 24;
