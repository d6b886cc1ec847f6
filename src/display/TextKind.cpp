#include "display/Adapters.h"
#include "display/Tables.h"
#include "pc/Video.h"

// The text kind: every cell is one PC character with its colour attribute, written and
// read back through the BIOS video service at the cell's cursor position.
namespace orbelune {

namespace {
constexpr int TextBackgroundShift = 4;
constexpr std::uint8_t BlinkBit = 0x80;
constexpr std::uint8_t InvertColours = 0x7F;  // foreground v -> 15 - v, background b -> 7 - b
constexpr std::uint16_t SingleCell = 1;
constexpr int AttributeByte = 0;
constexpr int CharacterByte = 1;
constexpr int AttributeShift = 8;
constexpr std::uint16_t CharacterMask = 0xFF;

void MoveTo(int column, int row) {
    pc::BiosSetCursorPosition(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
}
}  // namespace

std::uint8_t TextAttribute(std::uint8_t foreground, std::uint8_t background, std::uint8_t blink) {
    const int attribute = PlaneColour[foreground & 7] +
                          (TextBackground[background & 7] << TextBackgroundShift) +
                          (blink != 0 ? BlinkBit : 0);
    return static_cast<std::uint8_t>(attribute);
}

void TextPutChar(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    MoveTo(column, row);
    pc::BiosWriteCharAttr(character, attribute, SingleCell);
}

void TextFill(int left, int top, int right, int bottom, std::uint8_t colour) {
    const auto attribute = static_cast<std::uint8_t>(TextBackground[colour] << TextBackgroundShift);
    pc::BiosScrollUp(0, attribute, static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(left),
                     static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(right));
}

void TextSaveCell(int column, int row, CellSaveBuffer& buffer) {
    MoveTo(column, row);
    const std::uint16_t cell = pc::BiosReadCharAttr();
    buffer[AttributeByte] = static_cast<std::uint8_t>(cell >> AttributeShift);
    buffer[CharacterByte] = static_cast<std::uint8_t>(cell & CharacterMask);
}

void TextRestoreCell(int column, int row, const CellSaveBuffer& buffer) {
    TextPutChar(column, row, buffer[CharacterByte], buffer[AttributeByte]);
}

void TextInvertCell(int column, int row) {
    MoveTo(column, row);
    const std::uint16_t cell = pc::BiosReadCharAttr();
    const auto attribute = static_cast<std::uint8_t>((cell >> AttributeShift) ^ InvertColours);
    pc::BiosWriteCharAttr(static_cast<std::uint8_t>(cell & CharacterMask), attribute, SingleCell);
}

}  // namespace orbelune
