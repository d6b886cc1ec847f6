#pragma once
// The CPU's interrupt flag, the interrupt vector table and the DOS vector services, and
// the safe points at which emulated interrupts are delivered. Everything runs in one
// thread: devices raise interrupt requests, and the next safe point (a port access, a
// keyboard poll, an STI) runs the handler the vector names, with interrupts disabled.
#include <cstdint>

namespace orbelune::pc {

using InterruptHandler = void (*)();

void DisableInterrupts();   // CLI
void EnableInterrupts();    // STI; a safe point
bool InterruptsEnabled();

// DOS services 0x35 (get vector) and 0x25 (set vector).
InterruptHandler GetInterruptVector(std::uint8_t vector);
void SetInterruptVector(std::uint8_t vector, InterruptHandler handler);

// A device asks for service on an IRQ line of the 8259 (0..7); the request is latched
// until the controller delivers it.
void RaiseIrq(std::uint8_t irq);
void LowerIrq(std::uint8_t irq);

// Devices that move with time (the UART's transmitter) register a function that the
// safe points call before delivering interrupts.
using DeviceTick = void (*)();
void RegisterDeviceTick(DeviceTick tick);

// Delivers what is pending: device ticks, then every unmasked, latched IRQ whose
// handler may run. Called by the PC layer itself at its safe points.
void SafePoint();

// Puts the interrupt state back to power-on (tests).
void ResetInterrupts();

}  // namespace orbelune::pc
