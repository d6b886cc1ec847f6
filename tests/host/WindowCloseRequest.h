#pragma once
// Asks an X window to close as a window manager's close button does.
#include <string>

namespace orbelune::test {

// Sends WM_DELETE_WINDOW to the window on the display; false when Xlib cannot be reached.
bool SendCloseRequest(const std::string& display, unsigned long window);

}  // namespace orbelune::test
