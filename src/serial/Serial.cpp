#include "serial/Serial.h"

// Placeholder; the driver proper replaces it.
namespace orbelune {

void SerialInit() {}
void SerialOpen(std::uint8_t, std::int16_t, char, std::uint8_t, std::uint8_t, std::uint16_t, std::uint16_t) {}
void SerialClose(std::uint8_t) {}
void SerialSend(std::uint8_t, std::uint8_t) {}
std::uint8_t SerialReceive(std::uint8_t) { return 0; }
std::uint16_t SerialReceivedCount(std::uint8_t) { return 0; }

}  // namespace orbelune

namespace orbelune {

bool SerialIsOpen(std::uint8_t) { return false; }
std::uint16_t SerialTransmitFree(std::uint8_t) { return 0; }
void SerialDrain(std::uint8_t) {}

}  // namespace orbelune
