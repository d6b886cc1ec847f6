#pragma once
// The constant tables every drawing operation reads: the 256 glyphs of the graphics kinds,
// the text-kind character of each glyph code, the PC colours of the eight Minitel colours
// and the pixel-widening table. All are indexed directly by a byte or a colour 0..7.
#include <array>
#include <cstdint>

namespace orbelune {

// One 8 x 8 glyph: byte 0 is the top scanline, bit 7 the leftmost pixel, a set bit ink.
using GlyphPattern = std::array<std::uint8_t, 8>;

inline constexpr int GlyphCount = 256;
inline constexpr int MinitelColours = 8;

extern const std::array<GlyphPattern, GlyphCount> GlyphTable;
// The code-page-437 character that shows a glyph code in the text kind.
extern const std::array<std::uint8_t, GlyphCount> TextCharMap;
// CGA 4-colour mode: one byte of four 2-bit pixels of the colour's value.
extern const std::array<std::uint8_t, MinitelColours> CgaPattern;
// 4-bit PC colour (bit 0 blue, 1 green, 2 red, 3 intensity): pixel value of the plane
// kinds, text foreground, and the planes a fill sets.
extern const std::array<std::uint8_t, MinitelColours> PlaneColour;
// 3-bit PC text background colour.
extern const std::array<std::uint8_t, MinitelColours> TextBackground;
// Each pixel of the index doubled: high byte (pixels 0..3 widened) first.
extern const std::array<std::array<std::uint8_t, 2>, GlyphCount> PixelDoubler;

// Glyph codes of the two mosaic ranges: 0x00..0x1F have the bottom-right block off,
// 0xE0..0xFF have it on; the low five bits light the other five blocks.
inline constexpr std::uint8_t MosaicLowLast = 0x1F;
inline constexpr std::uint8_t MosaicHighFirst = 0xE0;

}  // namespace orbelune
