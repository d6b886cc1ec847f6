// A whole drawing session in the terminal host, inside a detached tmux on its own socket:
// a small mosaic picture, its copy with the block tool, a window chosen with F8, painted
// and filled with F6, all read back from the terminal with capture-pane.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/Harness.h"

namespace orbelune::test {
namespace {

struct ToolOutput {
    int status = -1;
    std::string text;
};

// Runs a program with its arguments (no shell) and collects what it writes on stdout.
ToolOutput RunProgram(const std::vector<std::string>& argv) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ToolOutput output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// One tmux server of our own, killed when the test ends however it ends.
class TmuxSession {
  public:
    explicit TmuxSession(const TempDir& dir)
        : socket_("orbelune-drawing-" + std::to_string(::getpid())) {
        const std::string command = std::string("env ORBELUNE_HOST=terminal ORBELUNE_COM1=none ") +
                                    "ORBELUNE_COM2=none TERM=screen " + ORBELUNE_BINARY;
        started_ =
            Tmux({"new-session", "-d", "-x", "80", "-y", "25", "-c", dir.path().string(), command})
                .status == 0;
    }
    ~TmuxSession() { Tmux({"kill-server"}); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }

    void Keys(const std::vector<std::string>& names) {
        std::vector<std::string> args{"send-keys", "-t", "0"};
        args.insert(args.end(), names.begin(), names.end());
        Tmux(args);
    }
    void Text(const std::string& text) { Tmux({"send-keys", "-t", "0", "-l", text}); }
    std::string Screen(bool withColours = false) {
        std::vector<std::string> args{"capture-pane", "-p", "-t", "0"};
        if (withColours) args.push_back("-e");
        return Tmux(args).text;
    }

    // Polls the terminal until the screen satisfies `ready`, for at most ten seconds.
    bool WaitFor(const std::function<bool(const std::string&)>& ready) {
        for (int poll = 0; poll < 200; ++poll) {
            if (ready(Screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool WaitForText(const std::string& text) {
        return WaitFor([&text](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    bool WaitForNo(const std::string& text) {
        return WaitFor([&text](const std::string& s) { return s.find(text) == std::string::npos; });
    }

  private:
    ToolOutput Tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        return RunProgram(args);
    }

    std::string socket_;
    bool started_ = false;
};

std::vector<std::string> Times(int count, const std::string& key) {
    return std::vector<std::string>(static_cast<std::size_t>(count), key);
}

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The screen's rows, 0-based, each as UTF-8 text.
std::vector<std::string> Lines(const std::string& screen) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = screen.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(screen.substr(begin, end - begin));
    return lines;
}

std::string Line(const std::string& screen, std::size_t row) {
    const std::vector<std::string> lines = Lines(screen);
    return row < lines.size() ? lines[row] : std::string();
}

const std::string FullBlocks = "\u2588\u2588\u2588";  // three mosaics with all six sextants
const std::string LeftHalves = "\u258C\u258C\u258C";  // three with the left-hand sextants
const std::string WindowTopLeft = "\u2554";

TEST(DrawingTmux, MosaicCopyWindowPaintAndFillShowInTheTerminal) {
    if (RunProgram({"tmux", "-V"}).status != 0) GTEST_SKIP() << "tmux n'est pas install\u00e9";
    TempDir dir;
    // 80 columns: the page on the left half, the menus beside it.
    dir.Write("ORBELUNE.CFG", "TXT\r\n80\r\n1\r\n");
    TmuxSession tmux(dir);
    ASSERT_TRUE(tmux.started());
    if (!tmux.WaitForText("Veuillez taper"))
        GTEST_SKIP() << "pas d'h\u00f4te terminal ; l'\u00e9cran montre :\n" << tmux.Screen();
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("Informations")) << tmux.Screen();
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForNo("Veuillez taper")) << tmux.Screen();

    // A picture of two rows of three mosaics from page cell (2, 2): full blocks, then the
    // three left-hand sextants.
    tmux.Keys({"Right", "Down", "F2", "F7", "+", "+", "+", "Down", "Left", "Left", "Left", "F8",
               "F1", "F3", "F5", "+", "+", "+"});
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
        return Line(s, 2) == " " + FullBlocks && Line(s, 3) == " " + LeftHalves;
    })) << tmux.Screen();
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitForNo(WindowTopLeft)) << tmux.Screen();

