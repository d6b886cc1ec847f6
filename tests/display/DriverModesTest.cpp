// The driver's operations in all eight modes, read back through the adapters.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/DriverScreen.h"

namespace orbelune {
namespace {

using test::AllModes;
using test::CellPixels;
using test::DisplayMode;
using test::ExpectedPixels;
using test::GraphicsModes;
using test::ModeName;
using test::StartMode;
using test::WholeScreen;

constexpr std::uint8_t LetterA = 0x41;

void DrawA(int column, int row, std::uint8_t size, std::uint8_t foreground,
           std::uint8_t background) {
    PutCell(column, row, LetterA, 1, size, foreground, background, 0, 0, 0, 0);
}

TEST(SetDisplayMode, SelectsTheAdapterModeAndCellStride) {
    struct Case {
        DisplayMode mode;
        std::uint8_t adapterMode;
        std::uint16_t cellStride;
    };
    const Case Cases[] = {
        {{CGA, 40}, 0x04, 2},   {{CGA, 80}, 0x06, 1}, {{EGA, 40}, 0x0D, 320},
        {{EGA, 80}, 0x0E, 640}, {{AMS, 40}, 0x06, 2}, {{AMS, 80}, 0x06, 1},
    };
    for (const Case& c : Cases) {
        StartMode(c.mode);
        EXPECT_EQ(pc::CurrentVideoMode(), c.adapterMode) << ModeName(c.mode);
        EXPECT_EQ(VideoState.cellStride, c.cellStride) << ModeName(c.mode);
        EXPECT_EQ(VideoState.kind, c.mode.kind);
        EXPECT_EQ(VideoState.columns, c.mode.columns);
        EXPECT_TRUE(pc::InterruptsEnabled()) << ModeName(c.mode);
    }
}

TEST(SetDisplayMode, TextModesHideTheCursor) {
    for (const std::uint16_t columns : {40, 80}) {
        StartMode({TXT, columns});
        EXPECT_EQ(pc::CurrentVideoMode(), columns == 40 ? 0x01 : 0x03);
        EXPECT_FALSE(pc::CursorVisible()) << columns;
    }
}

// An unknown width is recorded but leaves the adapter, and nothing is drawn with it.
TEST(SetDisplayMode, UnknownWidthLeavesTheAdapterAlone) {
    for (const DisplayMode& mode : AllModes) {
        StartMode(mode);
        DrawA(2, 2, 0, 7, 4);
        const std::uint8_t adapterMode = pc::CurrentVideoMode();
        const auto before = WholeScreen();
        SetDisplayMode(mode.kind, 60);
        EXPECT_EQ(VideoState.columns, 60);
        EXPECT_EQ(pc::CurrentVideoMode(), adapterMode) << ModeName(mode);
        DrawA(5, 5, 0, 7, 4);
        FillRect(1, 1, 10, 10, 3);
        InvertCell(2, 2);
        VideoState.columns = mode.columns;
        EXPECT_EQ(WholeScreen(), before) << ModeName(mode);
    }
}

TEST(PutCell, PaintsInkAndPaperInTheColoursPixelValues) {
    struct Colours {
        std::uint8_t foreground;
        std::uint8_t background;
    };
    // Pairs that share planes (yellow on white, white on cyan) and pairs that share none.
    constexpr Colours Pairs[] = {{7, 4}, {3, 7}, {7, 6}, {1, 2}, {0, 7}, {5, 0}, {6, 6}};
    for (const DisplayMode& mode : GraphicsModes) {
        StartMode(mode);
        for (const Colours& pair : Pairs) {
            DrawA(3, 4, 0, pair.foreground, pair.background);
            EXPECT_EQ(CellPixels(3, 4),
                      ExpectedPixels(GlyphTable[LetterA].data(), pair.foreground, pair.background))
                << ModeName(mode) << " colours " << +pair.foreground << " on " << +pair.background;
        }
    }
}

// The letter A stretched over rows 1 and 2: its upper half lands on the status row.
TEST(PutCell, DoubleHeightReachesTheRowAbove) {
    constexpr std::uint8_t Upper[] = {0x18, 0x18, 0x24, 0x24, 0x24, 0x24, 0x42, 0x42};
    constexpr std::uint8_t Lower[] = {0x7E, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x00, 0x00};
    for (const DisplayMode& mode : GraphicsModes) {
        StartMode(mode);
        PutCell(1, 2, LetterA, 1, 1, 7, 4, 0, 0, 0, 0);
        EXPECT_EQ(CellPixels(1, 1), ExpectedPixels(Upper, 7, 4)) << ModeName(mode);
        EXPECT_EQ(CellPixels(1, 2), ExpectedPixels(Lower, 7, 4)) << ModeName(mode);
    }
}

TEST(PutCell, SeparatedMosaicShowsFiveBlocksWithGaps) {
    constexpr std::uint8_t Separated[] = {0xEE, 0xEE, 0x00, 0xEE, 0x00, 0xE0, 0xE0, 0x00};
    for (const DisplayMode& mode : GraphicsModes) {
        StartMode(mode);
        PutCell(7, 9, 0x3F, 1, 0, 2, 4, 1, 1, 0, 0);
        EXPECT_EQ(CellPixels(7, 9), ExpectedPixels(Separated, 2, 4)) << ModeName(mode);
    }
}

TEST(PutCell, MosaicCodesOfTheSecondAndThirdBlocksLookAlike) {
    for (const DisplayMode& mode : AllModes) {
        StartMode(mode);
        PutCell(4, 4, 0x45, 1, 0, 6, 1, 1, 0, 0, 0);
        PutCell(5, 4, 0x65, 1, 0, 6, 1, 1, 0, 0, 0);
        EXPECT_EQ(CellPixels(4, 4), CellPixels(5, 4)) << ModeName(mode);
    }
}

TEST(PutCell, Cga80IgnoresTheColours) {
    StartMode({CGA, 80});
    PutCell(10, 10, 0x6B, 3, 0, 1, 4, 0, 0, 0, 0);
    const auto redOnBlue = WholeScreen();
    StartMode({CGA, 80});
    PutCell(10, 10, 0x6B, 3, 0, 7, 0, 0, 0, 0, 0);
    EXPECT_EQ(WholeScreen(), redOnBlue);
}

// Repetitions and PutString advance by one cell, or by two for double width and size.
TEST(PutCell, RepetitionsAndStringsAdvanceByTheCharacterWidth) {
    struct Case {
        std::uint8_t size;
        int advance;
    };
    constexpr Case Cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}};
    for (const DisplayMode& mode : AllModes) {
        for (const Case& c : Cases) {
            StartMode(mode);
            PutString(1, 6, c.size, 7, 4, 0, 0, 0, 0, "ABC");
            const auto string = WholeScreen();
            StartMode(mode);
            for (int i = 0; i < 3; ++i)
                PutCell(1 + i * c.advance, 6, static_cast<std::uint8_t>('A' + i), 1, c.size, 7, 4,
                        0, 0, 0, 0);
            EXPECT_EQ(WholeScreen(), string) << ModeName(mode) << " size " << +c.size;
            StartMode(mode);
            PutCell(1, 6, 'A', 3, c.size, 7, 4, 0, 0, 0, 0);
            const auto repeated = WholeScreen();
            StartMode(mode);
            for (int i = 0; i < 3; ++i)
                PutCell(1 + i * c.advance, 6, 'A', 1, c.size, 7, 4, 0, 0, 0, 0);
            EXPECT_EQ(WholeScreen(), repeated) << ModeName(mode) << " size " << +c.size;
        }
    }
}

