#include "host/KeyMap.h"

#include "pc/Keyboard.h"

namespace orbelune::host {

namespace {
constexpr int DecimalBase = 10;
constexpr int KeyCodeRange = 256;
}  // namespace

void PushBiosKey(const BiosKey& key) {
    if (key.extended)
        pc::PushExtendedKey(key.code);
    else
        pc::PushKey(key.code);
}

void AltCodeDigit(AltCodeEntry& entry, int digit) {
    entry.value = (entry.value * DecimalBase + digit) % KeyCodeRange;
    entry.typed = true;
}

std::optional<std::uint8_t> AltCodeRelease(AltCodeEntry& entry) {
    const AltCodeEntry typed = entry;
    entry = AltCodeEntry{};
    if (!typed.typed) return std::nullopt;
    return static_cast<std::uint8_t>(typed.value);
}

}  // namespace orbelune::host
