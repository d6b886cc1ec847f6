#pragma once
// Where the decoder's bytes come from: a byte array in memory or the page file.
#include <cstddef>
#include <cstdint>

namespace orbelune {

inline constexpr std::uint8_t SourceFile = 1;
inline constexpr std::uint8_t SourceMemory = 2;
inline constexpr std::uint8_t SourceIdle = 4;

inline constexpr std::uint8_t EndMark = 1;
inline constexpr std::uint8_t EndOfFile = 2;
inline constexpr std::uint8_t EndMarkByte = 0xFE;

struct ByteSourceRecord {
    std::uint8_t kind;
    const std::uint8_t* memoryData;
    std::uint16_t memoryIndex;
    std::uint8_t endStatus;
    // Length of memoryData; a read past it yields 0 instead of leaving the array.
    std::size_t memoryLength;
};
extern ByteSourceRecord ByteSource;

std::uint8_t ReadByte();

// Points the source at a byte array, from its first byte.
void UseMemorySource(const std::uint8_t* data, std::size_t length);

}  // namespace orbelune