TEST(PutString, EmptyTextDrawsNothing) {
    for (const DisplayMode& mode : AllModes) {
        StartMode(mode);
        const auto before = WholeScreen();
        PutString(3, 3, 0, 7, 4, 0, 0, 0, 0, "");
        EXPECT_EQ(WholeScreen(), before) << ModeName(mode);
    }
}

TEST(InvertCell, InvertsEveryPixelAndTwiceRestores) {
    for (const DisplayMode& mode : AllModes) {
        StartMode(mode);
        PutCell(8, 12, 0x9C, 1, 0, 3, 4, 0, 1, 0, 0);
        const auto before = WholeScreen();
        const auto cell = CellPixels(8, 12);
        InvertCell(8, 12);
        auto inverted = CellPixels(8, 12);
        if (mode.kind == TXT) {
            EXPECT_EQ(inverted[0], cell[0]) << ModeName(mode);
            EXPECT_EQ(inverted[1], cell[1] ^ 0x7F) << ModeName(mode);
        } else {
            for (std::size_t i = 0; i < cell.size(); ++i)
                ASSERT_EQ(inverted[i], test::MaxPixelValue() - cell[i])
                    << ModeName(mode) << " " << i;
        }
        InvertCell(8, 12);
        EXPECT_EQ(WholeScreen(), before) << ModeName(mode);
    }
}

