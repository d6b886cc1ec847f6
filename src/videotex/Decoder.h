#pragma once
// The Videotex decoder: one code per step, from the byte source onto the page and screen.
#include <cstdint>

namespace orbelune {

void DecodeStep();
void StoreChar(std::uint8_t ch);
void PropagateZone(std::uint8_t row, std::uint8_t column);
void RepeatLast(std::uint8_t n);
void ClearToEndOfRow();

}  // namespace orbelune
