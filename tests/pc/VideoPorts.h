#pragma once
// The adapters' registers as the video tests program them, and their common fixture: a
// fresh adapter before each test, the real clock and a fresh adapter after it.
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/Clock.h"
#include "pc/Ports.h"
#include "pc/Video.h"

namespace orbelune::pc {

inline constexpr std::uint16_t ColourSelect = 0x3D9;
inline constexpr std::uint16_t Status = 0x3DA;
inline constexpr std::uint16_t PlaneWriteMask = 0x3DD;
inline constexpr std::uint16_t PlaneReadSelect = 0x3DE;
inline constexpr std::uint16_t SequencerIndex = 0x3C4;
inline constexpr std::uint16_t GraphicsIndex = 0x3CE;
inline constexpr std::uint8_t MapMask = 2;
inline constexpr std::uint8_t ReadMap = 4;
inline constexpr std::uint8_t BitMask = 8;
inline constexpr std::uint8_t VerticalRetrace = 0x08;

inline void SetMapMask(std::uint8_t planes) {
    PortOutWord(SequencerIndex, MapMask | (planes << 8));
}
inline void SetReadMap(std::uint8_t plane) {
    PortOutWord(GraphicsIndex, ReadMap | (plane << 8));
}
inline void SetBitMask(std::uint8_t bits) {
    PortOutWord(GraphicsIndex, BitMask | (bits << 8));
}

// Where scanline y starts in CGA memory, and in the memory of the given mode.
inline std::uint16_t CgaOffset(int y) {
    return static_cast<std::uint16_t>((y % 2) * 0x2000 + (y / 2) * 80);
}
inline std::uint16_t ScanlineOffset(std::uint8_t mode, int y) {
    if (mode == VideoMode::Ega320) return static_cast<std::uint16_t>(y * 40);
    if (mode == VideoMode::Ega640) return static_cast<std::uint16_t>(y * 80);
    return CgaOffset(y);
}

class FreshVideoTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetVideo(); }
    void TearDown() override {
        UseVirtualClock(false);
        ResetVideo();
    }
};

}  // namespace orbelune::pc
