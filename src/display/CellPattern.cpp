#include "display/CellPattern.h"

#include "display/Driver.h"
#include "display/Tables.h"

namespace orbelune {

namespace {

constexpr std::uint8_t MosaicCodeFirst = 0x20;
constexpr std::uint8_t MosaicCodeSecondBlock = 0x40;
constexpr std::uint8_t MosaicCodeThirdBlock = 0x60;
constexpr std::uint8_t MosaicCodeLast = 0x7F;

// Separated mosaic: the rightmost pixel column of each half-cell and the last scanline
// of each band (scanlines 2, 4 and 7) go dark.
constexpr std::uint8_t SeparatedColumns = 0xEE;
constexpr int BandLastScanlines[] = {2, 4, 7};

constexpr int UnderlineScanline = 7;
constexpr std::uint8_t FullScanline = 0xFF;

void Separate(GlyphPattern& cell) {
    for (std::uint8_t& scanline : cell) scanline &= SeparatedColumns;
    for (const int last : BandLastScanlines) cell[last] = 0;
}

void ApplyAttributes(GlyphPattern& cell, std::uint8_t mosaic, std::uint8_t underline,
                     std::uint8_t inverse) {
    if (underline != 0) {
        if (mosaic != 0)
            Separate(cell);
        else
            cell[UnderlineScanline] = FullScanline;
    }
    if (inverse != 0)
        for (std::uint8_t& scanline : cell) scanline = static_cast<std::uint8_t>(~scanline);
}

// Each scanline of `cell` twice, into the 16 bytes from `offset`.
void StretchDown(const GlyphPattern& cell, int offset) {
    for (int i = 0; i < CellPatternBytes; ++i) {
        GlyphBuffer[offset + 2 * i] = cell[i];
        GlyphBuffer[offset + 2 * i + 1] = cell[i];
    }
}

// Each pixel twice across: left halves into `left`, right halves into `right`.
void StretchAcross(const GlyphPattern& cell, GlyphPattern& left, GlyphPattern& right) {
    for (int i = 0; i < CellPatternBytes; ++i) {
        left[i] = PixelDoubler[cell[i]][0];
        right[i] = PixelDoubler[cell[i]][1];
    }
}

void Place(const GlyphPattern& cell, int offset) {
    for (int i = 0; i < CellPatternBytes; ++i) GlyphBuffer[offset + i] = cell[i];
}

}  // namespace

std::uint8_t MosaicGlyphCode(std::uint8_t code, std::uint8_t mosaic) {
    if (mosaic == 0 || code < MosaicCodeFirst || code > MosaicCodeLast) return code;
    if (code < MosaicCodeSecondBlock) return static_cast<std::uint8_t>(code - MosaicCodeFirst);
    if (code < MosaicCodeThirdBlock)
        return static_cast<std::uint8_t>(code - MosaicCodeSecondBlock + MosaicHighFirst);
    return static_cast<std::uint8_t>(code - MosaicCodeThirdBlock + MosaicHighFirst);
}

void PrepareGlyphBuffer(std::uint8_t glyph, std::uint8_t size, std::uint8_t mosaic,
                        std::uint8_t underline, std::uint8_t inverse) {
    GlyphPattern cell = GlyphTable[glyph];
    ApplyAttributes(cell, mosaic, underline, inverse);
    GlyphPattern left{};
    GlyphPattern right{};
    switch (size) {
        case DoubleHeightSize:
            StretchDown(cell, 0);
            break;
        case DoubleWidthSize:
            StretchAcross(cell, left, right);
            Place(left, 0);
            Place(right, RightHalfOffset);
            break;
        case DoubleSizeSize:
            StretchAcross(cell, left, right);
            StretchDown(left, 0);
            StretchDown(right, RightHalfOffset);
            break;
        default:
            Place(cell, 0);
            break;
    }
}

}  // namespace orbelune
