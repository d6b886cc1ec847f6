// The window's keys: SDL key codes and modifiers to BIOS key codes.
#include <SDL.h>

#include <array>

#include "host/KeyMap.h"
#include "pc/Keyboard.h"

namespace orbelune::host {

namespace {
struct ExtendedKey {
    SDL_Keycode key;
    std::uint8_t scan;
};

constexpr std::array<ExtendedKey, 20> ExtendedKeys{{
    {SDLK_F1, pc::Scan::F1},       {SDLK_F2, pc::Scan::F2},      {SDLK_F3, pc::Scan::F3},
    {SDLK_F4, pc::Scan::F4},       {SDLK_F5, pc::Scan::F5},      {SDLK_F6, pc::Scan::F6},
    {SDLK_F7, pc::Scan::F7},       {SDLK_F8, pc::Scan::F8},      {SDLK_F9, pc::Scan::F9},
    {SDLK_F10, pc::Scan::F10},     {SDLK_HOME, pc::Scan::Home},  {SDLK_UP, pc::Scan::Up},
    {SDLK_PAGEUP, pc::Scan::PgUp}, {SDLK_LEFT, pc::Scan::Left},  {SDLK_RIGHT, pc::Scan::Right},
    {SDLK_END, pc::Scan::End},     {SDLK_DOWN, pc::Scan::Down},  {SDLK_PAGEDOWN, pc::Scan::PgDn},
    {SDLK_INSERT, pc::Scan::Ins},  {SDLK_DELETE, pc::Scan::Del},
}};

// The numeric keypad with Num Lock off: the cursor and editing keys printed on it.
constexpr std::array<ExtendedKey, 10> KeypadKeys{{
    {SDLK_KP_7, pc::Scan::Home},
    {SDLK_KP_8, pc::Scan::Up},
    {SDLK_KP_9, pc::Scan::PgUp},
    {SDLK_KP_4, pc::Scan::Left},
    {SDLK_KP_6, pc::Scan::Right},
    {SDLK_KP_1, pc::Scan::End},
    {SDLK_KP_2, pc::Scan::Down},
    {SDLK_KP_3, pc::Scan::PgDn},
    {SDLK_KP_0, pc::Scan::Ins},
    {SDLK_KP_PERIOD, pc::Scan::Del},
}};

struct OrdinaryKey {
    SDL_Keycode key;
    std::uint8_t code;
};

constexpr std::array<OrdinaryKey, 5> OrdinaryKeys{{
    {SDLK_RETURN, pc::Key::Enter},
    {SDLK_KP_ENTER, pc::Key::Enter},
    {SDLK_ESCAPE, pc::Key::Esc},
    {SDLK_BACKSPACE, pc::Key::Backspace},
    {SDLK_TAB, pc::Key::Tab},
}};

constexpr std::uint8_t CtrlLetterBase = 1;  // Ctrl+A

// AltGr on a French keyboard: it types characters, it is not a Ctrl.
constexpr std::uint16_t AltGrMods = KMOD_RALT | KMOD_MODE;

std::optional<BiosKey> FindExtended(const auto& table, SDL_Keycode key) {
    for (const ExtendedKey& entry : table)
        if (entry.key == key) return BiosKey{entry.scan, true};
    return std::nullopt;
}

std::optional<BiosKey> CtrlKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return BiosKey{static_cast<std::uint8_t>(CtrlLetterBase + (key - SDLK_a)), false};
    if (key == SDLK_PAGEDOWN) return BiosKey{pc::Scan::CtrlPgDn, true};
    if (key == SDLK_PAGEUP) return BiosKey{pc::Scan::CtrlPgUp, true};
    return std::nullopt;
}
}  // namespace

std::optional<BiosKey> WindowKeyDown(std::int32_t sdlKey, std::uint16_t sdlMods) {
    const SDL_Keycode key = sdlKey;
    const bool ctrl = (sdlMods & KMOD_CTRL) != 0 && (sdlMods & AltGrMods) == 0;
    if (ctrl) {
        if (auto found = CtrlKey(key)) return found;
    }
    for (const OrdinaryKey& entry : OrdinaryKeys)
        if (entry.key == key) return BiosKey{entry.code, false};
    if (auto found = FindExtended(ExtendedKeys, key)) return found;
    if ((sdlMods & KMOD_NUM) == 0) return FindExtended(KeypadKeys, key);
    return std::nullopt;
}

std::optional<int> WindowKeypadDigit(std::int32_t sdlKey) {
    if (sdlKey == SDLK_KP_0) return 0;
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return 1 + (sdlKey - SDLK_KP_1);
    return std::nullopt;
}

}  // namespace orbelune::host
