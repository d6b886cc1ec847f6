// Start-up and editing costs of the whole program, run headless: the time from start to the
// first title page on screen, the time the editor takes per typed key, and peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Results.h"

namespace {

using namespace orbelune::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double seconds;
    long peakKilobytes;
};

// Runs the editor headless in `dir` with the key script and measures it.
Run RunEditor(const fs::path& dir, const std::string& keys) {
    std::ofstream(dir / "keys") << keys;
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(125);
        ::setenv("ORBELUNE_HOST", "headless", 1);
        ::setenv("ORBELUNE_KEYS", "keys", 1);
        ::setenv("ORBELUNE_COM1", "none", 1);
        ::setenv("ORBELUNE_COM2", "none", 1);
        ::execl(ORBELUNE_BINARY, "orbelune", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return Run{seconds, usage.ru_maxrss};
}

}  // namespace

int main() {
    const fs::path dir =
        fs::temp_directory_path() / ("orbelune-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "ORBELUNE.CFG") << "EGA\r\n40\r\n1\r\n";

    // An empty script ends the run at the first key wait, once title page 1 is drawn.
    constexpr int Starts = 20;
    double best = 1e9;
    for (int i = 0; i < Starts; ++i) best = std::min(best, RunEditor(dir, "").seconds);
    Result("start to first title page (EGA 40, headless)", best * 1000.0, "ms");

    // Typing: the same run with many keys, less the run without them.
    constexpr int Keys = 20000;
    std::string typing = "<Enter><Enter>";
    for (int i = 0; i < Keys; ++i) typing += static_cast<char>('a' + i % 26);
    const Run base = RunEditor(dir, "<Enter><Enter>");
    const Run typed = RunEditor(dir, typing);
    Result("key to page and screen, per typed key (EGA 40)",
           (typed.seconds - base.seconds) * 1e6 / Keys, "us");
    Result("peak memory of an editing session", static_cast<double>(typed.peakKilobytes) / 1024.0,
           "MiB");

    fs::remove_all(dir);
    return 0;
}