TEST(SaveCell, RestoreCellPutsTheSavedCellBack) {
    for (const DisplayMode& mode : AllModes) {
        StartMode(mode);
        PutCell(9, 14, 0x87, 1, 0, 1, 6, 0, 0, 0, 1);
        PutCell(10, 14, 0xE5, 1, 0, 5, 3, 0, 0, 0, 0);
        const auto before = WholeScreen();
        CellSaveBuffer buffer{};
        SaveCell(9, 14, buffer);
        PutCell(9, 14, 0xFF, 1, 0, 7, 7, 0, 0, 1, 0);
        PutCell(9, 14, 0x41, 1, 0, 2, 0, 0, 1, 0, 0);
        RestoreCell(9, 14, buffer);
        EXPECT_EQ(WholeScreen(), before) << ModeName(mode);
    }
}

TEST(FillRect, PaintsTheRectangleInTheBackgroundColour) {
    for (const DisplayMode& mode : GraphicsModes) {
        for (std::uint8_t colour = 0; colour < 16; ++colour) {
            StartMode(mode);
            FillRect(1, 1, 40, 25, 5);
            FillRect(2, 3, 5, 6, colour);
            const int value = test::PixelValue(colour & 7);
            for (int row = 2; row <= 7; ++row) {
                for (int column = 1; column <= 6; ++column) {
                    const bool inside = column >= 2 && column <= 5 && row >= 3 && row <= 6;
                    const auto pixels = CellPixels(column, row);
                    const int expected = inside ? value : test::PixelValue(5);
                    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                                            [&](int p) { return p == expected; }))
                        << ModeName(mode) << " colour " << +colour << " cell " << column << ","
                        << row;
                }
            }
        }
    }
}

TEST(FillRect, ClampsTheRectangleToTheScreen) {
    for (const DisplayMode& mode : AllModes) {
        StartMode(mode);
        FillRect(-3, 0, 80, 30, 6);
        const auto clamped = WholeScreen();
        StartMode(mode);
        FillRect(1, 1, mode.columns, 25, 6);
        EXPECT_EQ(WholeScreen(), clamped) << ModeName(mode);
        const auto before = WholeScreen();
        FillRect(mode.columns + 1, 1, mode.columns + 5, 25, 1);
        FillRect(1, 26, 10, 30, 1);
        FillRect(-5, 1, 0, 25, 1);
        EXPECT_EQ(WholeScreen(), before) << ModeName(mode);
    }
}

