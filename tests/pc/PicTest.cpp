// The 8259 through its ports: the mask register, priorities, in-service tracking and the
// end-of-interrupt commands.
#include <gtest/gtest.h>

#include "pc/Interrupts.h"
#include "pc/Pic8259.h"
#include "pc/Ports.h"

namespace orbelune::test {
namespace {

using namespace pc::Pic;

class Pic : public ::testing::Test {
  protected:
    // The CPU takes no interrupt here: the tests acknowledge by hand.
    void SetUp() override {
        pc::ResetInterrupts();
        pc::DisableInterrupts();
        pc::ResetPic();
    }
    void TearDown() override { pc::ResetInterrupts(); }
    // The IRQ the controller offers now, or -1.
    static int Offered() {
        std::uint8_t irq = 0;
        std::uint8_t vector = 0;
        if (!pc::PicAcknowledge(irq, vector)) return -1;
        EXPECT_EQ(vector, BiosVectorBase + irq);
        return irq;
    }
};

TEST_F(Pic, StartsAsTheBiosLeavesItWithTheSerialLinesMasked) {
    EXPECT_EQ(pc::PortIn(DataPort), BiosMask);
    pc::PicSetRequest(4, true);
    EXPECT_EQ(Offered(), -1);
    pc::PortOut(DataPort, BiosMask & 0xEF);
    EXPECT_EQ(pc::PortIn(DataPort), BiosMask & 0xEF);
    EXPECT_EQ(Offered(), 4);
}

TEST_F(Pic, LowerNumbersComeFirstAndAnIrqInServiceHoldsBackItsEqualsAndLowers) {
    pc::PortOut(DataPort, 0x00);
    pc::PicSetRequest(4, true);
    pc::PicSetRequest(3, true);
    EXPECT_EQ(Offered(), 3);
    EXPECT_EQ(Offered(), -1) << "IRQ 3 in service holds back 3 and 4";
    pc::PicSetRequest(1, true);
    EXPECT_EQ(Offered(), 1) << "a higher priority still comes";
    pc::PortOut(CommandPort, SpecificEoi | 1);
    pc::PicSetRequest(1, false);
    EXPECT_EQ(Offered(), -1);
    pc::PortOut(CommandPort, SpecificEoi | 3);
    EXPECT_EQ(Offered(), 3) << "a request still up is offered again";
    pc::PortOut(CommandPort, SpecificEoi | 3);
    pc::PicSetRequest(3, false);
    EXPECT_EQ(Offered(), 4);
}

TEST_F(Pic, EndOfInterruptCommandsClearTheRightBit) {
    const struct {
        std::uint8_t command;
        std::uint8_t inServiceAfter;
    } cases[] = {
        {SpecificEoi | 4, 0x08},  // only IRQ 4
        {SpecificEoi | 3, 0x10},  // only IRQ 3
        {SpecificEoi | 5, 0x18},  // not in service: nothing
        {NonSpecificEoi, 0x10},   // the highest in service: IRQ 3
    };
    for (const auto& c : cases) {
        SetUp();
        pc::PortOut(DataPort, 0x00);
        pc::PicSetRequest(4, true);
        ASSERT_EQ(Offered(), 4);
        pc::PicSetRequest(3, true);
        ASSERT_EQ(Offered(), 3);
        ASSERT_EQ(pc::PicInService(), 0x18);
        pc::PortOut(CommandPort, c.command);
        EXPECT_EQ(pc::PicInService(), c.inServiceAfter) << static_cast<int>(c.command);
    }
}

TEST_F(Pic, CommandPortReadsRequestsOrInServiceAsOcw3Chooses) {
    pc::PortOut(DataPort, 0x00);
    pc::PicSetRequest(4, true);
    pc::PicSetRequest(3, true);
    ASSERT_EQ(Offered(), 3);
    pc::PortOut(CommandPort, Ocw3 | Ocw3ReadRegister);
    EXPECT_EQ(pc::PortIn(CommandPort), 0x18);
    pc::PortOut(CommandPort, Ocw3 | Ocw3ReadRegister | Ocw3ReadInService);
    EXPECT_EQ(pc::PortIn(CommandPort), 0x08);
}

TEST_F(Pic, InitialisationSequenceSetsTheVectorBaseAndClearsTheMask) {
    pc::PortOut(CommandPort, Icw1 | Icw1Single | Icw1NeedsIcw4);
    pc::PortOut(DataPort, 0x50);  // ICW2
    pc::PortOut(DataPort, 0x01);  // ICW4, not a mask
    EXPECT_EQ(pc::PortIn(DataPort), 0x00);
    pc::PicSetRequest(4, true);
    std::uint8_t irq = 0;
    std::uint8_t vector = 0;
    ASSERT_TRUE(pc::PicAcknowledge(irq, vector));
    EXPECT_EQ(vector, 0x54);
}

TEST_F(Pic, AnUnexpectedInterruptIsMaskedAndEnded) {
    pc::PortOut(DataPort, 0x00);
    pc::PicSetRequest(5, true);
    ASSERT_EQ(Offered(), 5);
    pc::PicUnexpected(5);
    EXPECT_EQ(pc::PicInService(), 0);
    EXPECT_EQ(pc::PortIn(DataPort), 0x20);
    EXPECT_EQ(Offered(), -1);
}

}  // namespace
}  // namespace orbelune::test
