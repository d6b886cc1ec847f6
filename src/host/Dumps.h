#pragma once
// The end-of-run dumps of the headless runner: the screen (text or PNG) and the raw page grid.
#include <string>

namespace orbelune::host {

// 25 lines of characters, an empty line, 25 lines of attributes; in a graphics mode one line
// naming the mode.
std::string ScreenText();
bool WriteScreenDump(const std::string& path);
bool WritePageGridDump(const std::string& path);

}  // namespace orbelune::host
