#include "videotex/ByteSource.h"

// Placeholder; the byte sources proper replace it.
namespace orbelune {

ByteSourceRecord ByteSource{SourceIdle, nullptr, 0, 0, 0};

std::uint8_t ReadByte() {
    if (ByteSource.kind != SourceMemory || ByteSource.memoryIndex >= ByteSource.memoryLength) return 0;
    return ByteSource.memoryData[ByteSource.memoryIndex++];
}

void UseMemorySource(const std::uint8_t* data, std::size_t length) {
    ByteSource.kind = SourceMemory;
    ByteSource.memoryData = data;
    ByteSource.memoryLength = length;
    ByteSource.memoryIndex = 0;
}

}  // namespace orbelune
