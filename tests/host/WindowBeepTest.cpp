// The window's bell with and without a sound device: it sounds or stays silent, and never
// stops the program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/WindowBeep.h"

namespace orbelune::host {
namespace {

class WindowBell : public ::testing::TestWithParam<const char*> {
  protected:
    void TearDown() override {
        CloseWindowBeep();
        ::unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_P(WindowBell, RingsRepeatedlyAndCloses) {
    ::setenv("SDL_AUDIODRIVER", GetParam(), 1);
    for (int i = 0; i < 3; ++i) WindowBeep();
    CloseWindowBeep();
    // A second session opens the device again.
    WindowBeep();
    SUCCEED();
}

// "dummy" plays into nothing; "absent" names no driver at all, as on a machine without sound.
INSTANTIATE_TEST_SUITE_P(Devices, WindowBell, ::testing::Values("dummy", "absent"));

}  // namespace
}  // namespace orbelune::host
