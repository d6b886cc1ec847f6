#include "host/SerialLines.h"

// Placeholder; the lines proper replace it.
namespace orbelune::host {

void AttachSerialLines() {}

}  // namespace orbelune::host
