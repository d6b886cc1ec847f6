// Short streams on which the page's decoder must read what a Minitel shows: the page loaded
// from each looks, cell for cell, as the Minitel model shows the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "minitel/Minitel.h"
#include "page/PageLook.h"
#include "videotex/DecodeSupport.h"

namespace orbelune::test {
namespace {

struct Reading {
    const char* name;
    std::string stream;
};

void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.name;
}

std::string Describe(const minitel::Cell& c) {
    char text[96];
    std::snprintf(text, sizeof text, "U+%04X%s p%02X fg%d bg%d s%d part%d u%d i%d c%d",
                  static_cast<unsigned>(c.ch), c.mosaic ? " mosaic" : "", c.pattern, c.foreground,
                  c.background, c.size, c.part, c.underline, c.inverse, c.conceal);
    return text;
}

const Reading kReadings[] = {
    {"the G2 section sign and sharp s", "\x0c\x19\x27\x19\x7b"},
    // The page files that end with 0xFF and a letter: 0xFF is DEL with its parity bit.
    {"0xFF shows the full block", "\x0c" + At(1, 5) + "AB\xff" + "V"},
    {"0xFF in the mosaic set is the full mosaic, separated too", "\x0c\x0e\xff\x1b\x5a\xff"},
    {"ESC 0x35 and ESC 0x36 end at their code", "\x0c\x1b\x36OK\x1b\x35PQ"},
    // A Minitel resynchronises on a control code wherever it comes, NUL aside: one in the place
    // of an escape's code runs, another ESC starts a sequence of its own.
    {"a control code after ESC runs, NUL passed over", "\x0c\x0e\x1b\x00\x1b\x58\x1b\x41 ab\x0f" +
                                                           At(1, 3) + "\x1b\x0a" + "A\x1b\x1b\x42" +
                                                           "B\x1b\x0e\x21"},
    {"G2 codes of no symbol show the low bar, and repeat it",
     "\x0c\x19?\x19\x7f\x19\x61\x19!\x19P\x12\x42"},
    // A row starts on black: the background a mosaic took is not the zone of letters written
    // at the start of the next row, after a wrap or a move there.
    {"a mosaic background wraps with the mosaics only",
     "\x0c" + At(40, 23) + "\x0e\x1b\x51 \x0f\x1b\x46\x1b\x5d" + "  AB"},
    {"a mosaic background stays on its row after CR LF", "\x0c" + At(1, 5) +
                                                             "\x0e\x1b\x51!!\x0d\x0a\x0f"
                                                             "AB"},
    {"a delimiter at the start of a row takes the mosaics' background",
     "\x0c" + At(39, 13) + "\x0e!!\x1b\x57\x0f\x1b\x59" + std::string(" AB")},
    {"letters after a mosaic take its background",
     "\x0c" + At(3, 5) + "\x0e\x1b\x52!\x0f" + std::string("AB")},
    // A row written again changes the zone of the large characters' lower halves left on it,
    // never the characters that took the place of their upper halves on the row above.
    // The upper half of a large space stays when its lower half is written over: a blank in
    // its row's zone, or, the upper half of a delimiter, the start of its zone.
    {"a large space's upper half outlives its lower half",
     "\x0c" + At(1, 1) + "\x1b\x54 AB" + At(4, 2) + "\x1b\x4d  CD" + At(4, 2) + "xy"},
    {"a large delimiter's upper half outlives its lower half",
     "\x0c" + At(4, 2) + "\x1b\x4d\x1b\x52 C" + At(4, 2) + "x"},
    {"a large space's upper half outlives a mosaic below",
     "\x0c" + At(1, 1) + "\x1b\x54 AB" + At(4, 2) + "\x1b\x4d  CD" + At(4, 2) + "\x0e!"},
    // Zones drawn from right to left: each delimiter keeps the zone it starts.
    {"delimiters written leftwards each start their zone",
     "\x0c" + At(5, 24) + "\x1b\x51 \x08\x08\x1b\x52 \x08\x08\x1b\x54 "},
    {"a background change before a delimiter stops at it",
     "\x0c" + At(2, 3) + "\x1b\x51 RED" + At(1, 3) + "\x1b\x54 "},
    {"a zone change below leaves the row above alone",
     "\x0c" + At(1, 3) + "\x1b\x4d   " + At(1, 2) + "abc" + At(1, 3) + "\x1b\x51 "},
    {"a zone change below leaves a right half's new character alone",
     "\x0c" + At(1, 3) + "\x1b\x4e  " + At(2, 3) + "b" + At(1, 3) + "\x1b\x51 "},
    // A delimiter starts its zone with the attributes the terminal holds, which only an
    // attribute, a set change or a cursor address change: not the zone of the cell to its left,
    // not a row change, not a letter written in another zone.
    {"a delimiter after a mosaic starts the zone the terminal holds",
     "\x0c" + At(1, 4) + "\x0e\x1b\x54  " + At(2, 4) + "\x1b\x5a 1"},
    {"the underline waiting for a delimiter outlives a row wrap",
     "\x0c" + At(39, 3) + "\x1b\x5a AB\x1b\x5f C"},
    {"the background waiting for a delimiter outlives a line feed",
     "\x0c" + At(1, 3) + "\x1b\x51 AB\x0d\x0a\x1b\x5a CD"},
    {"a letter in another zone leaves the background register alone",
     "\x0c" + At(1, 3) + "\x1b\x52 AB" + At(1, 5) + "\x1b\x54 CD" + At(3, 3) + "xy\x1b\x5a z"},
    // The upper half of a tall character is a delimiter on its row only when the character is
    // one; otherwise the row's zone runs through it.
    {"a letter after upper halves of tall spaces takes its own row's zone",
     "\x0c" + At(4, 9) + "   " + At(1, 10) + "\x1b\x51\x1b\x5a \x1b\x4d  " + At(4, 9) + "x"},
    {"a letter after the upper half of a tall delimiter takes its zone",
     "\x0c" + At(2, 9) + "   " + At(1, 10) + "\x1b\x4d\x1b\x51\x1b\x5a " + At(2, 9) + "x"},
    // A delimiter stays one where it was written: a zone written again on its left, over the
    // upper half of a tall character that came to hold the same zone, stops at it.
    {"a zone written over a tall character's upper half stops at the delimiters after it",
     "\x0c" + At(1, 1) + "\x1b\x4e\x1b\x53 \x1b\x4c\x1b\x50  0" + At(1, 2) + "\x1b\x4f|" +
         At(1, 1) + "\x1b\x4e\x1b\x53 "},
    {"a concealed zone written over a tall character's upper half stops at the delimiters",
     "\x0c" + At(1, 1) + "\x1b\x4e\x1b\x53\x1b\x58 \x1b\x4c\x1b\x50  \x1b\x5f 0" + At(1, 2) +
         "\x1b\x4f|" + At(1, 1) + "\x1b\x4e\x1b\x53\x1b\x58 "},
    {"an address below the screen takes its column byte and changes nothing",
     "\x0c" + At(1, 5) + "\x1b\x41xy\x1f\x59\x41" + "B\x1f\x5a\x5a" + "C"},
    {"an address byte that names no row takes a column byte and changes nothing",
     "\x0c" + At(1, 5) + "\x1b\x41xy\x1f\x3f\x41" + "B\x1f\x7f\x41" + "C"},
    // A control code in the place of an address byte, a REP count, a SEP code or a G2 code ends
    // the sequence, which changes nothing, and runs.
    {"a control code cutting a sequence short runs",
     "\x0c" + At(1, 5) + "\x1b\x41xy\x1f\x06$\x1f\x1b\x45" + "D\x1f\x47\x0a" + "E\x12\x0d" +
         "F\x13\x09" + "G\x19\x08" + "H\x19\x42\x0e\x21"},
    {"a mosaic written over a delimiter gives the run after it its background",
     "\x0c\x1b\x56  AB\x08\x08\x08\x08\x0e\x1b\x55\x1b\x42\x70"},
    {"what waits for a delimiter outlives cursor moves",
     "\x0c" + At(5, 5) + "\x1b\x51\x08 A" + At(5, 7) + "\x1b\x5a\x09 B" + At(5, 9) +
         "\x1b\x54\x0d\x0a CD" + At(5, 11) + "\x1b\x52\x0b C"},
    {"a repeat leaves the background waiting for CAN's delimiter",
     "\x0c" + At(1, 9) + "\x1b\x51 A\x1b\x50\x12\x40\x18"},
    {"a repeated letter leaves the background waiting for a space",
     "\x0c" + At(1, 9) + "\x1b\x51\x41\x12\x41 B"},
    // The lower half of a large delimiter written over by the upper half of a character of the
    // row below: its upper halves still start their zone on the row above.
    {"a large delimiter's upper halves start their zone once its lower half is written over",
     "\x0c" + At(9, 23) + "\x1b\x4f\x1b\x58 " + At(11, 22) + "\x1b\x4fZ" + At(9, 24) + "\x1b\x4f" +
         "A"},
    // A large delimiter starts its zone on both rows it covers, even where its own row already
    // reads that zone: the row above takes it from there, and a zone started on its left there
    // stops at it.
    {"a large delimiter of its own row's zone starts it on the row above",
     "\x0c" + At(23, 2) + "\x1b\x53 \x1b\x4f_\x1b\x53 {="},
    {"an underlined, concealed large delimiter of its row's zone, the row above written after",
     "\x0c" + At(23, 2) +
         "\x1b\x53\x1b\x5a\x1b\x58 \x1b\x4f_\x1b\x53\x1b\x5a\x1b\x58 {=" + At(37, 1) + "ab"},
    {"a zone started on the row above stops at a large delimiter's upper halves",
     "\x0c" + At(23, 2) + "\x1b\x53 \x1b\x4f_\x1b\x53 {=" + At(21, 1) + "\x1b\x54 abcdefghijkl"},
    // A wide delimiter written over in its own cell leaves its right half, which still starts
    // its zone.
    {"a wide delimiter's right half outlives its own cell",
     "\x0c" + At(23, 2) + "\x1b\x4e\x1b\x54 ab" + At(23, 2) + "_"},
    {"a double size delimiter's right half outlives its own cell",
     "\x0c" + At(23, 2) + "\x1b\x53 \x1b\x4f_\x1b\x54 {=" + At(26, 2) + "_"},
    // A zone written again on a row runs over a wide character with its right half, and stops
    // at the upper halves of a large delimiter of the row below, which start their zone there.
    {"a zone written again runs on past a wide character's right half",
     "\x0c" + At(4, 23) + "\x1b\x57 \x12\x4d\x1b\x4f so " + At(16, 23) + "\x1b\x59 "},
    {"a zone written again stops at a large delimiter's upper halves",
     "\x0c" + At(4, 23) + "\x1b\x57 \x12\x4d\x1b\x4f so " + At(4, 24) + "\x1b\x4f\x1b\x57 ab" +
         At(3, 23) + "\x1b\x50\x1b\x59 "},
    // A character lands in the conceal of the zone it is written in, after a cursor move and
    // after empty cells too: a space there is no delimiter that reveals.
    {"a space written after a move into a concealed zone stays concealed",
     "\x0c" + At(29, 23) + "\x1b\x58 ab" + At(32, 23) + "\x1b\x4d cd" + At(34, 22) + " ef"},
    {"a space written past empty cells of a concealed zone stays concealed",
     "\x0c" + At(29, 23) + "\x1b\x58 ab" + At(33, 23) + " cd"},
    // A space written with no zone attribute waiting is no delimiter: it shows the conceal in
    // force once the page is whole, though another ran there when it was written.
    {"a plain space shows the reveal of a delimiter written before it later",
     "\x0c" + At(1, 10) + "\x1b\x58 abc" + At(10, 10) + " X" + At(5, 10) + "\x1b\x5f "},
    {"a plain space shows the reveal a large delimiter of the row below starts",
     "\x0c" + At(1, 10) + "\x1b\x58 " + At(10, 10) + " X" + At(5, 11) + "\x1b\x4d\x1b\x5f "},
    // A large delimiter stays one though a zone written later on its left gives its own row
    // that zone before it: its upper half still starts the zone on the row above.
    {"a large delimiter's upper half starts its zone once its own row reads it before it",
     "\x0c" + At(12, 10) + "X" + At(10, 11) + "\x1b\x4d\x1b\x58 " + At(1, 11) + "\x1b\x58 "},
    // A large space written as a plain character starts no zone on the row above, though the
    // cell on its left, a large letter's upper half, holds another zone than it.
    {"a plain large space beside an upper half starts no zone on the row above",
     "\x0c" + At(1, 12) + "\x1b\x5a abc" + At(5, 13) + "\x1b\x4fXY" + At(7, 12) + "\x1b\x4d " +
         At(8, 11) + " X"},
    {"SI in the alphanumeric set keeps the underline and what waits",
     "\x0c" + At(1, 3) + "\x1b\x5a AB\x0f\x1b\x51 C" + At(1, 5) + "\x1b\x51\x0fX Y"},
};

class MinitelReading : public ::testing::TestWithParam<Reading> {};

TEST_P(MinitelReading, PageLooksAsTheMinitelShows) {
    const Reading& r = GetParam();
    FreshDecoder();
    Decode(r.stream);
    const minitel::Screen page = LookOfPage();
    minitel::Terminal terminal;
    terminal.Feed(r.stream);
    const minitel::Screen shown = terminal.Cells();
    int differences = 0;
    for (int row = 1; row <= minitel::LastRow; ++row)
        for (int column = 1; column <= minitel::Columns; ++column)
            if (!minitel::LooksSame(shown[row][column], page[row][column]) && ++differences <= 4)
                ADD_FAILURE() << r.name << " (" << row << ", " << column << "): Minitel "
                              << Describe(shown[row][column]) << " / page "
                              << Describe(page[row][column]) << "\n  " << Printable(r.stream);
}

INSTANTIATE_TEST_SUITE_P(Decoder, MinitelReading, ::testing::ValuesIn(kReadings));

}  // namespace
}  // namespace orbelune::test
