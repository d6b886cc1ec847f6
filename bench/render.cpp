// The renderer's cost in each video mode: renders per second of a whole frame, of a frame
// where one byte of video memory changed, and of an unchanged frame, printed as a table.
#include "pc/Render.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "pc/Ports.h"
#include "pc/Video.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace orbelune;

struct Mode {
    std::uint8_t mode;
    std::uint16_t segment;
    bool amstradPlanes;
    const char* name;
};

constexpr std::uint16_t PlaneWriteMask = 0x3DD;
constexpr std::uint16_t SequencerIndex = 0x3C4;
constexpr std::uint16_t MapMaskAllPlanes = 0x0F02;

constexpr Mode Modes[] = {
    {pc::VideoMode::Text40, pc::TextSegment, false, "text 40x25"},
    {pc::VideoMode::Text80, pc::TextSegment, false, "text 80x25"},
    {pc::VideoMode::Cga320, pc::CgaSegment, false, "CGA 320x200"},
    {pc::VideoMode::Cga640, pc::CgaSegment, false, "CGA 640x200"},
    {pc::VideoMode::Cga640, pc::CgaSegment, true, "PC1512 640x200"},
    {pc::VideoMode::Ega320, pc::EgaSegment, false, "EGA 320x200"},
    {pc::VideoMode::Ega640, pc::EgaSegment, false, "EGA 640x200"},
};

constexpr int Trials = 5;
constexpr double TrialSeconds = 0.1;
constexpr std::uint16_t VideoBytes = 0x4000;

// Fills the mode's memory with a varied picture.
void Fill(const Mode& mode) {
    pc::BiosSetMode(mode.mode);
    if (mode.amstradPlanes) pc::PortOut(PlaneWriteMask, 0x0F);
    if (mode.segment == pc::EgaSegment) pc::PortOutWord(SequencerIndex, MapMaskAllPlanes);
    for (std::uint16_t offset = 0; offset < VideoBytes; ++offset)
        pc::MemWrite(mode.segment, offset, static_cast<std::uint8_t>(offset * 37 + offset / 80));
}

// Best of a few trials, in renders per second; `prepare` runs before every render.
template <typename Prepare>
double RendersPerSecond(pc::Frame& frame, Prepare prepare) {
    double best = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        long renders = 0;
        const auto start = Clock::now();
        double seconds = 0;
        do {
            prepare(renders);
            pc::RenderScreen(frame);
            ++renders;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < TrialSeconds);
        best = std::max(best, static_cast<double>(renders) / seconds);
    }
    return best;
}

struct Measures {
    double whole = 0;
    double oneByte = 0;
    double unchanged = 0;
};

Measures Measure(const Mode& mode) {
    Fill(mode);
    pc::Frame frame;
    pc::RenderScreen(frame);
    Measures m;
    m.whole = RendersPerSecond(frame, [&](long) { frame.generation = 0; });
    m.oneByte = RendersPerSecond(frame, [&](long turn) {
        pc::MemWrite(mode.segment, 100, static_cast<std::uint8_t>(turn));
    });
    m.unchanged = RendersPerSecond(frame, [](long) {});
    return m;
}

void Result(const std::string& measure, double value, const char* unit) {
    std::printf("RESULT\t%s\t%.0f\t%s\n", measure.c_str(), value, unit);
}

}  // namespace

int main() {
    Measures measures[std::size(Modes)];
    for (std::size_t i = 0; i < std::size(Modes); ++i) {
        pc::ResetVideo();
        measures[i] = Measure(Modes[i]);
    }
    pc::ResetVideo();
    std::printf("renders per second\n%-16s %14s %14s %14s\n", "mode", "whole frame", "one byte",
                "unchanged");
    for (std::size_t i = 0; i < std::size(Modes); ++i)
        std::printf("%-16s %14.0f %14.0f %14.0f\n", Modes[i].name, measures[i].whole,
                    measures[i].oneByte, measures[i].unchanged);
    for (std::size_t i = 0; i < std::size(Modes); ++i) {
        const std::string name = Modes[i].name;
        Result("render, whole frame, " + name, measures[i].whole, "renders/s");
        Result("render, one byte changed, " + name, measures[i].oneByte, "renders/s");
        Result("render, unchanged, " + name, measures[i].unchanged, "renders/s");
    }
    return 0;
}
