#include "output/Messages.h"

// Placeholder; the message table proper replaces it.
namespace orbelune {

void StatusMessage(std::uint8_t) {}
std::string MessageText(std::uint8_t) { return {}; }

}  // namespace orbelune
