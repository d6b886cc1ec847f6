#include "startup/TitlePages.h"

namespace orbelune {

// Replaced by the real pages below once drawn.
const std::uint8_t TitlePage1[] = {0x0C, 0x1F, 0x4C, 0x4D, 'O', 'r', 'b', 'e', 'l', 'u', 'n', 'e'};
const std::size_t TitlePage1Length = sizeof TitlePage1;
const std::uint8_t TitlePage2[] = {0x0C, 0x1F, 0x42, 0x41, 'I', 'n', 'f', 'o'};
const std::size_t TitlePage2Length = sizeof TitlePage2;

}  // namespace orbelune
