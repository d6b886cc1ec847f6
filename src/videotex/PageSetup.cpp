#include "videotex/PageSetup.h"

#include "display/Driver.h"
#include "page/PageModel.h"
#include "startup/Config.h"

// Placeholder; the set-up proper replaces it.
namespace orbelune {

void ResetPage() {
    ResetDrawStateFields();
    for (int c = 0; c < PageColumns; ++c)
        for (int r = 1; r < PageRows; ++r) PageGrid[c][r] = ResetCell();
    ClearPendingZone();
}
void SessionSetup() {
    ApplyDisplayMode();
    ResetPage();
}
void ApplyDisplayMode() {
    SetDisplayMode(static_cast<std::uint8_t>(Config.displayKind), Config.columns);
}

}  // namespace orbelune
