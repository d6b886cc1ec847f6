#include "videotex/Decoder.h"

#include "videotex/ByteSource.h"

// Placeholder; the decoder proper replaces it.
namespace orbelune {

void DecodeStep() { ReadByte(); }
void StoreChar(std::uint8_t) {}
void PropagateZone(std::uint8_t, std::uint8_t) {}
void RepeatLast(std::uint8_t) {}
void ClearToEndOfRow() {}

}  // namespace orbelune
