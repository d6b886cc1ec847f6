// The window host under a virtual X server: the real program, real key events, a screenshot
// of what it shows, and the two ways it ends (leaving the editor, closing the window).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <tuple>

#include "host/WindowCloseRequest.h"
#include "pc/KeyScript.h"
#include "pc/Render.h"
#include "support/Harness.h"
#include "support/Processes.h"
#include "support/VirtualDisplay.h"

namespace orbelune::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* Goodbye = "vous dit au revoir";

class WindowHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        display_ = std::make_unique<VirtualDisplay>();
        if (!display_->ok()) GTEST_SKIP() << "no virtual X server could be started";
        dir_.Write("ORBELUNE.CFG", "TXT\n40\n1\n");
    }

    void StartEditor() {
        editor_ = display_->StartWindowHost({ORBELUNE_BINARY}, dir_.path());
        std::string what;
        window_ = display_->WaitForWindow(*editor_, dir_.path(), what);
        ASSERT_FALSE(window_.empty()) << what;
        Tool({"xdotool", "mousemove", "--window", window_, "50", "50"});
        ASSERT_TRUE(display_->Focus(window_, what)) << what;
    }

    void Tool(const std::vector<std::string>& argv) {
        const CommandResult result = display_->Run(argv);
        ASSERT_EQ(result.status, 0) << argv[0] << " " << argv[1] << " failed";
    }

    // The window's pixels as 0xRRGGBB, from a screenshot of the whole screen.
    std::vector<std::uint32_t> Screenshot() {
        const fs::path shot = dir_.path() / ".shot.rgb";
        Tool({"import", "-window", "root", "-depth", "8", "rgb:" + shot.string()});
        const std::vector<std::uint8_t> bytes = ReadBytes(shot);
        std::vector<std::uint32_t> pixels;
        for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
            pixels.push_back(
                static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
        return pixels;
    }

    std::string Output() { return dir_.Read(VirtualDisplay::OutputFile); }

    TempDir dir_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<Background> editor_;
    std::string window_;
};

bool RendererDraws() {
    return pc::PaletteColour(15) != 0;
}

TEST_F(WindowHostTest, ShowsTheTitlePageTakesKeysAndLeavesThroughTheEditor) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    std::vector<std::uint32_t> title = Screenshot();
    ASSERT_EQ(title.size(),
              static_cast<std::size_t>(VirtualDisplay::Width * VirtualDisplay::Height));
    if (RendererDraws()) {
        const bool coloured = WaitFor(
            [&] {
                title = Screenshot();
                return std::set<std::uint32_t>(title.begin(), title.end()).size() >= 3;
            },
            5s);
        EXPECT_TRUE(coloured) << "the title page should show in several colours";
    }
    // Both title pages, then a few letters in the editor.
    Tool({"xdotool", "key", "--delay", "100", "Return", "Return"});
    Tool({"xdotool", "type", "--delay", "50", "Bonjour"});
    if (RendererDraws()) {
        EXPECT_TRUE(WaitFor([&] { return Screenshot() != title; }, 5s))
            << "the screen never changed";
    }
    // Alt and 2, 5, 5 on the keypad type the code 255, which leaves the editor once the
    // unsaved page is given up (O).
    Tool({"xdotool", "keydown", "Alt_L"});
    Tool({"xdotool", "key", "--delay", "50", "KP_2", "KP_5", "KP_5"});
    Tool({"xdotool", "keyup", "Alt_L"});
    EXPECT_FALSE(editor_->WaitExit(1s)) << "the code 255 left without asking";
    Tool({"xdotool", "type", "--delay", "50", "o"});
    ASSERT_TRUE(editor_->WaitExit(10s)) << "the program did not end after the code 255";
    EXPECT_EQ(editor_->status(), 0);
    EXPECT_NE(Output().find(Goodbye), std::string::npos)
        << "the goodbye line should stay in view after the window closed: " << Output();
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_TRUE(SendCloseRequest(display_->name(), std::stoul(window_)));
    ASSERT_TRUE(editor_->WaitExit(10s)) << "the program still runs after its window was closed";
    EXPECT_EQ(editor_->status(), 0);
    EXPECT_TRUE(display_->FindWindow().empty());
    EXPECT_EQ(Output(), "") << "a window closed by the user leaves nothing on the terminal";
}

