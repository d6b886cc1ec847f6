#include "videotex/PageSetup.h"

// Placeholder; the screen-mode menu proper replaces it.
namespace orbelune {

void ScreenModeMenu() {}

}  // namespace orbelune