    // The picture, corners (2, 2) and (4, 3), copied to (10, 2); the cursor is at (5, 3).
    tmux.Keys({"F7"});
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin haut gauche svp")) << tmux.Screen();
    tmux.Keys({"Left", "Left", "Left", "Up", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin bas droit svp")) << tmux.Screen();
    tmux.Keys({"Right", "Right", "Down", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin de reception svp")) << tmux.Screen();
    tmux.Keys(Then(Times(6, "Right"), {"Up", "Enter"}));
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
        return Line(s, 2) == " " + FullBlocks + "     " + FullBlocks &&
               Line(s, 3) == " " + LeftHalves + "     " + LeftHalves;
    })) << tmux.Screen();

    // The window: columns 20 to 30, rows 5 to 10.
    tmux.Keys({"F8"});
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin haut gauche svp")) << tmux.Screen();
    tmux.Keys(Then(Times(15, "Right"), {"Down", "Down", "Enter"}));
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin bas droit svp")) << tmux.Screen();
    tmux.Keys(Then(Times(10, "Right"), Then(Times(5, "Down"), {"Enter"})));
    ASSERT_TRUE(tmux.WaitForText(WindowTopLeft)) << tmux.Screen();

    // Blue background, painted; then filled with '#'.
    tmux.Keys({"F4"});
    ASSERT_TRUE(tmux.WaitForText("Bleu")) << tmux.Screen();
    tmux.Keys({"E"});
    ASSERT_TRUE(tmux.WaitForNo("Bleu")) << tmux.Screen();
    tmux.Keys({"F6"});
    ASSERT_TRUE(tmux.WaitForText("Peindre le fond")) << tmux.Screen();
    tmux.Keys({"A"});
    ASSERT_TRUE(tmux.WaitForNo("Peindre le fond")) << tmux.Screen();
    tmux.Keys({"F6"});
    ASSERT_TRUE(tmux.WaitForText("Remplir de caract.")) << tmux.Screen();
    tmux.Keys({"D"});
    ASSERT_TRUE(tmux.WaitForText("Tapez ce caract\u00e8re")) << tmux.Screen();
    tmux.Text("#");
    const std::string filledRow = "                  \u2551###########\u2551";
    ASSERT_TRUE(tmux.WaitFor([&filledRow](const std::string& s) {
        for (std::size_t row = 5; row <= 10; ++row)
            if (Line(s, row).rfind(filledRow, 0) != 0) return false;
        return true;
    })) << tmux.Screen();

    const std::string screen = tmux.Screen();
    EXPECT_EQ(Line(screen, 4), "                  \u2554" + std::string() +
                                   "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
                                   "\u2550\u2557")
        << screen;
    EXPECT_EQ(Line(screen, 11).find("\u255A"), 18u) << screen;
    EXPECT_EQ(Line(screen, 2), " " + FullBlocks + "     " + FullBlocks) << screen;
    EXPECT_TRUE(Line(screen, 12).empty()) << screen;
    // The window's cells show a blue background, the page around them does not.
    const std::string colours = tmux.Screen(true);
    const std::string insideRow = Line(colours, 7);
    const std::string outsideRow = Line(colours, 15);
    const auto blue = [](const std::string& row) {
        return row.find("[44m") != std::string::npos || row.find(";44m") != std::string::npos ||
               row.find("48;5;4m") != std::string::npos;
    };
    EXPECT_TRUE(blue(insideRow)) << insideRow;
    EXPECT_FALSE(blue(outsideRow)) << outsideRow;
}

}  // namespace
}  // namespace orbelune::test
