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

}  // namespace orbelune
