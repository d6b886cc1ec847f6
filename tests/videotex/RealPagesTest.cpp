// Real Minitel pages: every one loads within the ranges, and a few show what a person sees.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace orbelune::test
