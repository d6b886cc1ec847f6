#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Harness.h"

// The editor in a real terminal: the terminal host inside a tmux pane of its own, driven
// with tmux's keys and read back with its screen capture.
namespace orbelune {
namespace {

std::string RunCommand(const std::string& command) {
    std::string output;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

bool HaveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// One tmux server on a socket of its own, ended with the test.
class TmuxSession {
  public:
    TmuxSession() {
        std::random_device random;
        socket_ = "orbelune-editor-" + std::to_string(::getpid()) + "-" + std::to_string(random());
    }
    ~TmuxSession() { Tmux("kill-server"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    std::string Tmux(const std::string& arguments) const {
        return RunCommand("tmux -L " + socket_ + " " + arguments);
    }
    void Keys(const std::string& keys) const { Tmux("send-keys -t ed " + keys); }
    void Text(const std::string& text) const { Tmux("send-keys -t ed -l '" + text + "'"); }
    std::string Screen() const { return Tmux("capture-pane -p -t ed"); }
    std::string ColouredScreen() const { return Tmux("capture-pane -p -e -t ed"); }

    // Waits, a bounded time, until the screen satisfies `ready`; the screen then.
    std::string WaitFor(const std::function<bool(const std::string&)>& ready) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string screen = Screen();
        while (!ready(screen) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            screen = Screen();
        }
        return screen;
    }
    std::string WaitForText(const std::string& text) const {
        return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    std::string WaitForLine(int line, const std::string& text) const {
        return WaitFor([&](const std::string& s) { return Line(s, line).rfind(text, 0) == 0; });
    }

    static std::string Line(const std::string& screen, int line) {
        std::istringstream in(screen);
        std::string text;
        for (int i = 1; std::getline(in, text); ++i)
            if (i == line) return text;
        return {};
    }

  private:
    std::string socket_;
};

bool Contains(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
}

TEST(EditorTmux, TypesEditsAndOpensThePanelsInATerminal) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    test::TempDir dir;
    dir.Write("ORBELUNE.CFG", "TXT\r\n40\r\n1\r\n");
    TmuxSession tmux;
    const std::string command = "cd " + dir.path().string() +
                                " && env ORBELUNE_HOST=terminal ORBELUNE_COM1=none "
                                "ORBELUNE_COM2=none " ORBELUNE_BINARY "; echo $? > .status";
    tmux.Tmux("new-session -d -x 90 -y 30 -s ed \"" + command + "\"");

    // The two title pages.
    const std::string prompt = "Veuillez taper [RETURN] svp";
    ASSERT_TRUE(Contains(tmux.WaitForText(prompt), prompt)) << tmux.Screen();
    tmux.Keys("Enter Enter");
    ASSERT_FALSE(
        Contains(tmux.WaitFor([&](const std::string& s) { return !Contains(s, prompt); }), prompt));

    // A double-height title, then a line of French text in green. Down steps two rows in
    // double height: the title's lower half is on page row 3, screen line 4.
    tmux.Keys("F5 b Down");
    tmux.Text("Titre");
    tmux.Keys("F5 a F3 c Enter");
    tmux.Text("Voilà une ligne en français");
    std::string screen = tmux.WaitForLine(5, "Voilà une ligne en français");
    EXPECT_EQ(TmuxSession::Line(screen, 4).rfind("Titre", 0), 0u) << screen;
    EXPECT_EQ(TmuxSession::Line(screen, 3).find_first_not_of(' '), std::string::npos) << screen;
    const std::string green = "\x1b[92m";
    EXPECT_TRUE(Contains(TmuxSession::Line(tmux.ColouredScreen(), 5), green));

    // A cell inserted at the start of the line, the 'u' of "une" deleted, then a row
    // inserted above everything.
    tmux.Keys("Home Down Down Down IC Right Right Right Right Right Right Right DC");
    screen = tmux.WaitForLine(5, " Voilà ne ligne en français");
    EXPECT_EQ(TmuxSession::Line(screen, 5).rfind(" Voilà ne ligne en français", 0), 0u) << screen;
    tmux.Keys("Home C-NPage");
    screen = tmux.WaitForLine(6, " Voilà ne ligne en français");
    EXPECT_EQ(TmuxSession::Line(screen, 5).rfind("Titre", 0), 0u) << screen;

    // The screen-mode menu, left with Esc: the page comes back.
    tmux.Keys("F1");
    screen = tmux.WaitForText("[H] EGA     80 col");
    EXPECT_TRUE(Contains(screen, "║[A] Texte   40 col║")) << screen;
    tmux.Keys("Escape");
    screen = tmux.WaitFor([](const std::string& s) { return !Contains(s, "Texte   40 col"); });
    EXPECT_EQ(TmuxSession::Line(screen, 6).rfind(" Voilà ne ligne en français", 0), 0u) << screen;

    // The information panel; the letter that closes it is not typed.
    tmux.Keys("F9");
    screen = tmux.WaitForText("Informations");
    EXPECT_TRUE(Contains(screen, " Ecran         TXT  ")) << screen;
    EXPECT_TRUE(Contains(screen, " Vitesse      1200  ")) << screen;
    tmux.Keys("q");
    screen = tmux.WaitFor([](const std::string& s) { return !Contains(s, "Informations"); });
    EXPECT_EQ(TmuxSession::Line(screen, 2).find_first_not_of(' '), std::string::npos) << screen;

    // The help panel; the letter that closes it is typed.
    tmux.Keys("F10");
    screen = tmux.WaitForText("Touches CTRL");
    EXPECT_TRUE(Contains(screen, "F9 Informations  F0 cette aide !")) << screen;
    tmux.Keys("z");
    screen = tmux.WaitForLine(2, "z");
    EXPECT_FALSE(Contains(screen, "Touches CTRL")) << screen;
    EXPECT_EQ(TmuxSession::Line(screen, 2).rfind("z", 0), 0u) << screen;

    // "Retour au DOS" from the file menu ends the program normally.
    tmux.Keys("Escape");
    tmux.WaitForText("Retour au DOS");
    tmux.Keys("e");
    std::string status;
    for (int i = 0; i < 400 && status.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = dir.Read(".status");
    }
    EXPECT_EQ(status, "0\n");
}

}  // namespace
}  // namespace orbelune
