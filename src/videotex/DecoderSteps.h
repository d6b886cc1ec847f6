#pragma once
// The pieces of the decoder that its files share: the room large characters take, the two
// resets that most control codes end with, the escape and G2 readers, and the translation
// of G0 characters.
#include <array>
#include <cstdint>

#include "page/PageModel.h"

namespace orbelune {

// Videotex code values the decoder acts on.
namespace Videotex {
inline constexpr std::uint8_t Space = 0x20;
inline constexpr std::uint8_t FirstCharacter = 0x20;  // codes below are control codes
}  // namespace Videotex

// Column 40 has no room for a second column: a double width there is drawn normal and a
// double size double height.
constexpr std::uint8_t SizeAtColumn(int column, std::uint8_t size) {
    if (column != LastColumn || !IsWide(size)) return size;
    return size == Size::DoubleWidth ? Size::Normal : Size::DoubleHeight;
}

// A delimiter the stream wrote, with the zone it started: a Minitel keeps every delimiter where
// it was written, so a zone written again on its left stops there even where the cells on its
// left came to hold the same zone as it.
struct WrittenDelimiter {
    bool written = false;
    std::uint8_t zoneBackground = 0;
    std::uint8_t zoneUnderline = 0;
    std::uint8_t conceal = 0;
};
using WrittenDelimiterGrid = std::array<std::array<WrittenDelimiter, PageRows>, PageColumns>;
WrittenDelimiterGrid& WrittenDelimiters();
// Forgets every delimiter written, as a cleared page holds none.
void ForgetWrittenDelimiters();
// Once a stream is read, the spaces it wrote as plain characters show the conceal of the zone
// they stand in, which a later delimiter, or a large one's upper half, may have changed.
void SettleStreamSpaces();

// Zone reset: the conceal zone ends with the row or a cursor move.
void ZoneReset();
// Pending reset: a background or underline change that no space validated is dropped.
void PendingReset();

// Runs a control code (below 0x20) read from the stream.
void ExecuteControl(std::uint8_t b);
// Reads the next byte of a sequence (the code after ESC, a REP count, an address, a G2 code):
// NUL is filling wherever it comes and is passed over; the end of the source, which reads as 0,
// stops the wait.
std::uint8_t ReadSequenceByte();
// A control code read where a sequence wanted one of its bytes ends the sequence, and the
// decoder's step runs it next, as a Minitel resynchronises on every control code but NUL.
void ResyncOn(std::uint8_t control);
// Reads the byte after ESC, with the bytes that belong to it, and executes it.
void ExecuteEscape();
// Reads a G2 character after SS2 (or 0x16) and returns its glyph code: a code of no symbol
// yields the low bar a Minitel shows for it, a mark and a letter of no accented form the
// letter, a control code itself.
std::uint8_t ReadG2Character();
// The glyph code under which an alphanumeric G0 byte is stored.
std::uint8_t G0Translation(std::uint8_t ch);

}  // namespace orbelune
