#pragma once
// Page reset, the session set-up, applying the display mode, and the screen-mode menu.

namespace orbelune {

void ResetPage();
void SessionSetup();
void ApplyDisplayMode();
void ScreenModeMenu();

}  // namespace orbelune
