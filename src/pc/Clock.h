#pragma once
// Time as the emulated devices see it: the real monotonic clock, or a virtual one that
// tests move by hand.
#include <cstdint>

namespace orbelune::pc {

std::uint64_t NowMicroseconds();
void UseVirtualClock(bool on);
void AdvanceVirtualClock(std::uint64_t microseconds);

// Lets this much time pass: sleeps on the real clock, moves the virtual one.
void WaitMicroseconds(std::uint64_t microseconds);

}  // namespace orbelune::pc
