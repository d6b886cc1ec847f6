#pragma once
// A virtual X server for the window host's whole runs, and its windows found with xdotool.
#include <map>
#include <memory>
#include <string>

#include "support/Processes.h"

namespace orbelune::test {

class VirtualDisplay {
  public:
    static constexpr int Width = 1024;
    static constexpr int Height = 768;

    VirtualDisplay();  // starts the server
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb on a display number nobody uses; false when none could be started.
    bool Start();
    void Stop();

    bool ok() const { return server_ != nullptr; }
    const std::string& name() const { return name_; }  // ":N", for DISPLAY

    // A command on this display; its exit status and output.
    CommandResult Run(const std::vector<std::string>& argv) const;

    // The id of the first window titled exactly `title`, as xdotool writes it; empty when
    // there is none.
    std::string FindWindow(const std::string& title = "Orbelune") const;

  private:
    std::unique_ptr<Background> server_;
    std::string name_;
    std::filesystem::path numberFile_;
};

}  // namespace orbelune::test
