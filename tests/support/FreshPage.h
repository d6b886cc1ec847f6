#pragma once
// The page as the session set-up leaves it, for the tests that decode onto it.
#include "page/PageModel.h"
#include "videotex/PageSetup.h"

namespace orbelune::test {

// An empty page under a blank status row, no return position saved and no underline
// stopped.
inline void FreshPage() {
    ResetPage();
    for (int c = 0; c < PageColumns; ++c)
        PageGrid[c][0] = PageCell{0x20, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    ReturnState = ReturnStateRecord{1, 1, 7, 0, 0, 0, 0, 0, {'0', '0'}};
    UnderlineStopped = 0;
}

}  // namespace orbelune::test
