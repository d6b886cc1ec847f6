#pragma once
// The window's bell: a short tone on the default audio device, opened at the first bell.
// Without an audio device the bell is silent.

namespace orbelune::host {

void WindowBeep();
void CloseWindowBeep();

}  // namespace orbelune::host
