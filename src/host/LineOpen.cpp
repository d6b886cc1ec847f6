#include <string_view>

#include "host/Lines.h"

namespace orbelune::host {

namespace {
constexpr std::string_view NoLine = "none";
constexpr std::string_view TcpPrefix = "tcp:";
constexpr std::string_view FilePrefix = "file:";

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

std::unique_ptr<pc::SerialLine> OpenLine(const std::string& spec) {
    if (spec.empty() || spec == NoLine) return nullptr;
    if (StartsWith(spec, TcpPrefix)) return OpenTcpLine(spec.substr(TcpPrefix.size()));
    if (StartsWith(spec, FilePrefix)) return OpenFileLine(spec.substr(FilePrefix.size()));
    return OpenTtyLine(spec);
}

}  // namespace orbelune::host
