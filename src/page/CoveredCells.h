#pragma once
// The cells a large character covers besides its own.
#include <cstdint>

#include "page/PageModel.h"

namespace orbelune {

// A large character's own cell is its lower left one, at (column, row). `visit` is called
// with the column, the row and the marker code of each other cell it covers: the right half
// beside it, the upper half above it, and the upper right above the right half. Each caller
// decides what those cells take and whether they lie on the page.
template <typename Visit>
void ForEachCoveredCell(std::uint8_t size, int column, int row, const Visit& visit) {
    if (IsWide(size)) visit(column + 1, row, RightHalfCode);
    if (IsTall(size)) visit(column, row - 1, UpperHalfCode);
    if (IsWide(size) && IsTall(size)) visit(column + 1, row - 1, UpperRightCode);
}

}  // namespace orbelune
