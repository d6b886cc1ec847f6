#pragma once
// The two built-in title pages, complete Videotex streams.
#include <cstddef>
#include <cstdint>

namespace orbelune {

extern const std::uint8_t TitlePage1[];
extern const std::size_t TitlePage1Length;
extern const std::uint8_t TitlePage2[];
extern const std::size_t TitlePage2Length;

}  // namespace orbelune
