#include "pc/Render.h"

#include "pc/Video.h"

// Placeholder: a black frame of the right size. The renderer proper replaces it.
namespace orbelune::pc {

bool RenderScreen(Frame& frame) {
    if (frame.generation == VideoGeneration() && !frame.pixels.empty()) return false;
    frame.width = ScreenColumns() * 8;
    frame.height = 200;
    frame.pixels.assign(static_cast<std::size_t>(frame.width * frame.height), 0);
    frame.generation = VideoGeneration();
    return true;
}

std::uint32_t PaletteColour(std::uint8_t) { return 0; }

}  // namespace orbelune::pc
