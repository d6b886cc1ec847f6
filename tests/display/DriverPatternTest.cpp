// The patterns PutCell prepares in GlyphBuffer for the graphics kinds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "display/CellPattern.h"
#include "display/Driver.h"
#include "display/Tables.h"

namespace orbelune {
namespace {

std::string BufferHex(int first, int count) {
    std::string text;
    char byte[4];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(byte, sizeof byte, "%02X ", GlyphBuffer[i]);
        text += byte;
    }
    text.pop_back();
    return text;
}

TEST(MosaicGlyphCode, MapsMosaicCodesOntoTheMosaicGlyphs) {
    struct Case {
        std::uint8_t code;
        std::uint8_t mosaic;
        std::uint8_t glyph;
    };
    constexpr Case Cases[] = {
        {0x20, 1, 0x00}, {0x3F, 1, 0x1F}, {0x40, 1, 0xE0}, {0x45, 1, 0xE5}, {0x5F, 1, 0xFF},
        {0x60, 1, 0xE0}, {0x65, 1, 0xE5}, {0x7F, 1, 0xFF}, {0x80, 1, 0x80}, {0xFF, 1, 0xFF},
        {0x1F, 1, 0x1F}, {0x00, 1, 0x00}, {0x45, 0, 0x45}, {0x20, 0, 0x20},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(MosaicGlyphCode(c.code, c.mosaic), c.glyph)
            << "code 0x" << std::hex << +c.code << " mosaic " << +c.mosaic;
}

struct PatternCase {
    const char* name;
    std::uint8_t glyph;
    std::uint8_t size;
    std::uint8_t mosaic;
    std::uint8_t underline;
    std::uint8_t inverse;
    int first;  // GlyphBuffer bytes checked
    int count;
    const char* bytes;
};

// Letter A is 18 24 24 42 7E 42 42 00; the full mosaic 0x1F is FF FF FF FF FF F0 F0 F0.
constexpr PatternCase PatternCases[] = {
    {"normal", 0x41, 0, 0, 0, 0, 0, 8, "18 24 24 42 7E 42 42 00"},
    {"underlined", 0x41, 0, 0, 1, 0, 0, 8, "18 24 24 42 7E 42 42 FF"},
    {"inverse", 0x41, 0, 0, 0, 1, 0, 8, "E7 DB DB BD 81 BD BD FF"},
    // The underline shows in the background colour under an inverted cell.
    {"underlined inverse", 0x41, 0, 0, 1, 1, 0, 8, "E7 DB DB BD 81 BD BD 00"},
    // Five blocks, each without its rightmost column and its band's last scanline.
    {"separated 0x3F", 0x1F, 0, 1, 1, 0, 0, 8, "EE EE 00 EE 00 E0 E0 00"},
    {"separated full block", 0xFF, 0, 1, 1, 0, 0, 8, "EE EE 00 EE 00 EE EE 00"},
    {"separated inverse", 0xFF, 0, 1, 1, 1, 0, 8, "11 11 FF 11 FF 11 11 FF"},
    // A mosaic is never underlined: underline means separated.
    {"mosaic without underline", 0x1F, 0, 1, 0, 0, 0, 8, "FF FF FF FF FF F0 F0 F0"},
    {"double height", 0x41, 1, 0, 0, 0, 0, 16, "18 18 24 24 24 24 42 42 7E 7E 42 42 42 42 00 00"},
    {"double width, left", 0x41, 2, 0, 0, 0, 0, 8, "03 0C 0C 30 3F 30 30 00"},
    {"double width, right", 0x41, 2, 0, 0, 0, 16, 8, "C0 30 30 0C FC 0C 0C 00"},
    {"double size, left", 0x41, 3, 0, 0, 0, 0, 16,
     "03 03 0C 0C 0C 0C 30 30 3F 3F 30 30 30 30 00 00"},
    {"double size, right", 0x41, 3, 0, 0, 0, 16, 16,
     "C0 C0 30 30 30 30 0C 0C FC FC 0C 0C 0C 0C 00 00"},
    {"double height underlined", 0x41, 1, 0, 1, 0, 12, 4, "42 42 FF FF"},
};

TEST(PrepareGlyphBuffer, AppliesAttributesThenSize) {
    for (const PatternCase& c : PatternCases) {
        GlyphBuffer.fill(0x55);
        PrepareGlyphBuffer(c.glyph, c.size, c.mosaic, c.underline, c.inverse);
        EXPECT_EQ(BufferHex(c.first, c.count), c.bytes) << c.name;
    }
}

}  // namespace
}  // namespace orbelune
