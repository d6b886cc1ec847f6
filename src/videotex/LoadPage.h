#pragma once
// Whole streams run through the decoder: the open page file, or an array of bytes.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace orbelune {

// Decodes the open page file, one code per step, on top of the page as it stands, until the
// source reports the end mark or the file's end; then the source rests and the file is
// closed. Once a stream is read whole (here, and in the readers below but DecodeMemoryPart),
// every space it wrote as a plain character shows the conceal of the zone it stands in.
// `afterStep`, when given, runs after every step. Returns the number of steps.
int DecodeOpenFile(const std::function<void()>& afterStep = {});

// How the load of a page file the user asked for ended.
enum class LoadEnd {
    Whole,    // up to its end mark or its end
    Stopped,  // Esc stopped it: the page holds what was read so far
    Cut,      // whole as far as it was read, but the file is larger than files are read
};

// As DecodeOpenFile, for a page file the user waits on: every StepsBetweenKeyChecks codes, an
// Esc waiting on the keyboard stops the load (and is taken); other keys wait for later.
LoadEnd LoadOpenFile();
inline constexpr int StepsBetweenKeyChecks = 4096;

// Decodes the bytes, one code per step, until all that the memory source can reach are read;
// then the source rests. `afterStep`, when given, runs after every step.
void DecodeMemory(const std::uint8_t* data, std::size_t length,
                  const std::function<void()>& afterStep = {});

// As DecodeMemory, for a part of a stream whose next part comes later: the spaces it wrote as
// plain characters keep the conceal they were written in, which only the whole stream settles.
void DecodeMemoryPart(const std::uint8_t* data, std::size_t length);

}  // namespace orbelune
