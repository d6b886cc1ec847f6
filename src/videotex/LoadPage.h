#pragma once
// Whole streams run through the decoder: the open page file, or an array of bytes.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace orbelune {

// Decodes the open page file, one code per step, on top of the page as it stands, until the
// source reports the end mark or the file's end; then the source rests and the file is
// closed. `afterStep`, when given, runs after every step. Returns the number of steps.
int DecodeOpenFile(const std::function<void()>& afterStep = {});

// Decodes the bytes, one code per step, until all that the memory source can reach are read;
// then the source rests. `afterStep`, when given, runs after every step.
void DecodeMemory(const std::uint8_t* data, std::size_t length,
                  const std::function<void()>& afterStep = {});

}  // namespace orbelune
