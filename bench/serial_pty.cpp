// The serial line's throughput on the real clock: 10 KB sent through the driver and the
// emulated UART to a pty at 1200 baud 7E1, read back on the pty's other side. The line
// carries at most 120 bytes a second; the goal is 99 % of that or better.
// Usage: bench_serial_pty [bytes]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PtyCom1.h"
#include "Results.h"
#include "pc/Clock.h"
#include "pc/ExitChain.h"
#include "pc/Interrupts.h"
#include "pc/Uart8250.h"
#include "serial/Serial.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t DefaultBytes = 10 * 1024;
constexpr double LineBytesPerSecond = 120.0;  // 1200 baud, 10 bits a frame
}  // namespace

int main(int argc, char** argv) {
    using namespace orbelune;
    using namespace orbelune::bench;
    const std::size_t total = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : DefaultBytes;
    std::string path;
    const int master = OpenPty(path);
    if (master < 0) {
        std::fprintf(stderr, "pas de pty sur cette machine\n");
        return 1;
    }
    if (!OpenCom1(path)) {
        std::fprintf(stderr, "COM1 ne s'ouvre pas sur %s\n", path.c_str());
        return 1;
    }

    std::size_t sent = 0;
    std::size_t received = 0;
    std::vector<std::uint8_t> buffer(4096);
    const Clock::time_point start = Clock::now();
    Clock::time_point firstByte{};
    while (received < total) {
        while (sent < total && SerialTransmitFree(1) > 0)
            SerialSend(1, static_cast<std::uint8_t>('A' + sent % 26));
        pc::SafePoint();
        const long got = ::read(master, buffer.data(), buffer.size());
        if (got > 0) {
            if (received == 0) firstByte = Clock::now();
            received += static_cast<std::size_t>(got);
        }
        pc::WaitMicroseconds(PollMicroseconds);
    }
    const Clock::time_point end = Clock::now();

    const double seconds = std::chrono::duration<double>(end - start).count();
    const double rate = static_cast<double>(total) / seconds;
    // From the first byte's arrival on, the line's own pace, without the first frame.
    const double steady =
        static_cast<double>(total - 1) / std::chrono::duration<double>(end - firstByte).count();
    std::printf("%zu octets en %.2f s sur %s\n", total, seconds, path.c_str());
    Result("bytes per second, 1200 baud 7E1", rate, "B/s");
    Result("share of the line's 120 B/s", 100.0 * rate / LineBytesPerSecond, "%");
    Result("steady share after the first byte", 100.0 * steady / LineBytesPerSecond, "%");
    Result("bytes lost", SerialPorts[1].lostBytes, "B");
    SerialClose(1);
    pc::DetachLines();
    ::close(master);
    return 0;
}
