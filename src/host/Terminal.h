#pragma once
// The terminal host: the PC's screen in a character terminal through ncursesw, the text
// modes as they are and the graphics modes cell by cell as the nearest characters, the
// keyboard in raw mode through terminfo.
#include <string>

namespace orbelune::host {

// Takes over the terminal on standard input and output and lends its hooks to the PC.
// False, with the reason in `why`, when curses cannot drive it; nothing is left installed.
bool StartTerminal(std::string& why);

}  // namespace orbelune::host
