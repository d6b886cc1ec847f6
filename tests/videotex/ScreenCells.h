#pragma once
// Reads what one character cell of the rendered screen shows: the colours of its pixels.
#include <cstdint>
#include <set>

#include "display/Tables.h"
#include "pc/Render.h"

namespace orbelune::test {

inline constexpr int CellPixels = 8;

// The screen colours of the pixels of screen cell (column, row), 1-based, in a frame of
// 8 x 8 pixel cells.
inline std::set<std::uint32_t> CellColours(const pc::Frame& frame, int column, int row) {
    std::set<std::uint32_t> colours;
    for (int y = (row - 1) * CellPixels; y < row * CellPixels && y < frame.height; ++y)
        for (int x = (column - 1) * CellPixels; x < column * CellPixels && x < frame.width; ++x)
            colours.insert(frame.pixels[static_cast<std::size_t>(y * frame.width + x)]);
    return colours;
}

// The screen colour of a Minitel colour in the plane display kinds.
inline std::uint32_t PlaneScreenColour(int minitelColour) {
    return pc::PaletteColour(PlaneColour[static_cast<std::size_t>(minitelColour)]);
}

// Ink of `ink` on `paper`: both colours and no other.
inline std::set<std::uint32_t> InkOnPaper(int ink, int paper) {
    return {PlaneScreenColour(ink), PlaneScreenColour(paper)};
}

// A cell filled with one colour.
inline std::set<std::uint32_t> Plain(int colour) {
    return {PlaneScreenColour(colour)};
}

}  // namespace orbelune::test
