#pragma once
// The text console: a window on the text screen with a current colour and a cursor,
// in the manner of the CRT unit of the DOS compilers. Coordinates are 1-based and
// relative to the window.
#include <cstdint>
#include <string_view>

namespace orbelune::pc {

inline constexpr char BellCharacter = 0x07;

void TextMode(std::uint8_t mode);  // sets the video mode; the window becomes the screen
void Window(int x1, int y1, int x2, int y2);
void TextColor(std::uint8_t colour);       // 0..15, 16 and above add blinking
void TextBackground(std::uint8_t colour);  // 0..7
void ClrScr();                             // blanks the window in the current colours
void GotoXY(int x, int y);
void Write(std::string_view text);  // code page 437 bytes; the bell character rings
void WriteLn(std::string_view text);
void Bell();

}  // namespace orbelune::pc
