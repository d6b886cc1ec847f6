#include "videotex/ByteSource.h"

#include <algorithm>
#include <limits>

#include "pc/DosFile.h"

namespace orbelune {

ByteSourceRecord ByteSource{SourceIdle, nullptr, 0, 0, 0};

namespace {

// The next byte of the array. A read past its end yields 0 and consumes nothing, so the
// index never leaves the array nor wraps around.
std::uint8_t ReadMemoryByte() {
    if (ByteSource.memoryIndex >= ByteSource.memoryLength) return 0;
    ++ByteSource.memoryIndex;
    return ByteSource.memoryData[ByteSource.memoryIndex - 1];
}

// The next byte of the page file. The file ends at its physical end and at a Ctrl-Z,
// which is never read; the end mark 0xFE reads as 0.
std::uint8_t ReadFileByte() {
    if (pc::FileAtEnd()) {
        ByteSource.endStatus = EndOfFile;
        return 0;
    }
    const std::uint8_t value = pc::FileReadByte();
    if (value == EndMarkByte) {
        ByteSource.endStatus = EndMark;
        return 0;
    }
    return value;
}

}  // namespace

std::uint8_t ReadByte() {
    if (ByteSource.kind == SourceMemory) return ReadMemoryByte();
    ByteSource.endStatus = 0;
    if (ByteSource.kind == SourceFile) return ReadFileByte();
    return 0;  // resting source: nothing to read
}

void UseMemorySource(const std::uint8_t* data, std::size_t length) {
    ByteSource.kind = SourceMemory;
    ByteSource.memoryData = data;
    // The index is a 16-bit count: what lies beyond it cannot be addressed.
    ByteSource.memoryLength =
        std::min<std::size_t>(length, std::numeric_limits<std::uint16_t>::max());
    ByteSource.memoryIndex = 0;
}

}  // namespace orbelune
