// The decoder's step: one code from the byte source, with the bytes that belong to it,
// executed on the page and the screen. Control codes and cursor movement live here;
// escapes, G2 characters and character placement in files of their own.
#include "videotex/Decoder.h"

#include <string_view>

#include "page/PageModel.h"
#include "pc/Console.h"
#include "videotex/ByteSource.h"
#include "videotex/CursorAddress.h"
#include "videotex/DecoderSteps.h"
#include "videotex/PageSetup.h"

namespace orbelune {

namespace {

namespace C0 {
inline constexpr std::uint8_t BEL = 0x07;
inline constexpr std::uint8_t BS = 0x08;
inline constexpr std::uint8_t HT = 0x09;
inline constexpr std::uint8_t LF = 0x0A;
inline constexpr std::uint8_t VT = 0x0B;
inline constexpr std::uint8_t FF = 0x0C;
inline constexpr std::uint8_t CR = 0x0D;
inline constexpr std::uint8_t SO = 0x0E;
inline constexpr std::uint8_t SI = 0x0F;
inline constexpr std::uint8_t DC1 = 0x11;
inline constexpr std::uint8_t REP = 0x12;
inline constexpr std::uint8_t SEP = 0x13;
inline constexpr std::uint8_t DC4 = 0x14;
inline constexpr std::uint8_t SYN = 0x16;
inline constexpr std::uint8_t CAN = 0x18;
inline constexpr std::uint8_t SS2 = 0x19;
inline constexpr std::uint8_t ESC = 0x1B;
inline constexpr std::uint8_t RS = 0x1E;
inline constexpr std::uint8_t US = 0x1F;
}  // namespace C0

// REP counts above this value repeat (count - RepeatBase) times.
inline constexpr std::uint8_t RepeatBase = 0x40;

void EndMove() {
    ZoneReset();
    PendingReset();
}

void Bell() {
    pc::Write(std::string_view(&pc::BellCharacter, 1));
}

// One row up, from row 1 round to row 24; the status row has no row above: the cursor
// stays on it.
void RowUp() {
    if (DrawState.row == 1) {
        DrawState.row = LastRow;
    } else if (DrawState.row > 1) {
        --DrawState.row;
    }
}

// One row down, from row 24 round to row 1; from the status row to row 1.
void RowDown() {
    DrawState.row = DrawState.row < LastRow ? DrawState.row + 1 : 1;
}

void Backspace() {
    if (DrawState.column > 1) {
        --DrawState.column;
    } else {
        DrawState.column = LastColumn;
        RowUp();
    }
    EndMove();
}

void HorizontalTab() {
    if (DrawState.column < LastColumn) {
        ++DrawState.column;
    } else {
        DrawState.column = 1;
        RowDown();
    }
    EndMove();
}

void LineFeed() {
    if (DrawState.row == 0) {
        RestoreReturnState();
        return;
    }
    RowDown();
    EndMove();
}

void VerticalTab() {
    RowUp();
    EndMove();
}

void CarriageReturn() {
    DrawState.column = 1;
    EndMove();
}

void SelectSet(std::uint8_t mosaicMode) {
    DrawState.mosaicMode = mosaicMode;
    DrawState.size = Size::Normal;
    DrawState.inverse = 0;
    DrawState.underline = 0;
    PendingReset();
}

void Repeat() {
    RepeatLast(ReadByte());
    PendingReset();
}

void Separator() {
    ReadByte();
}

void G2Character() {
    const std::uint8_t code = ReadG2Character();
    if (code >= Videotex::FirstCharacter) StoreChar(code);
}

void RecordSeparator() {
    DrawState.column = 1;
    DrawState.row = 1;
    ResetAttributes();
}

void ExecuteControl(std::uint8_t b) {
    switch (b) {
        case C0::BEL:
            Bell();
            break;
        case C0::BS:
            Backspace();
            break;
        case C0::HT:
            HorizontalTab();
            break;
        case C0::LF:
            LineFeed();
            break;
        case C0::VT:
            VerticalTab();
            break;
        case C0::FF:
            ResetPage();
            break;
        case C0::CR:
            CarriageReturn();
            break;
        case C0::SO:
            SelectSet(1);
            break;
        case C0::SI:
            SelectSet(0);
            break;
        case C0::DC1:
            DrawState.cursorVisible = 1;
            break;
        case C0::REP:
            Repeat();
            break;
        case C0::SEP:
            Separator();
            break;
        case C0::DC4:
            DrawState.cursorVisible = 0;
            break;
        case C0::SYN:
        case C0::SS2:
            G2Character();
            break;
        case C0::CAN:
            ClearToEndOfRow();
            break;
        case C0::ESC:
            ExecuteEscape();
            break;
        case C0::RS:
            RecordSeparator();
            break;
        case C0::US:
            AddressCursor();
            break;
        default:
            break;  // the other control codes change nothing
    }
}

}  // namespace

void ZoneReset() {
    if (DrawState.mosaicMode != 0) return;
    DrawState.underline = 0;
    DrawState.background = Colour::Black;
}

void PendingReset() {
    ClearPendingZone();
}

void DecodeStep() {
    const std::uint8_t b = ReadByte();
    if (b >= Videotex::FirstCharacter) {
        StoreChar(b);
    } else {
        ExecuteControl(b);
    }
}

void RepeatLast(std::uint8_t n) {
    if (DrawState.lastChar == NoLastChar || n <= RepeatBase) return;
    for (int i = 0; i < n - RepeatBase; ++i) StoreChar(DrawState.lastChar);
}

}  // namespace orbelune
