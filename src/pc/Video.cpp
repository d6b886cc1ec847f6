#include "pc/Video.h"

#include <array>
#include <cstring>

#include "pc/Ports.h"

namespace orbelune::pc {

namespace {
constexpr std::size_t CgaMemorySize = 0x4000;
constexpr std::uint16_t CursorHidden = 0x1000;
constexpr std::uint8_t TextBlankAttribute = 0x07;

struct VideoAdapter {
    std::uint8_t mode = VideoMode::Text80;
    std::uint8_t cursorRow = 0;
    std::uint8_t cursorColumn = 0;
    std::uint16_t cursorShape = 0x0607;
    std::uint64_t generation = 1;
    std::array<std::uint8_t, CgaMemorySize> cgaMemory{};
    bool registered = false;
};

VideoAdapter& Adapter() {
    static VideoAdapter adapter;
    return adapter;
}

bool TextMode(std::uint8_t mode) { return mode == VideoMode::Text40 || mode == VideoMode::Text80; }

int Columns(std::uint8_t mode) {
    switch (mode) {
        case VideoMode::Text40:
        case VideoMode::Cga320:
        case VideoMode::Ega320:
            return 40;
        default:
            return 80;
    }
}

std::uint8_t ReadCga(std::uint16_t, std::uint16_t offset) {
    return Adapter().cgaMemory[offset % CgaMemorySize];
}

void WriteCga(std::uint16_t, std::uint16_t offset, std::uint8_t value) {
    VideoAdapter& a = Adapter();
    a.cgaMemory[offset % CgaMemorySize] = value;
    ++a.generation;
}

void Register() {
    VideoAdapter& a = Adapter();
    if (a.registered) return;
    a.registered = true;
    RegisterSegment(CgaSegment, ReadCga, WriteCga);
}

std::size_t TextOffset(int column, int row) {
    return static_cast<std::size_t>((row * Columns(Adapter().mode) + column) * 2);
}

void ClearScreen() {
    VideoAdapter& a = Adapter();
    if (TextMode(a.mode)) {
        for (std::size_t i = 0; i + 1 < CgaMemorySize; i += 2) {
            a.cgaMemory[i] = ' ';
            a.cgaMemory[i + 1] = TextBlankAttribute;
        }
    } else {
        a.cgaMemory.fill(0);
    }
    ++a.generation;
}
}  // namespace

void BiosSetMode(std::uint8_t mode) {
    Register();
    VideoAdapter& a = Adapter();
    a.mode = mode;
    a.cursorRow = 0;
    a.cursorColumn = 0;
    a.cursorShape = 0x0607;
    ClearScreen();
}

void BiosSetCursorShape(std::uint16_t cx) {
    Adapter().cursorShape = cx;
    ++Adapter().generation;
}

void BiosSetCursorPosition(std::uint8_t row, std::uint8_t column) {
    Adapter().cursorRow = row;
    Adapter().cursorColumn = column;
    ++Adapter().generation;
}

void BiosScrollUp(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
                  std::uint8_t bottom, std::uint8_t right) {
    Register();
    VideoAdapter& a = Adapter();
    const int columns = Columns(a.mode);
    if (!TextMode(a.mode)) return;  // graphics modes: drawn by the full adapter
    if (right >= columns) right = static_cast<std::uint8_t>(columns - 1);
    if (bottom >= TextRows) bottom = TextRows - 1;
    if (left > right || top > bottom) return;
    const int height = bottom - top + 1;
    const int shift = (lines == 0 || lines > height) ? height : lines;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const std::size_t to = TextOffset(column, row);
            if (row + shift <= bottom) {
                const std::size_t from = TextOffset(column, row + shift);
                a.cgaMemory[to] = a.cgaMemory[from];
                a.cgaMemory[to + 1] = a.cgaMemory[from + 1];
            } else {
                a.cgaMemory[to] = ' ';
                a.cgaMemory[to + 1] = attribute;
            }
        }
    }
    ++a.generation;
}

std::uint16_t BiosReadCharAttr() {
    const VideoAdapter& a = Adapter();
    if (!TextMode(a.mode)) return 0;
    const std::size_t at = TextOffset(a.cursorColumn, a.cursorRow);
    return static_cast<std::uint16_t>(a.cgaMemory[at] | (a.cgaMemory[at + 1] << 8));
}

void BiosWriteCharAttr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count) {
    Register();
    VideoAdapter& a = Adapter();
    if (!TextMode(a.mode)) return;
    const int columns = Columns(a.mode);
    std::size_t at = TextOffset(a.cursorColumn, a.cursorRow);
    const std::size_t end = static_cast<std::size_t>(columns * TextRows * 2);
    for (std::uint16_t i = 0; i < count && at + 1 < end; ++i, at += 2) {
        a.cgaMemory[at] = character;
        a.cgaMemory[at + 1] = attribute;
    }
    ++a.generation;
}

std::uint8_t CurrentVideoMode() { return Adapter().mode; }
bool IsTextMode() { return TextMode(Adapter().mode); }
int ScreenColumns() { return Columns(Adapter().mode); }
std::uint8_t CursorRow() { return Adapter().cursorRow; }
std::uint8_t CursorColumn() { return Adapter().cursorColumn; }
bool CursorVisible() { return (Adapter().cursorShape & CursorHidden) == 0; }

std::uint8_t TextCharAt(int column, int row) { return Adapter().cgaMemory[TextOffset(column, row)]; }

std::uint8_t TextAttributeAt(int column, int row) {
    return Adapter().cgaMemory[TextOffset(column, row) + 1];
}

std::uint64_t VideoGeneration() { return Adapter().generation; }

void ResetVideo() {
    Register();
    BiosSetMode(VideoMode::Text80);
}

}  // namespace orbelune::pc
