// The adapters' 8 x 8 font: box pieces that join their neighbours, block elements that
// fill what they name, and no two characters drawn alike.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>

#include "pc/TextFont.h"

namespace orbelune::pc {
namespace {

enum Arm : int { None = 0, Single = 1, Double = 2 };

struct BoxPiece {
    std::uint8_t code;
    Arm up, down, left, right;
};

// Which pixels of a cell edge a line of each kind crosses: single lines run along
// column 3 and scanline 3, double lines along columns 2 and 4 and scanlines 2 and 4.
std::uint8_t EdgeBits(Arm arm) {
    switch (arm) {
        case Single:
            return 0x10;
        case Double:
            return 0x28;
        default:
            return 0x00;
    }
}

std::uint8_t Column(const GlyphRows& glyph, int x) {
    std::uint8_t bits = 0;
    for (int line = 0; line < 8; ++line)
        if ((glyph[line] << x) & 0x80) bits |= static_cast<std::uint8_t>(0x80 >> line);
    return bits;
}

TEST(VideoFont, BoxPiecesMeetTheCellEdgesWhereTheirLinesRun) {
    const BoxPiece pieces[] = {
        {0xB3, Single, Single, None, None},     {0xB4, Single, Single, Single, None},
        {0xB5, Single, Single, Double, None},   {0xB6, Double, Double, Single, None},
        {0xB7, None, Double, Single, None},     {0xB8, None, Single, Double, None},
        {0xB9, Double, Double, Double, None},   {0xBA, Double, Double, None, None},
        {0xBB, None, Double, Double, None},     {0xBC, Double, None, Double, None},
        {0xBD, Double, None, Single, None},     {0xBE, Single, None, Double, None},
        {0xBF, None, Single, Single, None},     {0xC0, Single, None, None, Single},
        {0xC1, Single, None, Single, Single},   {0xC2, None, Single, Single, Single},
        {0xC3, Single, Single, None, Single},   {0xC4, None, None, Single, Single},
        {0xC5, Single, Single, Single, Single}, {0xC6, Single, Single, None, Double},
        {0xC7, Double, Double, None, Single},   {0xC8, Double, None, None, Double},
        {0xC9, None, Double, None, Double},     {0xCA, Double, None, Double, Double},
        {0xCB, None, Double, Double, Double},   {0xCC, Double, Double, None, Double},
        {0xCD, None, None, Double, Double},     {0xCE, Double, Double, Double, Double},
        {0xCF, Single, None, Double, Double},   {0xD0, Double, None, Single, Single},
        {0xD1, None, Single, Double, Double},   {0xD2, None, Double, Single, Single},
        {0xD3, Double, None, None, Single},     {0xD4, Single, None, None, Double},
        {0xD5, None, Single, None, Double},     {0xD6, None, Double, None, Single},
        {0xD7, Double, Double, Single, Single}, {0xD8, Single, Single, Double, Double},
        {0xD9, Single, None, Single, None},     {0xDA, None, Single, None, Single},
    };
    for (const BoxPiece& piece : pieces) {
        const GlyphRows& glyph = TextGlyph(piece.code);
        EXPECT_EQ(glyph[0], EdgeBits(piece.up)) << std::hex << int(piece.code) << " top";
        EXPECT_EQ(glyph[7], EdgeBits(piece.down)) << std::hex << int(piece.code) << " bottom";
        EXPECT_EQ(Column(glyph, 0), EdgeBits(piece.left)) << std::hex << int(piece.code) << " left";
        EXPECT_EQ(Column(glyph, 7), EdgeBits(piece.right))
            << std::hex << int(piece.code) << " right";
    }
}

TEST(VideoFont, BlockElementsFillWhatTheyName) {
    const std::map<std::uint8_t, GlyphRows> blocks = {
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0xDC, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
        {0xDE, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
        {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& [code, rows] : blocks)
        EXPECT_EQ(TextGlyph(code), rows) << std::hex << int(code);
}

int LitPixels(std::uint8_t code) {
    int lit = 0;
    for (std::uint8_t row : TextGlyph(code)) lit += std::popcount(row);
    return lit;
}

TEST(VideoFont, ShadesGrowDarkerAndTheMiddleOneIsHalfLit) {
    EXPECT_LT(LitPixels(0xB0), LitPixels(0xB1));
    EXPECT_LT(LitPixels(0xB1), LitPixels(0xB2));
    EXPECT_EQ(LitPixels(0xB1), 32);
}

TEST(VideoFont, EveryCharacterButTheBlanksIsDrawnAndNoTwoAlike) {
    std::map<GlyphRows, int> seen;
    for (int code = 0; code < 256; ++code) {
        const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
        const GlyphRows& glyph = TextGlyph(static_cast<std::uint8_t>(code));
        EXPECT_EQ(LitPixels(static_cast<std::uint8_t>(code)) == 0, blank) << std::hex << code;
        if (blank) continue;
        const auto [where, fresh] = seen.emplace(glyph, code);
        EXPECT_TRUE(fresh) << std::hex << code << " looks like " << where->second;
    }
}

TEST(VideoFont, LettersAndDigitsWithoutDescendersLeaveTheBottomScanlineFree) {
    const std::string descenders = "gjpqy";
    for (int code = 0x20; code < 0x7F; ++code) {
        const bool letterOrDigit = std::isalnum(code) != 0;
        if (!letterOrDigit || descenders.find(static_cast<char>(code)) != std::string::npos)
            continue;
        EXPECT_EQ(TextGlyph(static_cast<std::uint8_t>(code))[7], 0) << static_cast<char>(code);
    }
    for (char c : descenders) EXPECT_NE(TextGlyph(static_cast<std::uint8_t>(c))[7], 0) << c;
}

}  // namespace
}  // namespace orbelune::pc
