// Escape sequences: colours, sizes, underline and polarity, and the sequences that are
// read and ignored.
#include "page/PageModel.h"
#include "videotex/ByteSource.h"
#include "videotex/DecoderSteps.h"

namespace orbelune {

namespace {

namespace Esc {
inline constexpr std::uint8_t FirstForeground = 0x40;  // 0x40..0x47
inline constexpr std::uint8_t LastForeground = 0x47;
inline constexpr std::uint8_t FirstSize = 0x4C;  // 0x4C..0x4F: normal, height, width, size
inline constexpr std::uint8_t LastSize = 0x4F;
inline constexpr std::uint8_t FirstBackground = 0x50;  // 0x50..0x57
inline constexpr std::uint8_t LastBackground = 0x57;
inline constexpr std::uint8_t UnderlineStop = 0x59;
inline constexpr std::uint8_t UnderlineStart = 0x5A;
inline constexpr std::uint8_t NormalPolarity = 0x5C;
inline constexpr std::uint8_t InversePolarity = 0x5D;
}  // namespace Esc

bool InRange(std::uint8_t value, std::uint8_t first, std::uint8_t last) {
    return value >= first && value <= last;
}

bool AlphanumericMode() {
    return DrawState.mosaicMode == 0;
}

void SetSize(std::uint8_t size) {
    // The status row and row 1 have no room above for a double height.
    DrawState.size = (IsTall(size) && DrawState.row <= 1) ? Size::Normal : size;
}

void SetBackground(std::uint8_t colour) {
    DrawState.background = colour;
    if (AlphanumericMode()) PendingZone.background = '1';
}

void StopUnderline() {
    DrawState.underline = 0;
    if (AlphanumericMode()) {
        PendingZone.underline = '1';
        UnderlineStopped = 1;
    }
}

void StartUnderline() {
    DrawState.underline = 1;
    if (AlphanumericMode()) PendingZone.underline = '1';
}

// How many more bytes an ignored sequence consumes after its code byte.
int IgnoredArgumentCount(std::uint8_t e) {
    switch (e) {
        case 0x39:  // PRO1
        case 0x2F:
        case 0x35:
        case 0x36:
            return 1;
        case 0x3A:  // PRO2
        case 0x20:
        case 0x22:
            return 2;
        case 0x3B:  // PRO3
        case 0x21:
            return 3;
        default:
            return 0;
    }
}

void SkipBytes(int count) {
    for (int i = 0; i < count; ++i) ReadByte();
}

}  // namespace

void ExecuteEscape() {
    const std::uint8_t e = ReadByte();
    if (InRange(e, Esc::FirstForeground, Esc::LastForeground)) {
        DrawState.foreground = e - Esc::FirstForeground;
    } else if (InRange(e, Esc::FirstSize, Esc::LastSize)) {
        SetSize(e - Esc::FirstSize);
    } else if (InRange(e, Esc::FirstBackground, Esc::LastBackground)) {
        SetBackground(e - Esc::FirstBackground);
    } else if (e == Esc::UnderlineStop) {
        StopUnderline();
    } else if (e == Esc::UnderlineStart) {
        StartUnderline();
    } else if (e == Esc::NormalPolarity) {
        DrawState.inverse = 0;
    } else if (e == Esc::InversePolarity) {
        DrawState.inverse = 1;
    } else {
        SkipBytes(IgnoredArgumentCount(e));
    }
}

}  // namespace orbelune
