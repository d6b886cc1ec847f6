#pragma once
// The host's serial lines behind the emulated COM1 and COM2 (ORBELUNE_COM1, ORBELUNE_COM2).

namespace orbelune::host {

// Opens the line of each port as its variable names it and lends it to the emulated UART.
void AttachSerialLines();

}  // namespace orbelune::host
