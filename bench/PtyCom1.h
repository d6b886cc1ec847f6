#pragma once
// COM1 on a pseudo-terminal, for the benchmarks that time the serial line on the real clock:
// the program's side is the pty's slave, the benchmark reads the master.
#include <fcntl.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "host/Lines.h"
#include "pc/Uart8250.h"
#include "serial/Serial.h"

namespace orbelune::bench {

// The interactive hosts wait about a millisecond between idle keyboard polls.
inline constexpr std::uint64_t PollMicroseconds = 1000;

// A new pty: the master's descriptor, read without waiting, and the slave's path in `path`;
// -1 when the machine has no pty to give.
inline int OpenPty(std::string& path) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
    path = ::ptsname(master);
    return master;
}

// COM1 in front of the terminal at `path`, opened as the editor opens it: 1200 baud, even
// parity, 7 data bits, 1 stop bit and its usual buffers. False when it does not open.
inline bool OpenCom1(const std::string& path) {
    pc::ResetSerialHardware();
    pc::SetLinePacing(true);
    pc::AttachLine(1, host::OpenTtyLine(path));
    SerialInit();
    SerialOpen(1, 1200, 'E', 7, 1, 126, 4096);
    return SerialIsOpen(1);
}

}  // namespace orbelune::bench
