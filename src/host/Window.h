#pragma once
// The window host: the PC's screen in a resizable SDL window kept at 4:3, the keyboard
// through SDL's key and text events, the bell through SDL audio where there is a device.
#include <string>

namespace orbelune::host {

// Opens the window and lends its hooks to the PC. False, with SDL's reason in `why`, when no
// display can be opened; nothing is left installed then.
bool StartWindow(std::string& why);

}  // namespace orbelune::host
