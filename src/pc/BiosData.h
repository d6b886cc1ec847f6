#pragma once
// The BIOS data area at segment 0x0040: 256 bytes of RAM that the BIOS fills at start.
// Its first four words list the serial ports' base addresses in the order the BIOS found
// them (0 for none): a system reads 0040:0000 for COM1, 0040:0002 for COM2.
#include <cstdint>

namespace orbelune::pc {

inline constexpr std::uint16_t BiosDataSegment = 0x0040;
inline constexpr std::uint16_t BiosDataSize = 0x0100;
inline constexpr std::uint16_t BiosSerialPortList = 0x0000;
inline constexpr int BiosSerialPortSlots = 4;

// Power-on state: all zero, no serial port listed; answers on segment 0x0040.
void ResetBiosData();

// Appends a serial port's base address to the list, as the BIOS does for each port it
// finds; ignored when the list is full or already holds it.
void ListSerialPort(std::uint16_t base);

}  // namespace orbelune::pc
