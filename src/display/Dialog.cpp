#include "display/Dialog.h"

// Placeholder bodies; the toolkit proper replaces them.
namespace orbelune {

std::array<std::string, MenuCapacity + 1> MenuItems{};
std::uint8_t MenuChoice = 0;

void SingleLineFrame(int, int, int, int) {}
void DoubleLineFrame(int, int, int, int) {}
std::string RepeatChar(char ch, int n) { return n < 1 ? std::string() : std::string(n > 255 ? 255 : n, ch); }
void TextAt(int, int, std::uint8_t, std::uint8_t, std::string_view, std::uint8_t) {}
void DialogBox(int, int, int, int, std::uint8_t) {}
void RestorePageArea(std::uint8_t, int, int, int, int) {}
void WaitKeyWithCursor(int, int, std::uint8_t) {}
void MenuSelect(int, int, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {}

}  // namespace orbelune
