#include "pc/Clock.h"

#include <chrono>
#include <thread>

namespace orbelune::pc {

namespace {
bool g_virtual = false;
std::uint64_t g_virtualNow = 0;
}  // namespace

std::uint64_t NowMicroseconds() {
    if (g_virtual) return g_virtualNow;
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void UseVirtualClock(bool on) {
    g_virtual = on;
}

void AdvanceVirtualClock(std::uint64_t microseconds) {
    g_virtualNow += microseconds;
}

void WaitMicroseconds(std::uint64_t microseconds) {
    if (g_virtual) {
        AdvanceVirtualClock(microseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

}  // namespace orbelune::pc
