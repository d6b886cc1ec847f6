#pragma once
// The host's serial lines behind the emulated COM1 and COM2 (ORBELUNE_COM1, ORBELUNE_COM2).

namespace orbelune::host {

// Powers on the serial hardware, opens the line of each port as its variable names it
// (unset: /dev/ttyS0 for COM1, /dev/ttyS1 for COM2, when they can be had) and lends it to
// the emulated UART; a port without a line is absent. ORBELUNE_LINE_PACING=off gives the
// lines no character time. The lines close, their devices' settings put back, when the
// exit chain runs.
void AttachSerialLines();

}  // namespace orbelune::host
