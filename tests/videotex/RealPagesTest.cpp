// Real Minitel pages: every one loads within the ranges, and a few show what a person sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "page/PageModel.h"
#include "support/Harness.h"
#include "videotex/DecodeSupport.h"
#include "videotex/Invariants.h"

namespace orbelune::test {
namespace {

// The cells one step can write lie on the cursor's row and the row above it.
std::string RowsAroundViolation(int row) {
    for (int r = row - 1; r <= row; ++r) {
        if (r < 0) continue;
        for (int c = 0; c < PageColumns; ++c) {
            std::string cell = CellViolation(c, r);
            if (!cell.empty()) return cell;
        }
    }
    return {};
}

TEST(RealPages, EveryFileLoadsWithinTheRanges) {
    if (SharedVdtDir().empty()) GTEST_SKIP() << "no folder of real pages beside the project";
    int files = 0;
    for (const char* folder : {"pages", "hard", "other"}) {
        for (const auto& path : SharedPages(folder)) {
            ++files;
            FreshDecoder();
            std::string violation;
            int rowBefore = DrawState.row;
            const int steps = LoadPageFile(path.string(), [&] {
                if (!violation.empty()) return;
                violation = RowsAroundViolation(rowBefore);
                if (violation.empty()) violation = InvariantViolationOfState();
                rowBefore = DrawState.row;
            });
            ASSERT_GT(steps, 0) << path;
            if (violation.empty()) violation = InvariantViolation();
            EXPECT_EQ("", violation) << path.filename();
        }
    }
    EXPECT_GT(files, 0);
}

// A text as a person reads it on the page: its place, its colours and its size.
struct TextExpect {
    int column;
    int row;
    const char* text;  // glyph codes
    int foreground;
    int background;
    int size;
};

struct PageFacts {
    const char* file;  // inside the folder of real pages
    std::vector<TextExpect> texts;
    std::vector<CellExpect> cells;
};

void PrintTo(const PageFacts& facts, std::ostream* os) {
    *os << facts.file;
}

const PageFacts kPageFacts[] = {
    {"pages/archive__cquest__AMS__E.AMISERV.vdt",
     {{6, 11, "A", 7, 0, 0},
      {7, 11, "ssociation des ", 2, 0, 0},
      {22, 11, "MI", 7, 0, 0},
      {3, 15, "Si\x8age social:", 7, 0, 0},
      {18, 17, "94100 Saint-Maur", 7, 0, 0}},
     {}},
    {"pages/jfdelnero+minitel__VDT2BMP__servers_examples__mo5_20ans_pgw__astuces__megadrive.vdt",
     {{5, 6, "Trucs et astuces", 0, 5, 1}, {8, 8, "Sonic The Edgehog", 7, 4, 1}},
     // A double-height title over rows 5 and 6, and a double-size digit.
     {{.column = 5, .row = 5, .code = UpperHalfCode, .background = 5},
      {.column = 4, .row = 6, .code = ' ', .background = 5, .mosaic = 1},
      {.column = 5, .row = 8, .code = '1', .size = 3, .foreground = 7, .background = 2},
      {.column = 6, .row = 8, .code = RightHalfCode},
      {.column = 5, .row = 7, .code = UpperHalfCode},
      {.column = 6, .row = 7, .code = UpperRightCode}}},
    {"pages/archive__Micro-Serveurs__E.MUSCLE.vdt",
     {{18, 7, "VOUS AVEZ", 0, 2, 0}, {16, 10, "SANS UN CODE", 0, 2, 0}},
     {}},
    // The page blanks the status row on its way and comes back to draw its last row.
    {"pages/archive__pack_vdt_leGrenier__truf.vdt",
     {{14, 24, "Votre choix :", 0, 1, 0},
      {1, 0, "                                        ", 7, 0, 0}},
     {}},
};

class PageFactsTest : public ::testing::TestWithParam<PageFacts> {};

TEST_P(PageFactsTest, ShowsWhatAPersonSees) {
    const PageFacts& facts = GetParam();
    if (SharedVdtDir().empty()) GTEST_SKIP() << "no folder of real pages beside the project";
    const std::filesystem::path path = SharedVdtDir() / facts.file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "page missing: " << facts.file;
    FreshDecoder();
    ASSERT_GT(LoadPageFile(path.string()), 0);
    for (const TextExpect& t : facts.texts) {
        const std::string text(t.text);
        for (std::size_t i = 0; i < text.size(); ++i)
            ExpectCell({.column = t.column + static_cast<int>(i),
                        .row = t.row,
                        .code = static_cast<std::uint8_t>(text[i]),
                        .size = t.size,
                        .foreground = t.foreground,
                        .background = t.background,
                        .mosaic = 0},
                       std::string(facts.file) + " text \"" + text + "\"");
    }
    ExpectCells(facts.cells, facts.file);
}

INSTANTIATE_TEST_SUITE_P(RealPages, PageFactsTest, ::testing::ValuesIn(kPageFacts));

}  // namespace
}  // namespace orbelune::test
