#pragma once
// The keys of the window and of the terminal turned into the codes the PC's keyboard gives:
// an ordinary key code, or 0 followed by a scan code for the extended keys.
#include <cstdint>
#include <optional>

namespace orbelune::host {

struct BiosKey {
    std::uint8_t code = 0;  // the key code, or the scan code when `extended`
    bool extended = false;
};

// Puts the key into the PC's keyboard buffer.
void PushBiosKey(const BiosKey& key);

// Window: a key pressed, as SDL names it (SDL_Keycode) with its modifiers (SDL_Keymod).
// Only the keys that give no typed text: Ctrl+letters, Enter, Esc, Backspace, Tab and the
// extended keys. The characters come through the text input instead.
std::optional<BiosKey> WindowKeyDown(std::int32_t sdlKey, std::uint16_t sdlMods);
// The digit 0..9 of a numeric keypad key, for Alt + digits.
std::optional<int> WindowKeypadDigit(std::int32_t sdlKey);

// The BIOS's Alt + keypad digits: the decimal number typed while Alt is held, given as one
// key code (modulo 256) when Alt is let go.
struct AltCodeEntry {
    int value = 0;
    bool typed = false;
};
void AltCodeDigit(AltCodeEntry& entry, int digit);
std::optional<std::uint8_t> AltCodeRelease(AltCodeEntry& entry);

// Terminal: curses key codes (KEY_F(1), KEY_HOME, ...) and the two codes below.
std::optional<BiosKey> TerminalKeyCode(int cursesKey);
// Terminal: a typed character: control codes as they come, Del as Backspace, the rest
// through code page 437.
std::optional<BiosKey> TerminalCharacter(char32_t ch);

// The codes the terminal host gives the sequences of Ctrl+PgDn and Ctrl+PgUp (above the
// codes curses uses).
inline constexpr int TerminalCtrlPgDnCode = 0x7F00;
inline constexpr int TerminalCtrlPgUpCode = 0x7F01;

}  // namespace orbelune::host
