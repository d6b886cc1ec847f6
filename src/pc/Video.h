#pragma once
// The video adapters and the BIOS video service (interrupt 0x10) that programs them.
// Text modes keep character and attribute pairs at segment 0xB800; the graphics modes
// keep their pixels in CGA, Amstrad PC1512 or EGA memory, reached through MemRead and
// MemWrite and the adapters' ports (Ports.h).
#include <cstdint>

namespace orbelune::pc {

namespace VideoMode {
inline constexpr std::uint8_t Text40 = 0x01;
inline constexpr std::uint8_t Text80 = 0x03;
inline constexpr std::uint8_t Cga320 = 0x04;
inline constexpr std::uint8_t Cga640 = 0x06;
inline constexpr std::uint8_t Ega320 = 0x0D;
inline constexpr std::uint8_t Ega640 = 0x0E;
}  // namespace VideoMode

inline constexpr std::uint16_t TextSegment = 0xB800;
inline constexpr std::uint16_t CgaSegment = 0xB800;
inline constexpr std::uint16_t EgaSegment = 0xA000;
inline constexpr int TextRows = 25;

// BIOS video functions. Rows and columns are 0-based, as the BIOS takes them.
void BiosSetMode(std::uint8_t mode);                       // function 0x00; clears the screen
void BiosSetCursorShape(std::uint16_t cx);                 // function 0x01; 0x1000 hides it
void BiosSetCursorPosition(std::uint8_t row, std::uint8_t column);  // function 0x02, page 0
// Function 0x06: scroll the window up by `lines`; 0 blanks it with `attribute`
// (in the graphics modes the blank is pixel value 0).
void BiosScrollUp(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
                  std::uint8_t bottom, std::uint8_t right);
std::uint16_t BiosReadCharAttr();  // function 0x08: attribute in the high byte, character low
void BiosWriteCharAttr(std::uint8_t character, std::uint8_t attribute,
                       std::uint16_t count);  // function 0x09

// What the hosts read back.
std::uint8_t CurrentVideoMode();
bool IsTextMode();
int ScreenColumns();  // 40 or 80 in the text modes; 320/8 or 640/8 in the graphics modes
std::uint8_t CursorRow();
std::uint8_t CursorColumn();
bool CursorVisible();
std::uint8_t TextCharAt(int column, int row);       // 0-based, text modes
std::uint8_t TextAttributeAt(int column, int row);  // 0-based, text modes
// Grows whenever anything the screen shows may have changed.
std::uint64_t VideoGeneration();

// Power-on state (tests).
void ResetVideo();

}  // namespace orbelune::pc