// The title names the page and marks unsaved changes; closing then asks, N stays, and
// closing again and O leaves.
TEST_F(WindowHostTest, TheTitleMarksChangesAndClosingAnEditedPageAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    auto title = [&] { return display_->Run({"xdotool", "getwindowname", window_}).out; };
    EXPECT_TRUE(WaitFor([&] { return title() == "Nouvelle page - Orbelune\n"; }, 10s)) << title();
    Tool({"xdotool", "key", "--delay", "100", "Return", "Return"});
    Tool({"xdotool", "type", "--delay", "50", "x"});
    EXPECT_TRUE(WaitFor([&] { return title() == "Nouvelle page * - Orbelune\n"; }, 10s)) << title();
    ASSERT_TRUE(SendCloseRequest(display_->name(), std::stoul(window_)));
    EXPECT_FALSE(editor_->WaitExit(1s)) << "closing an edited page did not ask";
    Tool({"xdotool", "type", "--delay", "50", "n"});
    EXPECT_FALSE(editor_->WaitExit(1s)) << "N should come back to the page";
    ASSERT_TRUE(SendCloseRequest(display_->name(), std::stoul(window_)));
    Tool({"xdotool", "type", "--delay", "200", "xo"});  // x is no answer: it waits for O
    ASSERT_TRUE(editor_->WaitExit(10s)) << "O did not leave";
    EXPECT_EQ(editor_->status(), 0);
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The Minitel display fills the window at the largest whole scale that fits, centred on black:
// every pixel of the picture is a square of scale x scale of one Minitel colour.
TEST_F(WindowHostTest, TheMinitelDisplayShowsAtWholeScales) {
    if (!RendererDraws()) GTEST_SKIP() << "the renderer draws nothing in this build";
    dir_.Write("ORBELUNE.CFG", "MIN\n40\n1\n");
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    const std::set<std::uint32_t> minitelColours = {0x000000, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    auto geometry = [&] {
        Geometry g;
        const std::string out =
            display_->Run({"xdotool", "getwindowgeometry", "--shell", window_}).out;
        std::sscanf(out.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x, &g.y,
                    &g.width, &g.height);
        return g;
    };
    for (const auto& [w, h, s] :
         {std::tuple{800, 600, 2}, std::tuple{1000, 760, 3}, std::tuple{700, 520, 2}}) {
        // Plain copies: not every compiler lets a lambda capture a structured binding yet.
        const int width = w;
        const int height = h;
        const int scale = s;
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Tool({"xdotool", "windowmove", "--sync", window_, "0", "0"});
        Tool({"xdotool", "windowsize", "--sync", window_, std::to_string(width),
              std::to_string(height)});
        Geometry g;
        ASSERT_TRUE(WaitFor(
            [&] {
                g = geometry();
                return g.width == width && g.height == height &&
                       g.x + width <= VirtualDisplay::Width &&
                       g.y + height <= VirtualDisplay::Height;
            },
            10s));
        const int left = g.x + (width - 320 * scale) / 2;
        const int top = g.y + (height - 250 * scale) / 2;
        std::vector<std::uint32_t> shot;
        auto at = [&](int x, int y) {
            return shot[static_cast<std::size_t>(y) * VirtualDisplay::Width + x];
        };
        // Each square of the picture is of one colour once the window has drawn at this size.
        auto even = [&] {
            for (int y = top; y < top + 250 * scale; ++y)
                for (int x = left; x < left + 320 * scale; ++x)
                    if (at(x, y) !=
                        at(left + (x - left) / scale * scale, top + (y - top) / scale * scale))
                        return false;
            return true;
        };
        // The title page's colours show once the window has drawn at this size; for a moment
        // after the resize the window may still show the picture at its former size.
        ASSERT_TRUE(WaitFor(
            [&] {
                shot = Screenshot();
                std::set<std::uint32_t> seen;
                for (int y = top; y < top + 250 * scale; y += scale)
                    for (int x = left; x < left + 320 * scale; x += scale) seen.insert(at(x, y));
                return seen.size() >= 3 && even();
            },
            10s));
        for (int y = top; y < top + 250 * scale; ++y)
            for (int x = left; x < left + 320 * scale; ++x) {
                const int cornerX = left + (x - left) / scale * scale;
                const int cornerY = top + (y - top) / scale * scale;
                ASSERT_EQ(at(x, y), at(cornerX, cornerY)) << "uneven pixel at " << x << "," << y;
                ASSERT_EQ(minitelColours.count(at(x, y)), 1u) << x << "," << y;
            }
        // Black bars around the picture.
        EXPECT_EQ(at(g.x + 1, g.y + height / 2), 0x000000u);
        EXPECT_EQ(at(g.x + width / 2, g.y + height - 2), 0x000000u);
    }
}

// A real click of the left button on the window: the cursor goes to that cell, as the page
// saved then shows.
TEST_F(WindowHostTest, AClickPutsTheCursorOnTheCellUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    Tool({"xdotool", "key", "--delay", "100", "Return", "Return"});
    // The 800 x 600 window shows the 40 x 25 cells whole: the middle of screen column 10,
    // row 6 (page row 5).
    Tool({"xdotool", "mousemove", "--window", window_, "190", "132"});
    Tool({"xdotool", "click", "1"});
    Tool({"xdotool", "type", "--delay", "100", "x"});
    // Each step waits for the window to show its answer, so a slow build takes the keys in
    // the same states as a fast one.
    const std::vector<std::uint32_t> typed = Screenshot();
    Tool({"xdotool", "key", "Escape"});
    ASSERT_TRUE(WaitFor([&] { return Screenshot() != typed; }, 20s)) << "no file menu";
    const std::vector<std::uint32_t> menu = Screenshot();
    Tool({"xdotool", "type", "b"});
    ASSERT_TRUE(WaitFor([&] { return Screenshot() != menu; }, 20s)) << "no save dialog";
    Tool({"xdotool", "type", "--delay", "50", "M.VDT"});
    Tool({"xdotool", "key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_.path() / "M.VDT"); }, 20s));
    const RunResult saved = RunEditor(dir_, "<Enter><Enter>", {}, {"M.VDT"});
    EXPECT_EQ(GridField(saved.grid, 10, 5, 0), 'x');
    EXPECT_EQ(GridField(saved.grid, 1, 1, 0), 7);
}

// The Minitel display's blinking cursor reaches the window: pictures come and go while
// nothing is typed, each differs from the last only around the cursor, and the picture with
// the cursor shown comes back pixel for pixel (the window sends only the rows that changed).
TEST_F(WindowHostTest, TheBlinkingCursorChangesOnlyItsCellAndComesBackTheSame) {
    if (!RendererDraws()) GTEST_SKIP() << "the renderer draws nothing in this build";
    dir_.Write("ORBELUNE.CFG", "MIN\n40\n1\n");
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    Tool({"xdotool", "key", "--delay", "100", "Return", "Return"});
    Tool({"xdotool", "type", "--delay", "50", "Bonjour"});
    std::vector<std::vector<std::uint32_t>> seen;
    const bool cameBack = WaitFor(
        [&] {
            std::vector<std::uint32_t> shot = Screenshot();
            if (!seen.empty() && shot == seen.back()) return false;
            seen.push_back(std::move(shot));
            // Typing may still be showing; the blink is two pictures taking turns.
            return seen.size() >= 3 && seen[seen.size() - 1] == seen[seen.size() - 3];
        },
        30s);
    ASSERT_TRUE(cameBack) << "no blink seen in " << seen.size() << " different pictures";
    const std::vector<std::uint32_t>& one = seen[seen.size() - 2];
    const std::vector<std::uint32_t>& other = seen.back();
    int left = VirtualDisplay::Width, right = -1, top = VirtualDisplay::Height, bottom = -1;
    for (int y = 0; y < VirtualDisplay::Height; ++y)
        for (int x = 0; x < VirtualDisplay::Width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * VirtualDisplay::Width + x;
            if (one[at] == other[at]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0);
    // A Minitel cell in the 800 x 600 window is 16 x 20 pixels (the picture at twice).
    EXPECT_LT(right - left, 32) << "the blink changed more than the cursor's cell";
    EXPECT_LT(bottom - top, 40) << "the blink changed more than the cursor's cell";
}

// No display answers, or none is named: SDL would fall back on a driver that draws into
// memory, and the editor would wait for keys in a window nobody sees. It says so and goes on
// without a window instead.
TEST(WindowHostFallback, WithoutADisplayTheRunFallsBackWithAFrenchMessage) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* reason;
    };
    const Case cases[] = {
        {{{"DISPLAY", ":65000"}, {"SDL_VIDEODRIVER", ""}},
         "aucun écran ne répond à DISPLAY=:65000"},
        {{{"DISPLAY", ":65000"}, {"SDL_VIDEODRIVER", "x11"}}, "impossible d'ouvrir une fenêtre ("},
        {{{"DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, "DISPLAY et WAYLAND_DISPLAY sont vides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        TempDir dir;
        dir.Write("ORBELUNE.CFG", "TXT\n40\n1\n");
        std::map<std::string, std::string> env = c.env;
        env.insert({{"ORBELUNE_HOST", "window"}, {"WAYLAND_DISPLAY", ""}});
        const RunResult run = RunEditor(dir, "", env);
        EXPECT_NE(run.stderrText.find("impossible d'ouvrir une fen\xC3\xAAtre"), std::string::npos)
            << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
        // No terminal either (standard input is /dev/null): the headless runner, whose empty
        // key script ends at the first wait for a key.
        EXPECT_EQ(run.status, pc::ScriptEndedStatus) << run.stderrText;
    }
}

}  // namespace
}  // namespace orbelune::test