// Arguments that fall off the screen draw nothing there, and nothing anywhere else.
TEST(PutCell, DrawsNothingOffTheScreen) {
    struct Case {
        int column;
        int row;
        std::uint8_t size;
    };
    for (const DisplayMode& mode : AllModes) {
        const int last = mode.columns;
        const Case Cases[] = {{0, 5, 0}, {-1, 5, 2}, {last + 1, 5, 0}, {last + 1, 5, 3},
                              {1, 0, 0}, {1, 26, 0}, {1, 26, 1},       {1, 26, 3},
                              {0, 5, 2}, {0, 5, 3},  {-300, -300, 3},  {last + 200, 5, 0}};
        for (const Case& c : Cases) {
            StartMode(mode);
            FillRect(1, 1, 80, 25, 4);
            const auto before = WholeScreen();
            DrawA(c.column, c.row, c.size, 7, 2);
            InvertCell(c.column, c.row);
            CellSaveBuffer buffer{};
            RestoreCell(c.column, c.row, buffer);
            EXPECT_EQ(WholeScreen(), before)
                << ModeName(mode) << " at " << c.column << "," << c.row << " size " << +c.size;
        }
    }
}

// What one cell of the letter A in white on green shows: in the graphics kinds the
// pattern at `offset` of GlyphBuffer, in the text kind the letter or a blank.
std::vector<int> PartOfA(int offset, bool letterCell) {
    if (VideoState.kind == TXT) return {letterCell ? LetterA : 0x20, TextAttribute(7, 2, 0)};
    return ExpectedPixels(GlyphBuffer.data() + offset, 7, 2);
}

struct ClipCase {
    const char* name;
    int column;  // 0: the screen's last column
    int row;
    std::uint8_t size;
    int shownColumn;  // the one cell drawn, with the pattern at `offset` of GlyphBuffer
    int shownRow;
    int offset;
    bool letterCell;
};

// Only the visible part of a character that reaches off the screen, or from the page's
// last column into the dialog half, is drawn: each case shows exactly one cell.
TEST(PutCell, ClipsLargeCharactersToTheScreenAndThePage) {
    const ClipCase Cases[] = {
        {"double height on row 1", 5, 1, 1, 5, 1, 8, true},
        {"double size on row 1, last column", 0, 1, 3, 0, 1, 8, true},
        {"double width in the last column", 0, 9, 2, 0, 9, 0, true},
    };
    for (const DisplayMode& mode : AllModes) {
        for (const ClipCase& c : Cases) {
            const int column = c.column == 0 ? mode.columns : c.column;
            const int shown = c.shownColumn == 0 ? mode.columns : c.shownColumn;
            StartMode(mode);
            FillRect(1, 1, 80, 25, 4);
            const auto before = WholeScreen();
            CellSaveBuffer saved{};
            SaveCell(shown, c.shownRow, saved);
            DrawA(column, c.row, c.size, 7, 2);
            EXPECT_EQ(CellPixels(shown, c.shownRow), PartOfA(c.offset, c.letterCell))
                << ModeName(mode) << ": " << c.name;
            RestoreCell(shown, c.shownRow, saved);
            EXPECT_EQ(WholeScreen(), before) << ModeName(mode) << ": " << c.name;
        }
    }
}

// A large character in column 40 of an 80-column screen keeps out of the dialog half:
// its left cells are drawn, column 41 is untouched.
TEST(PutCell, KeepsColumnFortyOutOfTheDialogHalf) {
    for (const DisplayMode& mode : AllModes) {
        if (mode.columns != 80) continue;
        for (const std::uint8_t size : {2, 3}) {
            StartMode(mode);
            FillRect(1, 1, 80, 25, 4);
            const auto before = WholeScreen();
            CellSaveBuffer lower{};
            CellSaveBuffer upper{};
            SaveCell(40, 9, lower);
            SaveCell(40, 8, upper);
            DrawA(40, 9, size, 7, 2);
            EXPECT_EQ(CellPixels(40, 9), PartOfA(size == 3 ? 8 : 0, true))
                << ModeName(mode) << " size " << +size;
            if (size == 3) {
                EXPECT_EQ(CellPixels(40, 8), PartOfA(0, false)) << ModeName(mode);
            }
            RestoreCell(40, 9, lower);
            RestoreCell(40, 8, upper);
            EXPECT_EQ(WholeScreen(), before) << ModeName(mode) << " size " << +size;
        }
    }
}

}  // namespace
}  // namespace orbelune
