#include "host/SerialLines.h"

#include <array>
#include <cstdlib>
#include <string>

#include "host/Lines.h"
#include "pc/ExitChain.h"
#include "pc/Uart8250.h"

namespace orbelune::host {

namespace {
struct PortVariable {
    const char* name;
    const char* defaultDevice;
};

constexpr std::array<PortVariable, pc::SerialPortCount> Variables = {{
    {"ORBELUNE_COM1", "/dev/ttyS0"},
    {"ORBELUNE_COM2", "/dev/ttyS1"},
}};

constexpr const char* PacingVariable = "ORBELUNE_LINE_PACING";

pc::ExitHandler g_previousExit = nullptr;

void CloseLines() {
    pc::DetachLines();
    pc::SetExitHandler(g_previousExit);
}

std::string LineSpec(const PortVariable& variable) {
    const char* value = std::getenv(variable.name);
    return (value && *value) ? value : variable.defaultDevice;
}

bool PacingOff() {
    const char* value = std::getenv(PacingVariable);
    return value && std::string(value) == "off";
}
}  // namespace

void AttachSerialLines() {
    pc::ResetSerialHardware();
    pc::SetLinePacing(!PacingOff());
    for (int port = 1; port <= pc::SerialPortCount; ++port)
        pc::AttachLine(port, OpenLine(LineSpec(Variables[port - 1])));
    g_previousExit = pc::SetExitHandler(CloseLines);
}

}  // namespace orbelune::host
