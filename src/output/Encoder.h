#pragma once
// The way from the page back to Videotex: one page code to its Videotex bytes, the whole
// page to a stream for the page file or the Minitel, and the hand-over of bytes to the
// serial line.
#include <cstdint>
#include <string>
#include <string_view>

namespace orbelune {

// The Videotex bytes (one to three) that make a Minitel show the character of a page code.
std::string CharToVideotex(std::uint8_t code);

// Writes rows 1 to 24 of the page as Videotex: to the open page file through the text-file
// handle when toFile is true, else to the Minitel on the configured port.
void EncodePage(bool toFile);

// Hands the bytes, first to last, to the port's transmit ring, waiting for room when the
// ring is full, and shows on the top row how much has gone. Esc while it waits stops the
// send. When the port is not open, shows the device write fault instead. True when every
// byte was handed over.
bool SendString(std::uint8_t port, std::string_view bytes);

}  // namespace orbelune
