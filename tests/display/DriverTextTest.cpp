// The text kind: characters and colour attributes through the BIOS.
#include <gtest/gtest.h>

#include "display/DriverScreen.h"

namespace orbelune {
namespace {

using test::StartMode;

std::uint8_t CharAt(int column, int row) {
    return pc::TextCharAt(column - 1, row - 1);
}
std::uint8_t AttributeAt(int column, int row) {
    return pc::TextAttributeAt(column - 1, row - 1);
}

TEST(TextKind, AttributesCarryTheTextColours) {
    struct Case {
        const char* name;
        std::uint8_t foreground, background, inverse, blink;
        std::uint8_t attribute;
    };
    constexpr Case Cases[] = {
        {"white on black", 7, 0, 0, 0, 0x0F},
        {"inverse white on black", 7, 0, 1, 0, 0x70},
        {"yellow background shows brown", 0, 3, 0, 0, 0x60},
        {"white background shows light grey", 0, 7, 0, 0, 0x70},
        {"red foreground stays dark red", 1, 0, 0, 0, 0x04},
        {"green on blue", 2, 4, 0, 0, 0x1A},
        {"blinking cyan on magenta", 6, 5, 0, 1, 0xDB},
        {"inverse blinking yellow on red", 3, 1, 1, 1, 0xE4},
    };
    for (const std::uint16_t columns : {40, 80}) {
        StartMode({TXT, columns});
        for (const Case& c : Cases) {
            PutCell(3, 3, 'x', 1, 0, c.foreground, c.background, 0, 0, c.inverse, c.blink);
            EXPECT_EQ(CharAt(3, 3), 'x') << c.name;
            EXPECT_EQ(AttributeAt(3, 3), c.attribute) << c.name << ", " << columns;
        }
    }
}

TEST(TextKind, ShowsGlyphsAsTheirTextCharacters) {
    struct Case {
        std::uint8_t code;
        std::uint8_t mosaic;
        std::uint8_t character;
    };
    constexpr Case Cases[] = {
        {0xB3, 0, 0xDD}, {0xB1, 0, 0xB3}, {0x41, 0, 0x41}, {0x7F, 0, 0xA8},
        {0x3F, 1, 0xDB}, {0x20, 1, 0x20}, {0x45, 1, 0xDC}, {0x65, 1, 0xDC},
    };
    StartMode({TXT, 40});
    for (const Case& c : Cases) {
        PutCell(5, 5, c.code, 1, 0, 7, 0, c.mosaic, 0, 0, 0);
        EXPECT_EQ(CharAt(5, 5), c.character) << "code 0x" << std::hex << +c.code;
    }
}

// A large character shows in its lower-left cell; the other cells it covers are blanks
// in its colours, and the next repetition starts past it.
TEST(TextKind, LargeCharactersCoverTheirCellsWithBlanks) {
    struct Cell {
        int column, row;
        std::uint8_t character;
    };
    struct Case {
        std::uint8_t size;
        Cell cells[8];
        int count;
    };
    const Case Cases[] = {
        {1, {{4, 10, 'M'}, {4, 9, ' '}, {5, 10, 'M'}, {5, 9, ' '}}, 4},
        {2, {{4, 10, 'M'}, {5, 10, ' '}, {6, 10, 'M'}, {7, 10, ' '}}, 4},
        {3,
         {{4, 10, 'M'},
          {4, 9, ' '},
          {5, 9, ' '},
          {5, 10, ' '},
          {6, 10, 'M'},
          {6, 9, ' '},
          {7, 9, ' '},
          {7, 10, ' '}},
         8},
    };
    for (const Case& c : Cases) {
        StartMode({TXT, 40});
        FillRect(1, 1, 40, 25, 2);
        PutCell(4, 10, 'M', 2, c.size, 3, 4, 0, 1, 0, 0);
        for (int i = 0; i < c.count; ++i) {
            const Cell& cell = c.cells[i];
            EXPECT_EQ(CharAt(cell.column, cell.row), cell.character)
                << "size " << +c.size << " at " << cell.column << "," << cell.row;
            EXPECT_EQ(AttributeAt(cell.column, cell.row), 0x1E)
                << "size " << +c.size << " at " << cell.column << "," << cell.row;
        }
        const int next = c.size == 1 ? 6 : 8;
        EXPECT_EQ(AttributeAt(next, 10), 0x20) << "size " << +c.size;
        EXPECT_EQ(AttributeAt(3, 10), 0x20) << "size " << +c.size;
    }
}

TEST(TextKind, FillRectBlanksWithTheBackgroundOnBlack) {
    StartMode({TXT, 80});
    PutString(1, 4, 0, 7, 0, 0, 0, 0, 0, "texte");
    FillRect(2, 3, 78, 5, 3 + 8);
    EXPECT_EQ(CharAt(1, 4), 't');
    for (const int column : {2, 40, 78}) {
        EXPECT_EQ(CharAt(column, 4), ' ');
        EXPECT_EQ(AttributeAt(column, 4), 0x60) << column;
    }
    EXPECT_EQ(AttributeAt(79, 4), 0x07);
    EXPECT_EQ(AttributeAt(2, 6), 0x07);
}

TEST(TextKind, InvertCellKeepsTheBlinkBit) {
    StartMode({TXT, 40});
    PutCell(2, 2, 'b', 1, 0, 7, 0, 0, 0, 0, 1);
    InvertCell(2, 2);
    EXPECT_EQ(AttributeAt(2, 2), 0xF0);
    EXPECT_EQ(CharAt(2, 2), 'b');
}

TEST(TextKind, SaveCellHoldsAttributeThenCharacter) {
    StartMode({TXT, 80});
    PutCell(70, 20, 'q', 1, 0, 5, 6, 0, 0, 0, 0);
    CellSaveBuffer buffer{};
    SaveCell(70, 20, buffer);
    EXPECT_EQ(buffer[0], 0x3D);
    EXPECT_EQ(buffer[1], 'q');
}

}  // namespace
}  // namespace orbelune
