#include "videotex/LoadPage.h"

#include "pc/DosFile.h"
#include "videotex/ByteSource.h"
#include "videotex/Decoder.h"

namespace orbelune {

int DecodeOpenFile(const std::function<void()>& afterStep) {
    ByteSource.kind = SourceFile;
    int steps = 0;
    do {
        DecodeStep();
        ++steps;
        if (afterStep) afterStep();
    } while (ByteSource.endStatus == 0);
    ByteSource.kind = SourceIdle;
    pc::FileClose();
    return steps;
}

void DecodeMemory(const std::uint8_t* data, std::size_t length,
                  const std::function<void()>& afterStep) {
    UseMemorySource(data, length);
    while (ByteSource.memoryIndex < ByteSource.memoryLength) {
        DecodeStep();
        if (afterStep) afterStep();
    }
    ByteSource.kind = SourceIdle;
}

}  // namespace orbelune
