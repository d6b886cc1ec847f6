#pragma once
// What a DOS screen keeps once the program has ended: the text rows above the cursor,
// where the next prompt would appear. The interactive hosts write them to the real terminal
// after closing their own screen, so that the goodbye line or the missing-configuration
// message stays in view.
#include <string>

namespace orbelune::host {

// The text rows above the cursor as UTF-8 lines, trailing blanks and blank last rows left
// out; empty in the graphics modes.
std::string TextAboveCursor();

}  // namespace orbelune::host
