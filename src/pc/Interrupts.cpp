#include "pc/Interrupts.h"

#include <array>
#include <vector>

namespace orbelune::pc {

namespace {
struct InterruptState {
    bool enabled = true;
    bool delivering = false;
    std::array<InterruptHandler, 256> vectors{};
    std::uint8_t requests = 0;
    std::vector<DeviceTick> ticks;
};

InterruptState& State() {
    static InterruptState state;
    return state;
}
}  // namespace

void DisableInterrupts() { State().enabled = false; }

void EnableInterrupts() {
    State().enabled = true;
    SafePoint();
}

bool InterruptsEnabled() { return State().enabled; }

InterruptHandler GetInterruptVector(std::uint8_t vector) { return State().vectors[vector]; }

void SetInterruptVector(std::uint8_t vector, InterruptHandler handler) {
    State().vectors[vector] = handler;
}

void RaiseIrq(std::uint8_t irq) { State().requests |= static_cast<std::uint8_t>(1u << (irq & 7)); }

void LowerIrq(std::uint8_t irq) {
    State().requests &= static_cast<std::uint8_t>(~(1u << (irq & 7)));
}

void RegisterDeviceTick(DeviceTick tick) { State().ticks.push_back(tick); }

void SafePoint() {
    InterruptState& s = State();
    if (s.delivering) return;
    s.delivering = true;
    for (DeviceTick tick : s.ticks) tick();
    s.delivering = false;
}

void ResetInterrupts() {
    InterruptState& s = State();
    s.enabled = true;
    s.vectors.fill(nullptr);
    s.requests = 0;
}

}  // namespace orbelune::pc
