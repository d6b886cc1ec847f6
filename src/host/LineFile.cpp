#include <fcntl.h>

#include "host/Lines.h"

namespace orbelune::host {

namespace {
constexpr std::chrono::milliseconds CloseFlushLimit{2000};
constexpr mode_t CaptureMode = 0644;

class FileLine : public FdLine {
  public:
    explicit FileLine(int fd) : FdLine(fd, false) {}
    ~FileLine() override { FlushWithin(CloseFlushLimit); }
};
}  // namespace

std::unique_ptr<pc::SerialLine> OpenFileLine(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, CaptureMode);
    if (fd < 0) return nullptr;
    return std::make_unique<FileLine>(fd);
}

}  // namespace orbelune::host
