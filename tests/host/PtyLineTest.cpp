// A pty as COM1: the driver's bytes come out on the other side in order, at 1200 baud
// 7E1; the device is set to the UART's frame in raw mode and given back as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/Lines.h"
#include "host/SerialLines.h"
#include "pc/BiosData.h"
#include "pc/ExitChain.h"
#include "pc/Ports.h"
#include "pc/UartTestLine.h"
#include "serial/Serial.h"

namespace orbelune::test {
namespace {

// The controlling side of a pty; the line opens the other side by its path.
class Pty {
  public:
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const char* name = ::ptsname(master_);
        if (name) path_ = name;
        // Held open so that the pty stays whole when the line closes its side.
        held_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        if (held_ >= 0) ::close(held_);
        if (master_ >= 0) ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    bool ok() const { return master_ >= 0 && held_ >= 0 && !path_.empty(); }
    const std::string& path() const { return path_; }
    // The slave side's settings, as the master sees them.
    termios Settings() const {
        termios t{};
        ::tcgetattr(held_, &t);
        return t;
    }
    void Collect(std::vector<std::uint8_t>& into) const {
        std::uint8_t buffer[512];
        long got = 0;
        while ((got = ::read(master_, buffer, sizeof buffer)) > 0)
            into.insert(into.end(), buffer, buffer + got);
    }
    void Send(const std::string& text) const {
        ASSERT_EQ(::write(master_, text.data(), text.size()), static_cast<long>(text.size()));
    }

  private:
    int master_ = -1;
    int held_ = -1;
    std::string path_;
};

class PtyLine : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!pty.ok()) GTEST_SKIP() << "no pty on this machine";
        before = pty.Settings();
        pc::ResetExitChain();
        PowerOnSerialHardware();
        pc::AttachLine(1, host::OpenTtyLine(pty.path()));
        ASSERT_TRUE(pc::HasLine(1));
        SerialInit();
        SerialOpen(1, 1200, 'E', 7, 1, 126, 4096);
        ASSERT_TRUE(SerialIsOpen(1));
    }
    void TearDown() override {
        SerialClose(1);
        pc::DetachLines();
        pc::ResetExitChain();
        pc::ResetInterrupts();
    }
    Pty pty;
    termios before{};
};

// A pty carries 8 bits without parity whatever it is told; the speed and the raw mode
// are what it shows of the UART's programming.
TEST_F(PtyLine, TheDeviceTakesTheUartsSpeedInRawMode) {
    const termios t = pty.Settings();
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B1200));
    EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B1200));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_oflag & OPOST);
    EXPECT_FALSE(t.c_iflag & (IXON | ICRNL));
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
}

TEST_F(PtyLine, AStreamSentThroughTheDriverArrivesWholeAndInOrder) {
    std::mt19937 random(1200);
    std::vector<std::uint8_t> stream(3000);
    for (std::uint8_t& b : stream) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> received;
    std::size_t next = 0;
    // Each step is one frame of virtual time: the sender keeps the ring fed, the other
    // side reads what has come.
    for (std::size_t step = 0; received.size() < stream.size() && step < 2 * stream.size();
         ++step) {
        while (next < stream.size() && SerialTransmitFree(1) > 0) SerialSend(1, stream[next++]);
        pc::AdvanceVirtualClock(Frame1200Microseconds);
        pc::SafePoint();
        pty.Collect(received);
    }
    ASSERT_EQ(received.size(), stream.size());
    for (std::size_t i = 0; i < stream.size(); ++i)
        ASSERT_EQ(received[i], stream[i] & 0x7F) << "byte " << i;
    EXPECT_EQ(SerialPorts[1].lostBytes, 0);
}

TEST_F(PtyLine, BytesFromTheOtherSideReachTheReceiveRing) {
    pty.Send("3615");
    // The line looks at the device about once a millisecond of real time.
    for (int tries = 0; tries < 2000 && SerialReceivedCount(1) < 4; ++tries) {
        ::usleep(1000);
        pc::AdvanceVirtualClock(Frame1200Microseconds);
        pc::SafePoint();
    }
    ASSERT_EQ(SerialReceivedCount(1), 4);
    std::string got;
    for (int i = 0; i < 4; ++i) got += static_cast<char>(SerialReceive(1));
    EXPECT_EQ(got, "3615");
}

TEST_F(PtyLine, ClosingTheLineGivesTheDeviceItsSettingsBack) {
    SerialClose(1);
    pc::DetachLines();
    const termios after = pty.Settings();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
}

TEST(PtyLines, TheVariablesChooseEachPortsLineAndTheExitChainClosesThem) {
    Pty pty;
    if (!pty.ok()) GTEST_SKIP() << "no pty on this machine";
    const termios before = pty.Settings();
    pc::ResetExitChain();
    ::setenv("ORBELUNE_COM1", pty.path().c_str(), 1);
    ::setenv("ORBELUNE_COM2", "none", 1);
    host::AttachSerialLines();
    ::unsetenv("ORBELUNE_COM1");
    ::unsetenv("ORBELUNE_COM2");
    EXPECT_TRUE(pc::HasLine(1));
    EXPECT_FALSE(pc::HasLine(2));
    EXPECT_EQ(pc::MemReadWord(pc::BiosDataSegment, 0), pc::Com1Base);
    EXPECT_EQ(pc::MemReadWord(pc::BiosDataSegment, 2), 0);
    EXPECT_FALSE(pty.Settings().c_lflag & ICANON);
    pc::RunExitChain();
    EXPECT_FALSE(pc::HasLine(1));
    EXPECT_EQ(pty.Settings().c_lflag, before.c_lflag);
    pc::ResetExitChain();
}

}  // namespace
}  // namespace orbelune::test
