#include "host/Hosts.h"

#include "host/Headless.h"

namespace orbelune::host {

// The window and the terminal join here as they land; until then every run is headless.
void StartHost(const std::string&) { StartHeadless(); }

}  // namespace orbelune::host
