#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditLoopScreen.h"
#include "page/PageModel.h"
#include "support/Harness.h"

// Whole runs of the editor: keys as the user types them, the page grid and the screen as
// they are when the script is used up.
namespace orbelune {
namespace {

constexpr int CodeField = 0;
constexpr const char* TitlePages = "<Enter><Enter>";
constexpr const char* Text40 = "TXT\r\n40\r\n1\r\n";
constexpr const char* Text80 = "TXT\r\n80\r\n1\r\n";

struct CellCode {
    int column, row;
    std::uint8_t code;
};

struct KeysCase {
    const char* name;
    const char* keys;
    int status;
    std::vector<CellCode> cells;
};

TEST(EditLoopRun, KeysTypeTranslateMoveAndLeave) {
    const KeysCase cases[] = {
        {"ctrl+a types the overline", "<Ctrl+A>", 3, {{1, 1, 0xA8}, {2, 1, EmptyCode}}},
        {"slash, backslash and degree", "/\\°", 3, {{1, 1, 0xA9}, {2, 1, 0xAA}, {3, 1, 0x9D}}},
        {"accented letters as typed", "éà", 3, {{1, 1, 0x82}, {2, 1, 0x85}}},
        {"unlisted control keys do nothing",
         "<Tab><Ctrl+F><Ctrl+G><Ctrl+Z><0x1F>x",
         3,
         {{1, 1, 'x'}, {2, 1, EmptyCode}}},
        {"unmapped extended keys do nothing", "<PgUp><PgDn>x", 3, {{1, 1, 'x'}}},
        {"code 255 leaves at once", "ab<255>cd", 0, {{1, 1, 'a'}, {2, 1, 'b'}, {3, 1, EmptyCode}}},
        {"left from column 1 wraps to 40", "<Left>x", 3, {{40, 1, 'x'}}},
        {"up from row 1 wraps to 24", "<Up>x", 3, {{1, 24, 'x'}}},
        {"enter goes to the next row", "ab<Enter>c", 3, {{1, 2, 'c'}}},
        {"backspace blanks the previous cell", "abc<Backspace>", 3, {{3, 1, ' '}, {2, 1, 'b'}}},
        {"backspace from the first cell wraps to the last",
         "<Backspace>",
         3,
         {{40, 24, ' '}, {1, 1, EmptyCode}}},
        {"home returns to the first cell", "<Down><Down>ab<Home>c", 3, {{1, 1, 'c'}, {1, 3, 'a'}}},
        {"end clears to the window's edge",
         "abcd<Home><Right><End>",
         3,
         {{1, 1, 'a'}, {2, 1, EmptyCode}, {4, 1, EmptyCode}}},
        {"ins opens a cell", "abc<Home><Ins>", 3, {{1, 1, EmptyCode}, {2, 1, 'a'}, {4, 1, 'c'}}},
        {"del closes a cell", "abc<Home><Del>", 3, {{1, 1, 'b'}, {2, 1, 'c'}, {3, 1, EmptyCode}}},
        {"row insert pushes the row down",
         "ab<Home><Ctrl+PgDn>",
         3,
         {{1, 1, EmptyCode}, {1, 2, 'a'}, {2, 2, 'b'}}},
        {"row delete pulls the row up",
         "<Down>ab<Up><Ctrl+PgUp>",
         3,
         {{1, 1, 'a'}, {1, 2, EmptyCode}}},
    };
    for (const KeysCase& c : cases) {
        test::TempDir dir;
        dir.Write("ORBELUNE.CFG", Text40);
        const test::RunResult run = test::RunEditor(dir, std::string(TitlePages) + c.keys);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.stderrText;
        ASSERT_EQ(run.grid.size(), sizeof PageGrid) << c.name;
        for (const CellCode& cell : c.cells)
            EXPECT_EQ(test::GridField(run.grid, cell.column, cell.row, CodeField), cell.code)
                << c.name << " at " << cell.column << "," << cell.row;
    }
}

TEST(EditLoopRun, TypedCharactersShowOnTheScreenAtOnce) {
    test::TempDir dir;
    dir.Write("ORBELUNE.CFG", Text40);
    const test::RunResult run = test::RunEditor(dir, std::string(TitlePages) + "Bonjour, ça va ?");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(test::ScreenText(run.screen, 2, 1, 17), "Bonjour, ça va ? ");
}

TEST(EditLoopRun, EightyColumnRepaintsRedrawThePageNotTheDialogHalf) {
    test::TempDir dir;
    dir.Write("ORBELUNE.CFG", Text80);
    const test::RunResult run =
        test::RunEditor(dir, std::string(TitlePages) + "abcd<Home><Right><Del><Del>");
    EXPECT_EQ(run.status, 3);
    // The row is drawn again from the page: the deleted cells are gone from the screen too.
    EXPECT_EQ(test::ScreenText(run.screen, 2, 1, 5), "ad   ");
    EXPECT_EQ(test::GridField(run.grid, 2, 1, CodeField), 'd');
    EXPECT_EQ(test::GridField(run.grid, 3, 1, CodeField), EmptyCode);
}

}  // namespace
}  // namespace orbelune
