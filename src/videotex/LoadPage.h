#pragma once
// A page file run through the decoder: what loading a page does once the file is open.
#include <functional>

namespace orbelune {

// Decodes the open page file, one code per step, on top of the page as it stands, until the
// source reports the end mark or the file's end; then the source rests and the file is
// closed. `afterStep`, when given, runs after every step. Returns the number of steps.
int DecodeOpenFile(const std::function<void()>& afterStep = {});

}  // namespace orbelune
