#pragma once
// The pattern logic of PutCell in the graphics kinds: the mosaic code mapping and the
// preparation of GlyphBuffer from a glyph and its attributes and size.
#include <cstdint>

namespace orbelune {

// Character sizes.
inline constexpr std::uint8_t NormalSize = 0;
inline constexpr std::uint8_t DoubleHeightSize = 1;
inline constexpr std::uint8_t DoubleWidthSize = 2;
inline constexpr std::uint8_t DoubleSizeSize = 3;

// Where the patterns of one character lie in GlyphBuffer.
inline constexpr int CellPatternBytes = 8;
inline constexpr int RightHalfOffset = 16;  // right half of a double-width character

// Glyph code of a cell code: with `mosaic` set, Videotex mosaic codes 0x20..0x7F
// become the mosaic glyphs (0x40..0x5F show the same glyphs as 0x60..0x7F).
std::uint8_t MosaicGlyphCode(std::uint8_t code, std::uint8_t mosaic);

// Fills GlyphBuffer with the patterns of one character of glyph code `glyph`: the
// attributes applied to bytes 0..7 (separated mosaic, underline, inverse), then the size.
void PrepareGlyphBuffer(std::uint8_t glyph, std::uint8_t size, std::uint8_t mosaic,
                        std::uint8_t underline, std::uint8_t inverse);

}  // namespace orbelune
