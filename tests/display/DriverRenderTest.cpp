// What the rendered screen shows of the driver's colours: the eight Minitel colours reach
// the monitor as their PC colours in the 16-colour kinds and as text backgrounds.
#include <gtest/gtest.h>

#include "display/DriverScreen.h"
#include "pc/Render.h"

namespace orbelune {
namespace {

using test::DisplayMode;
using test::ModeName;
using test::StartMode;

std::uint32_t RenderedPixel(int x, int y) {
    pc::Frame frame;
    pc::RenderScreen(frame);
    return frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
}

// A full mosaic block in colour c on black, then a blank in black on colour c: the ink
// and the paper both show PlaneColour[c].
TEST(DriverRender, PlaneKindsShowTheMinitelColoursAsTheirPcColours) {
    const DisplayMode Modes[] = {{EGA, 40}, {EGA, 80}, {AMS, 40}, {AMS, 80}};
    for (const DisplayMode& mode : Modes) {
        StartMode(mode);
        for (std::uint8_t colour = 0; colour < 8; ++colour) {
            PutCell(1 + colour, 3, 0x7F, 1, 0, colour, 0, 1, 0, 0, 0);
            PutCell(1 + colour, 4, 0x20, 1, 0, 0, colour, 0, 0, 0, 0);
        }
        const int width = test::CellWidth();
        for (std::uint8_t colour = 0; colour < 8; ++colour) {
            const std::uint32_t expected = pc::PaletteColour(PlaneColour[colour]);
            EXPECT_EQ(RenderedPixel(colour * width + 3, 2 * 8 + 4), expected)
                << ModeName(mode) << " ink " << +colour;
            EXPECT_EQ(RenderedPixel(colour * width + 3, 3 * 8 + 4), expected)
                << ModeName(mode) << " paper " << +colour;
        }
    }
}

TEST(DriverRender, TextKindShowsBackgroundsAsTextColours) {
    for (const std::uint16_t columns : {40, 80}) {
        StartMode({TXT, columns});
        for (std::uint8_t colour = 0; colour < 8; ++colour)
            PutCell(1 + colour, 4, 0x20, 1, 0, 7, colour, 0, 0, 0, 0);
        for (std::uint8_t colour = 0; colour < 8; ++colour)
            EXPECT_EQ(RenderedPixel(colour * 8 + 3, 3 * 8 + 4),
                      pc::PaletteColour(TextBackground[colour]))
                << "TXT " << columns << " background " << +colour;
    }
}

}  // namespace
}  // namespace orbelune
