#pragma once
// Turns what the video adapter shows into an RGB image at its native resolution:
// 320 x 200 or 640 x 200 in the graphics modes, 8 x 8 pixel characters in the text modes.
#include <cstdint>
#include <vector>

namespace orbelune::pc {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
    std::uint64_t generation = 0;       // the VideoGeneration() it shows
};

// Brings the frame up to date with the adapter; returns false when nothing changed.
bool RenderScreen(Frame& frame);

// The standard 16-colour palette (RGBI), as 0x00RRGGBB.
std::uint32_t PaletteColour(std::uint8_t index);

}  // namespace orbelune::pc
