#pragma once
// Draws the PC's screen on the curses screen: the text modes character by character, the
// graphics modes as one terminal character per page cell. Redraws only what changed and
// says so when the terminal is too small for the mode.

namespace orbelune::host {

// Sets up the colour pairs for the terminal's colours (16, 8 with bold, or none).
void PrepareScreenColours();
// Brings the terminal up to date; false when nothing changed.
bool ShowScreen();
// The terminal changed size: the next ShowScreen draws everything again.
void ScreenResized();

}  // namespace orbelune::host
