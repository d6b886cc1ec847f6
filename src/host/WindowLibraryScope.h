#pragma once
// SDL, D-Bus and the OpenGL drivers keep allocations of their own for the whole run, and
// some of them unload before the process ends. Under the leak checker of a sanitizer build
// those count as leaks of ours; the calls that make them run inside this scope, where the
// checker ignores what is allocated. In an ordinary build it does nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orbelune::host {

class LibraryAllocationScope {
  public:
#if defined(__SANITIZE_ADDRESS__)
    LibraryAllocationScope() {
        __lsan_disable();
    }
    ~LibraryAllocationScope() {
        __lsan_enable();
    }
#else
    // Declared by hand so that a scope that does nothing is still no unused variable.
    LibraryAllocationScope() {}
    ~LibraryAllocationScope() {}
#endif
    LibraryAllocationScope(const LibraryAllocationScope&) = delete;
    LibraryAllocationScope& operator=(const LibraryAllocationScope&) = delete;
};

}  // namespace orbelune::host
