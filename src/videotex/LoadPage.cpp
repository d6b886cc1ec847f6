#include "videotex/LoadPage.h"

#include "pc/DosFile.h"
#include "pc/Keyboard.h"
#include "videotex/ByteSource.h"
#include "videotex/Decoder.h"
#include "videotex/DecoderSteps.h"

namespace orbelune {

namespace {
// Decodes the open file until its end, or until `goOn` says to stop after a step; then the
// source rests and the file is closed. Returns the number of steps.
template <typename GoOn>
int RunOpenFile(GoOn goOn) {
    ByteSource.kind = SourceFile;
    int steps = 0;
    do {
        DecodeStep();
        ++steps;
    } while (ByteSource.endStatus == 0 && goOn(steps));
    ByteSource.kind = SourceIdle;
    pc::FileClose();
    SettleStreamSpaces();
    return steps;
}

// Takes an Esc that waits on the keyboard; leaves any other key.
bool EscWaiting() {
    std::uint8_t code = 0;
    if (!pc::BusyPeekKey(code) || code != pc::Key::Esc) return false;
    pc::DropKey();
    return true;
}
}  // namespace

int DecodeOpenFile(const std::function<void()>& afterStep) {
    return RunOpenFile([&afterStep](int) {
        if (afterStep) afterStep();
        return true;
    });
}

LoadEnd LoadOpenFile() {
    const bool cut = pc::FileWasCut();
    bool stopped = false;
    RunOpenFile([&stopped](int steps) {
        stopped = steps % StepsBetweenKeyChecks == 0 && EscWaiting();
        return !stopped;
    });
    if (stopped) return LoadEnd::Stopped;
    return cut ? LoadEnd::Cut : LoadEnd::Whole;
}

namespace {
void DecodeAll(const std::uint8_t* data, std::size_t length,
               const std::function<void()>& afterStep) {
    UseMemorySource(data, length);
    while (ByteSource.memoryIndex < ByteSource.memoryLength) {
        DecodeStep();
        if (afterStep) afterStep();
    }
    ByteSource.kind = SourceIdle;
}
}  // namespace

void DecodeMemory(const std::uint8_t* data, std::size_t length,
                  const std::function<void()>& afterStep) {
    DecodeAll(data, length, afterStep);
    SettleStreamSpaces();
}

void DecodeMemoryPart(const std::uint8_t* data, std::size_t length) {
    DecodeAll(data, length, {});
}

}  // namespace orbelune
