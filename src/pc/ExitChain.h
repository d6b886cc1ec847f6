#pragma once
// The chain of exit handlers that runs however the process ends: a normal end, exit(),
// an uncaught exception, a terminating signal or a fault. As on DOS, installing a handler
// returns the one it replaces; a handler that wants the chain to go on puts that one back
// before it returns. The chain runs once.
#include <cstdint>

namespace orbelune::pc {

using ExitHandler = void (*)();

ExitHandler SetExitHandler(ExitHandler handler);
ExitHandler CurrentExitHandler();

// Runs the chain if it has not run yet.
void RunExitChain();
bool ExitChainHasRun();

// Runs the chain and ends the process with this exit code.
[[noreturn]] void Halt(int code);

// Hooks the chain into exit(), std::terminate and the terminating and fault signals
// (SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE). Called once by main().
void InstallExitHooks();

// Forgets the handlers and that the chain ran (tests).
void ResetExitChain();

}  // namespace orbelune::pc
