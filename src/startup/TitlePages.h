#pragma once
// The two built-in title pages, complete Videotex streams: a title screen with mosaics and
// a double-size title, and an information page in French.
#include <cstddef>
#include <cstdint>

namespace orbelune {

extern const std::uint8_t* const TitlePage1;
extern const std::size_t TitlePage1Length;
extern const std::uint8_t* const TitlePage2;
extern const std::size_t TitlePage2Length;

}  // namespace orbelune
