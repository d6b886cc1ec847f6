#include "host/Hosts.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/Headless.h"
#include "host/Terminal.h"
#include "host/Window.h"

namespace orbelune::host {

namespace {
// Exit status when the terminal host is asked for without a terminal.
constexpr int NoTerminalStatus = 2;

bool HaveTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// The terminal when there is one, else the headless runner.
void StartTerminalOrHeadless() {
    std::string why;
    if (HaveTerminal() && StartTerminal(why)) return;
    if (!HaveTerminal()) why = "l'entr\u00e9e et la sortie ne sont pas un terminal";
    std::fprintf(stderr,
                 "orbelune : pas de terminal utilisable (%s), ex\u00e9cution sans affichage\n",
                 why.c_str());
    StartHeadless();
}

void StartWindowHost() {
    std::string why;
    if (StartWindow(why)) return;
    std::fprintf(stderr,
                 "orbelune : impossible d'ouvrir une fen\u00eatre (%s), passage au terminal\n",
                 why.c_str());
    StartTerminalOrHeadless();
}

void StartTerminalHost() {
    if (!HaveTerminal()) {
        std::fprintf(stderr,
                     "orbelune : ORBELUNE_HOST=terminal demande un terminal sur l'entr\u00e9e et "
                     "la sortie standard\n");
        std::exit(NoTerminalStatus);
    }
    std::string why;
    if (StartTerminal(why)) return;
    std::fprintf(stderr, "orbelune : impossible d'ouvrir le terminal (%s)\n", why.c_str());
    std::exit(NoTerminalStatus);
}
}  // namespace

void StartHost(const std::string& name) {
    if (name == "window")
        StartWindowHost();
    else if (name == "terminal")
        StartTerminalHost();
    else
        StartHeadless();
}

}  // namespace orbelune::host
