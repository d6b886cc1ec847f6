#pragma once
// The three hosts the editor runs in: a window, a terminal, or the headless runner.
#include <string>

namespace orbelune::host {

// Starts the named host ("window", "terminal" or "headless") and lends it to the PC.
void StartHost(const std::string& name);

}  // namespace orbelune::host
