// A whole drawing session in the terminal host, inside a detached tmux on its own socket:
// a small mosaic picture, its copy with the block tool, a window chosen with F8, painted
// and filled with F6, all read back from the terminal with capture-pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/Tmux.h"

namespace orbelune::test {
namespace {

std::vector<std::string> Times(int count, const std::string& key) {
    return std::vector<std::string>(static_cast<std::size_t>(count), key);
}

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

const std::string FullBlocks = "\u2588\u2588\u2588";  // three mosaics with all six sextants
const std::string LeftHalves = "\u258C\u258C\u258C";  // three with the left-hand sextants
const std::string WindowTopLeft = "\u2554";

TEST(DrawingTmux, MosaicCopyWindowPaintAndFillShowInTheTerminal) {
    if (!HaveProgram("tmux")) GTEST_SKIP() << "tmux n'est pas install\u00e9";
    TempDir dir;
    // 80 columns: the page on the left half, the menus beside it.
    dir.Write("ORBELUNE.CFG", "TXT\r\n80\r\n1\r\n");
    TmuxSession tmux;
    ASSERT_TRUE(tmux.Start(dir.path(), TerminalEditorCommand("TERM=screen"), 80, 25));
    if (!tmux.WaitForText("Veuillez taper"))
        GTEST_SKIP() << "pas d'h\u00f4te terminal ; l'\u00e9cran montre :\n" << tmux.Screen();
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("Informations")) << tmux.Screen();
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForNoText("Veuillez taper")) << tmux.Screen();

    // A picture of two rows of three mosaics from page cell (2, 2): full blocks, then the
    // three left-hand sextants.
    tmux.Keys({"Right", "Down", "F2", "F7", "+", "+", "+", "Down", "Left", "Left", "Left", "F8",
               "F1", "F3", "F5", "+", "+", "+"});
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
        return ScreenRow(s, 2) == " " + FullBlocks && ScreenRow(s, 3) == " " + LeftHalves;
    })) << tmux.Screen();
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitForNoText(WindowTopLeft)) << tmux.Screen();

    // The picture, corners (2, 2) and (4, 3), copied to (10, 2); the cursor is at (5, 3).
    tmux.Keys({"F7"});
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin haut gauche svp")) << tmux.Screen();
    tmux.Keys({"Left", "Left", "Left", "Up", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin bas droit svp")) << tmux.Screen();
    tmux.Keys({"Right", "Right", "Down", "Enter"});
    ASSERT_TRUE(tmux.WaitForText("Entrez le coin de reception svp")) << tmux.Screen();
    tmux.Keys(Then(Times(6, "Right"), {"Up", "Enter"}));
    ASSERT_TRUE(tmux.WaitFor([](const std::string& s) {
        return ScreenRow(s, 2) == " " + FullBlocks + "     " + FullBlocks &&
               ScreenRow(s, 3) == " " + LeftHalves + "     " + LeftHalves;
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
    ASSERT_TRUE(tmux.WaitForNoText("Bleu")) << tmux.Screen();
    tmux.Keys({"F6"});
    ASSERT_TRUE(tmux.WaitForText("Peindre le fond")) << tmux.Screen();
    tmux.Keys({"A"});
    ASSERT_TRUE(tmux.WaitForNoText("Peindre le fond")) << tmux.Screen();
    tmux.Keys({"F6"});
    ASSERT_TRUE(tmux.WaitForText("Remplir de caract.")) << tmux.Screen();
    tmux.Keys({"D"});
    ASSERT_TRUE(tmux.WaitForText("Tapez ce caract\u00e8re")) << tmux.Screen();
    tmux.Text("#");
    const std::string filledRow = "                  \u2551###########\u2551";
    ASSERT_TRUE(tmux.WaitFor([&filledRow](const std::string& s) {
        for (int row = 5; row <= 10; ++row)
            if (ScreenRow(s, row).rfind(filledRow, 0) != 0) return false;
        return true;
    })) << tmux.Screen();

    const std::string screen = tmux.Screen();
    EXPECT_EQ(ScreenRow(screen, 4),
              "                  \u2554" + std::string() +
                  "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
                  "\u2550\u2557")
        << screen;
    EXPECT_EQ(ScreenRow(screen, 11).find("\u255A"), 18u) << screen;
    EXPECT_EQ(ScreenRow(screen, 2), " " + FullBlocks + "     " + FullBlocks) << screen;
    EXPECT_TRUE(ScreenRow(screen, 12).empty()) << screen;
    // The window's cells show a blue background, the page around them does not.
    const std::string colours = tmux.Screen(true);
    const std::string insideRow = ScreenRow(colours, 7);
    const std::string outsideRow = ScreenRow(colours, 15);
    const auto blue = [](const std::string& row) {
        return row.find("[44m") != std::string::npos || row.find(";44m") != std::string::npos ||
               row.find("48;5;4m") != std::string::npos;
    };
    EXPECT_TRUE(blue(insideRow)) << insideRow;
    EXPECT_FALSE(blue(outsideRow)) << outsideRow;
}

}  // namespace
}  // namespace orbelune::test
