#include "display/MinitelPicture.h"

#include <array>
#include <cstddef>

// Large characters: a double height or double size cell shows one half of its glyph
// scaled twice down, a double width or double size cell one half scaled twice across;
// the underline is part of the 8 x 10 glyph, so it grows with the character.
namespace orbelune {

namespace {

constexpr std::array<std::uint32_t, 8> ColourRgb = {
    0x000000,  // black
    0xFF0000,  // red
    0x00FF00,  // green
    0xFFFF00,  // yellow
    0x0000FF,  // blue
    0xFF00FF,  // magenta
    0x00FFFF,  // cyan
    0xFFFFFF,  // white
};
// Each colour's rank among the eight greys, darkest first.
constexpr std::array<int, 8> GreyRank = {0, 2, 4, 6, 1, 3, 5, 7};
constexpr int GreyLevels = 8;
constexpr std::uint32_t GreyTop = 0xFF;
constexpr std::uint8_t ColourMask = 0x07;

constexpr int UnderlineScanline = MinitelCellHeight - 1;
constexpr std::uint8_t FullScanline = 0xFF;
constexpr int HalfWidth = MinitelCellWidth / 2;

bool Tall(const minitel::Cell& cell) {
    return cell.size == minitel::DoubleHeight || cell.size == minitel::DoubleSize;
}
bool Wide(const minitel::Cell& cell) {
    return cell.size == minitel::DoubleWidth || cell.size == minitel::DoubleSize;
}

MinitelGlyph BaseGlyph(const minitel::Cell& cell) {
    MinitelGlyph glyph = cell.mosaic ? MinitelMosaicGlyph(cell.pattern, cell.separated)
                                     : MinitelCharacterGlyph(cell.ch);
    if (cell.underline && !cell.mosaic) glyph[UnderlineScanline] = FullScanline;
    return glyph;
}

// Pixels 0..3 (the left half) or 4..7 of a scanline, each doubled across.
std::uint8_t WidenHalf(std::uint8_t bits, bool rightHalf) {
    const int first = rightHalf ? HalfWidth : 0;
    std::uint8_t out = 0;
    for (int x = 0; x < HalfWidth; ++x) {
        const int bit = (bits >> (MinitelCellWidth - 1 - (first + x))) & 1;
        out = static_cast<std::uint8_t>((out << 2) | (bit ? 3 : 0));
    }
    return out;
}

MinitelGlyph PartOf(const MinitelGlyph& glyph, const minitel::Cell& cell) {
    const bool tall = Tall(cell);
    const bool wide = Wide(cell);
    if (!tall && !wide) return glyph;
    const bool upper = (cell.part & minitel::UpperHalf) != 0;
    const bool right = (cell.part & minitel::RightHalf) != 0;
    MinitelGlyph part{};
    for (int y = 0; y < MinitelCellHeight; ++y) {
        const int source = tall ? (y + (upper ? 0 : MinitelCellHeight)) / 2 : y;
        const std::uint8_t bits = glyph[static_cast<std::size_t>(source)];
        part[static_cast<std::size_t>(y)] = wide ? WidenHalf(bits, right) : bits;
    }
    return part;
}

}  // namespace

bool MinitelBlinkShownAt(std::uint64_t microseconds) {
    return (microseconds / MinitelBlinkHalfPeriodMicroseconds) % 2 == 0;
}

std::uint32_t MinitelRgb(std::uint8_t colour, MinitelPalette palette) {
    colour &= ColourMask;
    if (palette == MinitelPalette::Colour) return ColourRgb[colour];
    const auto level = static_cast<std::uint32_t>(GreyRank[colour]) * GreyTop / (GreyLevels - 1);
    return (level << 16) | (level << 8) | level;
}

CellPixels MinitelCellPixels(const minitel::Cell& cell, const MinitelView& view) {
    CellPixels pixels;
    pixels.inkColour = cell.inverse ? cell.background : cell.foreground;
    pixels.paperColour = cell.inverse ? cell.foreground : cell.background;
    const bool hidden = (cell.blink && !view.blinkShown) || (cell.conceal && !view.revealed);
    if (!hidden) pixels.ink = PartOf(BaseGlyph(cell), cell);
    return pixels;
}

void PaintMinitelCell(const minitel::Cell& cell, int row, int column, const MinitelView& view,
                      std::uint32_t* pixels, int width) {
    const CellPixels cellPixels = MinitelCellPixels(cell, view);
    const std::uint32_t ink = MinitelRgb(cellPixels.inkColour, view.palette);
    const std::uint32_t paper = MinitelRgb(cellPixels.paperColour, view.palette);
    std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(row) * MinitelCellHeight * width +
                         (column - 1) * MinitelCellWidth;
    for (const std::uint8_t bits : cellPixels.ink) {
        for (int x = 0; x < MinitelCellWidth; ++x) out[x] = ((bits << x) & 0x80) != 0 ? ink : paper;
        out += width;
    }
}

void PaintMinitelCellIndices(const minitel::Cell& cell, int row, int column,
                             const MinitelView& view, int scale, std::uint8_t* indices, int width) {
    const CellPixels cellPixels = MinitelCellPixels(cell, view);
    const int left = (column - 1) * MinitelCellWidth * scale;
    for (int y = 0; y < MinitelCellHeight * scale; ++y) {
        const std::uint8_t bits = cellPixels.ink[static_cast<std::size_t>(y / scale)];
        std::uint8_t* out = indices +
                            static_cast<std::size_t>(row * MinitelCellHeight * scale + y) *
                                static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(left);
        for (int x = 0; x < MinitelCellWidth * scale; ++x)
            out[x] =
                ((bits << (x / scale)) & 0x80) != 0 ? cellPixels.inkColour : cellPixels.paperColour;
    }
}

std::vector<std::uint32_t> MinitelPicture(const minitel::Screen& screen, const MinitelView& view) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(MinitelPictureWidth) *
                                      MinitelPictureHeight);
    for (int row = 0; row < minitel::Rows; ++row)
        for (int column = 1; column <= minitel::Columns; ++column)
            PaintMinitelCell(
                screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], row,
                column, view, pixels.data(), MinitelPictureWidth);
    return pixels;
}

bool MinitelCanvas::Update(const minitel::Screen& screen, const MinitelView& view) {
    const bool whole =
        !painted_ || view.palette != view_.palette || view.revealed != view_.revealed;
    const bool blinkTurned = view.blinkShown != view_.blinkShown;
    if (whole)
        pixels_.assign(static_cast<std::size_t>(MinitelPictureWidth) * MinitelPictureHeight, 0);
    bool changed = false;
    for (int row = 0; row < minitel::Rows; ++row)
        for (int column = 1; column <= minitel::Columns; ++column) {
            const auto r = static_cast<std::size_t>(row);
            const auto c = static_cast<std::size_t>(column);
            const minitel::Cell& cell = screen[r][c];
            if (!whole && cell == drawn_[r][c] && !(blinkTurned && cell.blink)) continue;
            PaintMinitelCell(cell, row, column, view, pixels_.data(), MinitelPictureWidth);
            drawn_[r][c] = cell;
            changed = true;
        }
    painted_ = true;
    view_ = view;
    return changed;
}

bool MinitelScreenBlinks(const minitel::Screen& screen) {
    for (const auto& row : screen)
        for (const minitel::Cell& cell : row)
            if (cell.blink) return true;
    return false;
}

}  // namespace orbelune
