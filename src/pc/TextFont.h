#pragma once
// The adapters' own 8 x 8 character font for code page 437, used by the renderer in the
// text modes and by the BIOS when it writes characters in the graphics modes.
// Scanline 0 is the top one; bit 7 of a byte is the leftmost pixel.
#include <array>
#include <cstdint>

namespace orbelune::pc {

using GlyphRows = std::array<std::uint8_t, 8>;

const GlyphRows& TextGlyph(std::uint8_t character);

}  // namespace orbelune::pc
