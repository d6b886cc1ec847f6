#pragma once
// The characters a terminal can show in place of a graphics cell, each with the 8 x 8
// pattern it stands for (bit 63 the top-left pixel, row by row).
#include <cstdint>
#include <vector>

namespace orbelune::host {

struct CellCandidate {
    std::uint64_t pattern = 0;
    char32_t ch = U' ';
};

// In order of preference when two match equally well: blank and full, then the letters and
// signs of the system's glyph table, then the mosaic sextants and the block elements.
const std::vector<CellCandidate>& CellCandidates();

// The six-block mosaic pattern as a terminal character: the Unicode sextants, with the
// blank, the full block and the half blocks where the sextants leave them out. Bit 0 lights
// the top-left block, 1 top-right, 2 middle-left, 3 middle-right, 4 bottom-left,
// 5 bottom-right.
char32_t SextantCharacter(int blocks);
std::uint64_t SextantPattern(int blocks);

// The Unicode character that shows a letter or sign glyph code; 0 for the mosaic codes and
// the blanks.
char32_t GlyphCharacter(std::uint8_t code);

}  // namespace orbelune::host
