#include "display/Driver.h"

// Placeholder bodies; the driver proper replaces them.
namespace orbelune {

VideoStateRecord VideoState{};
std::array<std::uint8_t, 32> GlyphBuffer{};

void SetDisplayMode(std::uint8_t kind, std::uint16_t columns) {
    VideoState.kind = kind;
    VideoState.columns = columns;
}
void PutCell(int, int, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
             std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {}
void PutString(int, int, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
               std::uint8_t, std::uint8_t, std::string_view) {}
void FillRect(int, int, int, int, std::uint8_t) {}
void SaveCell(int, int, CellSaveBuffer&) {}
void RestoreCell(int, int, const CellSaveBuffer&) {}
void InvertCell(int, int) {}

}  // namespace orbelune
