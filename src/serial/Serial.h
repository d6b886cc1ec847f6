#pragma once
// The interrupt-driven driver for the serial ports COM1 and COM2.
#include <cstdint>

namespace orbelune {

void SerialInit();
void SerialOpen(std::uint8_t port, std::int16_t speed, char parity, std::uint8_t dataBits,
                std::uint8_t stopBits, std::uint16_t txSize, std::uint16_t rxSize);
void SerialClose(std::uint8_t port);
void SerialSend(std::uint8_t port, std::uint8_t value);
std::uint8_t SerialReceive(std::uint8_t port);
std::uint16_t SerialReceivedCount(std::uint8_t port);

}  // namespace orbelune

namespace orbelune {

// Beside the driver's own operations: what a sender needs to wait for room rather than
// lose bytes, and the drain at shutdown.
bool SerialIsOpen(std::uint8_t port);
std::uint16_t SerialTransmitFree(std::uint8_t port);  // free places in the transmit ring
// Waits until the transmit ring is empty, for no longer than its bytes need on the line.
void SerialDrain(std::uint8_t port);

}  // namespace orbelune
