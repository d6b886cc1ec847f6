#pragma once
// The program's main sequence: configuration, title pages, editor, shutdown.

namespace orbelune {

// Runs the whole program and ends the process through the exit chain.
[[noreturn]] void RunOrbelune();

}  // namespace orbelune
