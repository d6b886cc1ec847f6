#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "display/Driver.h"
#include "minitel/Minitel.h"
#include "output/Encoder.h"
#include "page/PageLook.h"
#include "page/PageModel.h"
#include "pc/DosFile.h"
#include "pc/Video.h"
#include "support/Harness.h"
#include "videotex/LoadPage.h"
#include "videotex/PageSetup.h"

// Every shared page, decoded, saved and loaded again, must come back looking the same: each
// cell of rows 1 to 24 as a Minitel shows it.
namespace orbelune {
namespace {

namespace fs = std::filesystem;

void FreshPage() {
    pc::ResetVideo();
    Config.columns = 40;
    SetDisplayMode(TXT, 40);
    StartFreshPage();
}

bool Load(const fs::path& path) {
    if (!pc::FileOpenRead(path.string())) return false;
    DecodeOpenFile();
    return true;
}

bool Save(const fs::path& path) {
    if (!pc::FileCreate(path.string())) return false;
    EncodePage(true);
    return pc::FileClose();
}

std::string Describe(const minitel::Cell& c) {
    std::ostringstream out;
    out << "U+" << std::hex << static_cast<unsigned>(c.ch) << std::dec
        << (c.mosaic ? " mosaic" : "") << " p" << int(c.pattern) << " fg" << int(c.foreground)
        << " bg" << int(c.background) << " s" << int(c.size) << " part" << int(c.part) << " u"
        << c.underline << " i" << c.inverse << " b" << c.blink << " c" << c.conceal;
    return out.str();
}

std::string Hex(const std::string& bytes) {
    std::ostringstream out;
    out << std::hex << std::uppercase << std::setfill('0');
    for (const char b : bytes) out << std::setw(2) << int(static_cast<unsigned char>(b)) << ' ';
    return out.str();
}

class RoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, SavedPageLoadsBackLookingTheSame) {
    const std::vector<fs::path> pages = test::SharedPages(GetParam());
    if (pages.empty()) GTEST_SKIP() << "no shared pages in " << GetParam();
    test::TempDir dir;
    const fs::path saved = dir.path() / "SAVED.VDT";
    for (const fs::path& page : pages) {
        FreshPage();
        ASSERT_TRUE(Load(page)) << page;
        const minitel::Screen before = LookOfPage();
        ASSERT_TRUE(Save(saved)) << page;
        FreshPage();
        ASSERT_TRUE(Load(saved)) << page;
        const minitel::Screen after = LookOfPage();
        int shown = 0;
        for (int row = 1; row <= LastRow; ++row)
            for (int column = 1; column <= LastColumn; ++column) {
                if (minitel::LooksSame(before[row][column], after[row][column])) continue;
                if (++shown > 3) continue;
                ADD_FAILURE() << page.filename().string() << " (" << row << ", " << column
                              << "): " << Describe(before[row][column]) << " loads back as "
                              << Describe(after[row][column]);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, RoundTrip, testing::Values("pages", "hard", "other"));

// Streams whose page once came back looking otherwise: decoded, saved and decoded again, each
// cell must look the same, and a Minitel fed the saved stream must show it so.
struct StreamCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class StreamRoundTrip : public testing::TestWithParam<StreamCase> {};

// A stream decoded onto a fresh page, saved, and the save decoded onto another.
struct SavedAndLoaded {
    minitel::Screen before;
    std::string saved;
    minitel::Screen after;
};

SavedAndLoaded SaveAndLoad(const std::string& bytes) {
    SavedAndLoaded run;
    FreshPage();
    DecodeMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    run.before = LookOfPage();
    run.saved = EncodedPage();
    FreshPage();
    DecodeMemory(reinterpret_cast<const std::uint8_t*>(run.saved.data()), run.saved.size());
    run.after = LookOfPage();
    return run;
}

void ExpectLoadsBack(const SavedAndLoaded& run, int row, int column) {
    EXPECT_TRUE(minitel::LooksSame(run.before[row][column], run.after[row][column]))
        << "(" << row << ", " << column << "): " << Describe(run.before[row][column])
        << " loads back as " << Describe(run.after[row][column]);
}

TEST_P(StreamRoundTrip, LoadsBackLookingTheSame) {
    const SavedAndLoaded run = SaveAndLoad(GetParam().bytes);
    SCOPED_TRACE("saved as " + Hex(run.saved));
    minitel::Terminal terminal;
    terminal.Feed(run.saved);
    for (int row = 1; row <= LastRow; ++row)
        for (int column = 1; column <= LastColumn; ++column) {
            ExpectLoadsBack(run, row, column);
            EXPECT_TRUE(minitel::LooksSame(run.before[row][column], terminal.At(row, column)))
                << "(" << row << ", " << column << "): " << Describe(run.before[row][column])
                << " is shown as " << Describe(terminal.At(row, column));
        }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamRoundTrip,
    testing::Values(
        // A double height chosen on row 2 and taken up to row 1 by a cursor move.
        StreamCase{"DoubleHeightMovedUpToRowOne", "\x1F\x42\x41\x1B\x4D\x0B\x58"},
        StreamCase{"DoubleSizeMovedUpToRowOne", "\x1F\x42\x45\x1B\x4F\x0B\x4D\x4E"},
        // The same after characters of other sizes on the row, and brought down from row 24.
        StreamCase{"DoubleHeightAfterNormalOnRowOne",
                   "\x1F\x41\x41"
                   "AB\x1F\x42\x43\x1B\x4D\x0B"
                   "CD\x1B\x4C"
                   "E"},
        StreamCase{"DoubleHeightFedDownFromLastRow", "\x1F\x58\x41\x1B\x4D\x0AXY"},
        // A row cleared with large spaces, whose upper halves then show the zone of the row
        // above; and a large character on row 1 that such a space covered, written again.
        StreamCase{"LargeBlankShowsZoneAbove",
                   "\x1F\x46\x41\x1B\x4F\x18\x1F\x45\x41\x1B\x54\x20"
                   "CrC"},
        StreamCase{"TallBlankShowsZoneAbove",
                   "\x1F\x46\x41\x1B\x4D\x18\x1F\x45\x41\x1B\x54\x20"
                   "CrC"},
        StreamCase{"RowOneLargeCharacterOverLargeBlanks",
                   "\x1F\x42\x41\x1B\x4F\x18\x1F\x41\x41\x1B\x54\x20\x1F\x42\x4C\x1B\x4F\x0B"
                   "M"},
        // A tall full block whose lower half a tall block of the row below then covers: the
        // row is written again after it, so its upper half keeps its owner.
        StreamCase{"TallBlockOverUpperHalfOfTallBlock", "\x1F\x47\x66\x1B\x4D\x7F\x0B\x08\x7F"},
        // Large characters stacked over three rows: a row written again for the row below
        // reaches the row above it as well.
        StreamCase{"DoubleSizeOverDoubleSizeBlankOverDoubleSize",
                   "\x1F\x46\x66\x1B\x4F\x45\x1F\x45\x66\x1B\x4F\x18\x0B\x58"},
        StreamCase{"TallBlockOverTallBlankOnRowOne", "\x0B\x1B\x4D\x18\x0B\x7F\x0B\x08\x58"},
        StreamCase{"TallOverDoubleSizeOverDoubleSizeBlanks",
                   "\x1F\x58\x68\x1B\x4D\x48\x1F\x57\x67\x1B\x4F\x29\x1F\x56\x4F\x18"},
        // Cells written again after an address inside a zone: from a large delimiter's right
        // half, and after upper halves that the row below writes.
        StreamCase{"LargeUnderlinedDelimiterCoveredFromBelow", "\x0B\x1B\x4F\x18\x0B\x1B\x5A\x18"},
        StreamCase{"UnderlinedZoneAcrossUpperHalves", "\x18\x1B\x5A\x6F\x0A\x66\x1B\x4F\xFF"},
        StreamCase{"DelimiterAfterUpperHalvesOfUnderlinedRow",
                   "\x0B\x1B\x5A\x20\x1B\x4D\x18\x7E\x0B\xFC\x76"},
        StreamCase{"UnderlinedZoneFromLargeDelimiterBelow",
                   "\x0B\x1B\x4D\x1B\x5A\x20\x0B\x1B\x5A\x20"},
        StreamCase{"ZoneRewrittenOverUpperHalfShown", "\x0B\x1B\x4D\x18\x1B\x5A\x20\x32\x0B\x70"},
        // A double size delimiter written again on row 1: the one after its right half comes
        // back with it.
        StreamCase{"DelimiterAfterLargeDelimiterOnRowOne",
                   "\x1F\x42\x20\x1B\x4F\x18\x0B\x18\x1B\x53\x5B"},
        // Large blanks whose upper halves a row of large blanks below then covered: written
        // again, as a reader needs their lower halves for the row above.
        StreamCase{"LargeBlanksOverLargeBlanks", "\x1F\x46\x01\x1B\x57\x1B\x4F\x18\x66\x0B\x18"},
        // A character a Minitel lacks, shown as a space, after a G2 character written in the
        // mosaic set.
        StreamCase{"SpaceForMissingCharacterAfterMosaicBackground",
                   "\x0E\x1B\x53\x19\x41\x61\x0F\xEC"},
        // An underlined zone that a large delimiter's upper half starts, carried over cells
        // written again after it.
        StreamCase{"UnderlineFromUpperHalfOfDelimiterOverTallSpaces",
                   "\x1F\x45\x74\x1B\x4D\x1B\x5A\x20\x18\x0B\xB8"},
        // An upper half marker whose character the row below no longer holds is no upper half:
        // the cell shows empty, and a wide character's half over it is written away.
        StreamCase{"WideCharacterOverMarkerLeftBehind",
                   "\x1F\x46\x66\x1B\x4F\xAC\x2C\x08\x08\x3B\x0B\x18"},
        // A double size written again over the upper half of a tall character of the row
        // below: that character comes back after it.
        StreamCase{"DoubleSizeRewrittenOverUpperHalfOfRowBelow",
                   "\x0B\x1B\x4D\x18\x1F\x57\x67\x1B\x4F\x53\x08\x0B\x4B"},
        // An inverse tall delimiter whose upper half starts the zone of a row written again.
        StreamCase{"InverseTallDelimiterBelowRowWrittenAgain",
                   "\x0B\x1B\x4D\x1B\x5D\x1B\x51\x20\x18\x0B\xDD"},
        // A tall blank whose upper half takes the place of a double width's right half.
        StreamCase{"TallBlankOverRightHalfOfDoubleWidth",
                   "\x1F\x57\x67\x1B\x4E\x21\x1F\x58\x68\x1B\x4D\xB8"},
        // A double size conceal delimiter whose right half a large space took: written in
        // double height, so that the cells after it follow without a cursor move.
        StreamCase{"ConcealDelimiterNarrowedBeforeLargeSpace",
                   "\x1F\x57\x64\x1B\x4F\x25\x1B\x58\x6B\x6B\x20\x08\xFD\x2D"},
        // A concealed zone on row 1 across a double size blank, which takes a cursor move.
        StreamCase{"ConcealAcrossDoubleSizeOnRowOne",
                   "\x1F\x57\x64\x1B\x4F\x41\x25\x1B\x58\x29\x20\x0B\xFE\x30"},
        // Inverse mosaics a row clear left, written with their colours exchanged.
        StreamCase{"InverseMosaicsOfARowClear", "\x0E\x1B\x5D\x0B\x0B\x18\x0B\x18\x1F\x57\x20\x4E"},
        // A space written after the upper half of a double size character of the row below.
        StreamCase{"SpaceAfterUpperHalfOfDoubleSize",
                   "\x0B\x1B\x54\x20\x1B\x4F\x2B\x18\x0B\x1B\x5D\xFA"},
        // A tall delimiter brought back from the row below is written alone: written from the
        // zone's start, the page's own reader would carry the zone back over the row above.
        StreamCase{"TallDelimiterBroughtBackAlone",
                   "\x0B\x1B\x58\x20\x1B\x4D\x1B\x55\x18\x20\x0B\x88"},
        StreamCase{"ConcealAfterCharacterFollowingDetour",
                   "\x1F\x57\x64\x1B\x4F\x41\x41\x25\x1B\x58\x20\x0B\x3B\x1B\x58\x20\x7F"},
        // A tall blank of its own in an underlined zone, between upper halves of the row below.
        StreamCase{"TallBlankInUnderlinedZoneAboveTallBlanks",
                   "\x1F\x45\x41\x1B\x54\x1B\x4D\x1B\x5A\x20\x18\x0B\x0B\x48\x0A\xEC"},
        // The upper right part of a large delimiter below, inside the zone it starts.
        StreamCase{"UpperRightOfDelimiterInItsOwnZone",
                   "\x1F\x58\xD6\x1B\x4F\x18\x1B\x5A\x49\x20\x0B\x5A"},
        // A character written again beside an upper half of the row below, and a space after
        // it: the zone the reader gave the character must not run on into the space.
        StreamCase{"SpaceAfterCharacterBesideUpperHalf",
                   "\x1F\x43\x41\x1B\x54\x20\x1B\x4D\x4D\x1B\x48\x18\x0B\x3F\xFD"},
        // A tall delimiter in the last column whose own cell a tall space below covered: the
        // reader needs the delimiter there for its upper half.
        StreamCase{"TallDelimiterInLastColumnCoveredFromBelow",
                   "\x1F\x46\x68\x1B\x4F\x1B\x5D\x18\x0B\x1B\x5A\x20"},
        // A delimiter that ends an underline, written after an address beside the right half
        // of an underlined double size character.
        StreamCase{"DelimiterAfterAddressBesideUnderlinedHalf",
                   "\x1F\x58\x48\x1B\x4F\x1B\x5A\x20\x1B\x5A\x30\x08\x20"},
        // Double size cells written again one after the other, each over the right half of
        // the one before.
        StreamCase{"ChainOfDoubleSizeOverRightHalves",
                   "\x0B\x1B\x4F\x58\x08\x0B\x58\x08\xED\x08\x66"},
        // A concealed zone that large delimiters below start and end, on row 1.
        StreamCase{"ConcealStartedAndEndedByLargeDelimitersBelow",
                   "\x1F\x57\x64\x1B\x4F\x25\x1B\x58\x6B\x6B\x20\x09\x20\x40"},
        // A double size character brought back from the row below, beside a tall delimiter
        // that must not be written again over the row above.
        StreamCase{"CharacterBroughtBackBesideTallDelimiter",
                   "\x1F\x43\xEA\x1B\x54\x1B\x4F\x18\x0B\x7F\x08\x0A\xDF"},
        // A concealed zone runs on across an empty cell; an address after it would end it.
        StreamCase{"ConcealAcrossEmptyCell", "\x1B\x58\x20\x09\xFD\x65"},
        // A character after an inverse mosaic shows the background the mosaic shows.
        StreamCase{"CharacterAfterInverseMosaic", "\x0E\x1B\x5D\x18\x09\x19\x3E"},
        // A delimiter after a character written after an address: the address left the
        // terminal writing without the underline the character's zone shows, and the
        // delimiter says so.
        StreamCase{"DelimiterAfterCharacterFollowingAddressInUnderlinedZone",
                   "\x98\x1B\x4E\x18\x08\x1B\x4D\x48\x20\x3F\x1B\x5A\x20\x2D\x09\x21"},
        StreamCase{"DoubleSizeDelimiterAfterAddressInUnderlinedZone",
                   "\x2C\x1F\x58\xA7\x1B\x4F\x18\x52\xCF\xF7\x0B\xCF\xF7\x0B\xEB\xFF\xFF\xFF"
                   "\xA4\xA7\xFF\xFF\x49\x20\xFF\xFF\xFF\xFF\xFF\x1B\x5A\x20\x20\x08\x4E"},
        // An underline stopped on a character waits for the next space: a Minitel keeps it
        // waiting across a repetition, Orbelune's reader drops it there.
        StreamCase{
            "UnderlineStopWaitsAcrossRepetition",
            "\x1F\x43\x44\x20\xFF\xFF\x20\x1F\x43\x41\x1B\x54\x20\x1B\x5A\x20\x1B\x59\xFF\xFF"},
        // A tall letter in the last column whose upper half a double size space then covered:
        // the space, written again after the letter beside another space's right half, is a
        // plain space, whose upper half shows the zone of the row above.
        StreamCase{
            "TallLetterInLastColumnUnderDoubleSizeSpace",
            "\x1F\x58\x68\x1B\x4D\x48\x7F\x21\x66\x0B\x0B\x67\x1B\x4F\x0B\x18\x0B\x1B\x51\x20"},
        StreamCase{"TallLetterInLastColumnUnderUnderlinedRow",
                   "\x1F\x46\x66\x1B\x4F\xE8\x0B\x4C\x18\x0B\x0B\x0B\x18\x1B\x5A\x20\x0B\x20\xE6"},
        // Double size characters whose upper halves stand on row 1 in a white zone, over a row
        // of large blanks.
        StreamCase{"DoubleSizeUpperHalvesOnRowOneInWhiteZone",
                   "\x1B\x57\x18\x1F\x43\x24\x66\x1B\x4F\x18\x0B\x28\xEC"},
        // A double size block over the upper halves of a row of large blanks on blue.
        StreamCase{"DoubleSizeBlockOverUpperHalvesOfLargeBlanks",
                   "\x1F\x42\x24\x1B\x4F\xFC\xE3\x2A\x3F\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                   "\xA0\xA0\xA0\xA0\xA0\xA0\x41\x1B\x54\x20\x18\x0B\x7F\xFC"},
        // Double size spaces of a red zone, over letters and blocks of the row below.
        StreamCase{"DoubleSizeSpacesOfRedZoneOverRowBelow",
                   "\xDD\x26\x3D\xDD\xDD\xDD\xDD\xDD\xDD\xFF\xFF\x7E\xFD\x66\xFD\x66\x0B\x1B"
                   "\x4F\xDD\x4D\x49\x0B\x4D\x0B\xDD\xDD\xC9\xFF\xFF\x7E\xFD\x31\x1B\x51\x20"
                   "\x0B\x18"},
        // A double size space written after a letter of the row below covered it, beside that
        // letter's upper half and a large delimiter: written alone, since written from its
        // zone's start, the delimiter would cover the letter's upper half again.
        StreamCase{"DoubleSizeSpaceBesideUpperHalfAndLargeDelimiter",
                   "\x1F\x47\xE7\x1B\x4F\x1B\x52\x20\x43\x40\x41\x42\xE7\xFF\xF9\x5E\x94\x7E"
                   "\xFC\xDD\xCA\x63\xB5\x44\x2C\x4D\x0B\x54\x09\x45\x0B\x08\x20"},
        // A double size delimiter that reveals and underlines after a concealed underlined
        // one, whose upper halves start the underlined zone of the row above: the page's own
        // reader takes it for a delimiter, as a Minitel does, though only the conceal changes.
        StreamCase{"RevealingDelimiterAfterConcealedOneStartsItsZone",
                   "\x0B\x1B\x4F\x0B\x18\x4D\x0B\xE0\xB7\xE4\xFF\x52\x58\xFF\x7F\xFC\x65\xC1"
                   "\xF3\xAC\x66\x63\x48\x1B\x5A\x63\x48\x1B\x58\x58\x20\x0B\x20"},
        // A double size bar whose upper half stands over repeated letters of the row above.
        StreamCase{"DoubleSizeBarOverRepeatedLetters",
                   "\x0B\x0B\xEF\x4D\x0B\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x66\x20\xE7\x1B\x4F\x20"
                   "\x46\x44\x45\x43\x52\x20\x20\x7A\x61\x1B\x52\x44\x45\x43\x4D\x20\x18\x0B"
                   "\xEF\xB3"},
        // Tall characters stacked over rows, once saved otherwise: the cell that came back
        // otherwise, as the stream shows it and as its save loaded back.
        // (22, 1): a space, double size (upper half), 7 on 0, inverse,
        // once loaded back as a space, normal size, 7 on 0.
        StreamCase{"InverseTallBlankOverRowBelowsTallBlanks",
                   "\x1B\x5D\x1B\x53\x0B\x1B\x4F\x18\x0B\xFE"},
        // (22, 40): a space, double height (upper half), 7 on 0, inverse,
        // once loaded back as a space, normal size, 7 on 0.
        StreamCase{"InverseDoubleHeightBlankAtRowEnd",
                   "\x1F\x58\x68\x1B\x5D\x1B\x5A\x1B\x4D\x18\x0B\x18"},
        // (1, 25): a space, double size (upper half), 0 on 1, inverse,
        // once loaded back as a space, normal size, 7 on 1.
        StreamCase{"BlackInverseUpperHalfInRedZone",
                   "\x1B\x5D\x1B\x51\x20\x1B\x40\x12\xA7\x0B\x1B\x4F\xFD\x5D"},
        // (23, 2): '*', double size (right half), 7 on 0,
        // once loaded back as a space, double size, 7 on 2.
        StreamCase{"TallStarOverGreenTallDelimiter",
                   "\x0B\xB9\x1B\x52\x1B\x4F\x20\x0B\xBE\x5A\x2A\x20\x0B\xBE\x5A\x20\x0B\x2A"
                   "\xBE\x5A\x2A\x5A\x2A\x5A\x2A\x5A\x2A\xBE\x5A\x2A"},
        // (23, 7): a space, normal size, 7 on 7,
        // once loaded back as a space, normal size, 7 on 0.
        StreamCase{"WhiteDelimiterBesideTallDigit",
                   "\x1B\x57\x0B\x1B\x4F\x18\x4D\x08\xFF\x0B\x33\x1F\x58\x0B\x33\xBE"},
        // (22, 1): a space, double size (upper half), 7 on 0, inverse,
        // once loaded back as a space, normal size, 7 on 0.
        StreamCase{"InverseTallBlankOverBlueRowBelow", "\x0B\x1B\x4F\x1B\x54\x1B\x5D\x18\x0B\x20"},
        // A letter or blank written after an address beside the upper halves of a large
        // delimiter of the row below takes the zone that delimiter starts there.
        // (22, 9): a space, double size, 7 on 0, underline,
        // once loaded back as a space, double size, 7 on 0.
        StreamCase{"UnderlinedTallBlankBesideTallLetters",
                   "\xFC\x9C\x58\x0B\x4D\x1B\x4F\x18\x0B\x4D\x7F\xFE\xFF\xFF\xFF\x23\x1B\x5A"
                   "\x20\x5B\x4D\x0B\x66\xB1\xFF\x29\xAF\x63\x68\x1B\x58\x58\x20\x0B\xFF\x7F"
                   "\x20\x0B\xBE"},
        // (22, 31): a space, double size, 7 on 0, underline,
        // once loaded back as a space, double size, 7 on 0.
        StreamCase{"UnderlinedZoneOfTallLettersUnderRowBelow",
                   "\x4D\x0B\x80\x1B\x4F\x18\x0B\x18\xBE\xB7\x58\xFF\x7F\xFC\xBE\xC1\x1B\x5A"
                   "\x58\x20\x58\x58\x20\x0B\x58\x20\x5A\x63\x48\x1B\x58\x58\x20\x0B\x58\x20"},
        // (22, 7): a space, double size, 7 on 0, underline,
        // once loaded back as a space, double size, 7 on 0.
        StreamCase{"UnderlinedTallBlankUnderRowBelow",
                   "\x0B\x1B\x4F\x1B\x5A\x1B\x58\x20\x18\x0B\x18\x58\x20\x0B\xF8"},
        // (11, 7): a space, double size, 7 on 0, underline,
        // once loaded back as a space, double size, 7 on 0.
        StreamCase{"UnderlinedTallBlankAfterAddress",
                   "\x1F\x4D\x1F\x1B\x5A\x1B\x4F\x18\x1B\x58\x20\x0B\x58\x18\x20\x0B\xBE"},
        // The upper half of a tall character beside or over a concealed zone whose large
        // delimiter, on the row below, a later character wrote over; and an underlined large
        // blank written after an address.
        // (21, 33): 'H', double size (upper half), 7 on 0,
        // once loaded back as 'H', double size (upper half), 7 on 0, conceal.
        StreamCase{"TallLetterUpperHalfBesideConcealedZone",
                   "\x4D\x0B\x80\x1B\x4F\x18\x4D\x0B\x58\x20\x58\x58\x20\xBE\x58\x58\x48\x1B"
                   "\x58\x58\x58\x58\x20\x0B\xBE\x48\x1B\x58\x58\x58\x58\x20\x0B\xBE"},
        // (21, 13): U+2588, double size (upper half), 7 on 0,
        // once loaded back as U+2588, double size (upper half), 7 on 0, conceal.
        StreamCase{"TallFullBlockUpperHalfBesideConcealedZone",
                   "\x0B\x1B\x4F\x18\x1B\x58\x20\x0B\xBE\xFF\x20\x1B\x58\x20\x0B\xBE\xFF"},
        // (20, 11): 'C', double size (upper half), 7 on 0,
        // once loaded back as 'C', double size (upper half), 7 on 0, conceal.
        StreamCase{"TallLetterUpperHalfOverConcealedZoneOfRowBelow",
                   "\x4D\xA7\xA7\xA7\xB4\x18\x0B\x80\x1B\x4F\x18\x0B\x4D\x63\x58\x58\xBE\x48"
                   "\x88\x63\x0B\x48\xDE\xF4\x9C\x00\xC4\x00\xBE\x43\x75\x1B\x58\x58\x20\x0B"
                   "\xBE\x0B\x48\x1B\x58\x20\x0B\xBE\x43\x75"},
        // (21, 27): a space, double size, 7 on 4, underline,
        // once loaded back as a space, double size, 7 on 0.
        StreamCase{"UnderlinedBlueTallBlankAfterAddress",
                   "\xFC\x00\x28\x9C\x0B\x1B\x00\x4D\x58\x58\x1F\x08\x1B\x6F\x66\x18\x18\x0B"
                   "\x18\x58\x4F\x4D\x0B\x66\x5B\x2B\x1B\x4F\x46\xB9\xE8\x47\x41\x1B\x54\x20"
                   "\x1B\x5A\x22\x5B\x18\x00\x18\x58\x58\x66\x63\x0B\x4F\x40\x68\x1B\x58\x58"
                   "\x20\x0B\x63\x51\x68\x00\x00\x25\x88\x58\x20\x0B\xB1\x04\x66\xA7\xF4\x48"
                   "\x18"},
        // (21, 13): 'Z', double size (upper half), 7 on 0,
        // once loaded back as 'Z', double size (upper half), 7 on 0, conceal.
        StreamCase{"TallLetterUpperHalfBesideConcealedDelimiter",
                   "\x0B\x1B\x4F\x18\x1B\x58\x20\x0B\xBE\x5A\x20\x1B\x58\x20\x0B\xBE\x5A"},
        // (20, 15): ',', double size (upper half), 7 on 0,
        // once loaded back as ',', double size (upper half), 7 on 0, conceal.
        StreamCase{"TallCommaUpperHalfBesideConcealedZone",
                   "\x4D\x4F\x18\x2C\x0B\x18\x80\x1B\x4F\x4D\x58\x63\x0B\x08\x88\x20\xBE\x63"
                   "\x0B\x63\xFE\x00\xC4\x24\x95\xD3\x21\xFD\x7F\x00\x00\x52\xE4\x00\x1B\x58"
                   "\x58\x20\x0B\xBE\x0B\x63\x48\x1B\x58\x58\x20\x0B\xBE\x2C\x0B"},
        // (20, 11): 'M', double size (upper half), 7 on 0,
        // once loaded back as 'M', double size (upper half), 7 on 0, conceal.
        StreamCase{"TallLetterUpperHalfAfterConcealedDelimiterWrittenOver",
                   "\x4D\x0B\x80\x1B\x4F\x18\x0B\x18\x7F\xFD\x81\xA8\xBE\x0B\x63\x7F\xFF\x5C"
                   "\x12\x48\x1B\x58\x49\x58\x20\x0B\xBE\x0B\x48\x1B\x58\x20\x0B\xBE\x4D"},
        // Spaces written as plain characters in a concealed zone, whose conceal a later
        // delimiter, or a large one's upper half, changes before them: once loaded back they
        // started a concealed zone of their own.
        // (21, 9): 'O', double size, 7 on 0, conceal; once loaded back not concealed.
        StreamCase{"ConcealedLargeDelimiterBelowRowOfTallBlanks",
                   "\x0B\x1B\x4F\x18\x1B\x58\x20\x0B\xBE\x20\x0B\x20\x0B\x4F"},
        // (22, 17): '|', double size (upper half), 7 on 0; once loaded back concealed.
        StreamCase{"TallBlankInConcealedZoneRevealedFromBelow",
                   "\x4F\x0B\x80\x1B\x4F\x58\x20\x7F\x0B\x58\x58\x7F\xFD\xBA\x5B\x58\x20"
                   "\x58\x5B\x58\x58\x58\x20\x58\x0B\xBE\x1B\x58\x20"},
        // (17, 36): a tall full block (upper half), 7 on 0, conceal; once loaded back not
        // concealed.
        StreamCase{"TallBlocksBetweenConcealedAndRevealedZones",
                   "\x4F\x7F\x1F\x58\x69\xA8\xE3\xFD\x7F\x76\x1B\x4D\x7F\x58\xBE\x38\x48"
                   "\x43\x88\xFC\x7F\x00\x00\x00\x0B\x20\x23\x63\x58\x3B\x0B\xFF\x20\x20"
                   "\xBE\x0B\xBE\x58\x49\xA7\x20\x20\x0B\xFF\x20\x0B\x20\x0B\x20\x1B\x4D"
                   "\x7F\xF7\x1B\x58\x58\xBE\x0B\xFF\x20\x1B\x58\x0B\x20"},
        // (8, 37): 'I', double size (upper half), 7 on 0; once loaded back concealed.
        StreamCase{"DoubleSizeLettersAfterSpaceInConcealedZone",
                   "\x29\xBE\x0B\x1B\x4F\x7F\x12\xB0\x49\x49\x20\x0B\xBE\x1B\x58\x49\x0B"
                   "\x58\x20"},
        // (21, 19): 'I', double size (upper half), 7 on 0, conceal; once loaded back not
        // concealed: the large delimiter below it had the zone of its own row before it.
        StreamCase{"LargeDelimiterOfItsRowsZoneBelowDoubleSizeLetters",
                   "\x0B\x1B\x4F\x18\x20\x28\x27\x0B\x4A\x5B\x49\x20\x0B\xBE\x1B\x58"
                   "\x20\x49\x45\x1B\x58\x6F\xFF\xFF\x7E\xFE\x8E\x82\x43\x7F\x20"},
        // (21, 33): '|', double size (upper half), 7 on 0; once loaded back underlined and
        // concealed: a plain large space below it was taken for a delimiter.
        StreamCase{"PlainLargeSpaceBesideUpperHalvesOfUnderlinedRow",
                   "\x4F\x0B\x80\x1B\x4F\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                   "\x47\x54\x20\x1B\x5A\x20\x3B\x5B\x58\x49\x0B\xBE\x58\x20\x20\x66"
                   "\xFF\x58\xBE\x0B\x0B\x20\x4E\x18\x0B\x5B\x58\x5B\x4F\x7F\xFD\xBA"
                   "\x5B\x58\x0B\xBE\x1B\x58\x58\x20"},
        // (5, 38): the upper half of a double size space, in an underlined zone; once loaded
        // back the right half of the one on its left: the space below it, written as a
        // delimiter after a cursor move beside a large character's part, started another
        // zone on the row above, and the letter after that half came back from its zone's
        // start.
        StreamCase{"TallSpaceAfterPartUnderUnderlinedRow",
                   "\x1F\x45\xDF\xBC\x54\x1B\x4F\x1D\x1B\x5A\x18\x1F\x46\x66\x1B\x4F\x0B"
                   "\x4D\x4F\x18\x1F\x46\x66\x1B\x4F\x18\x1F\x47\x3D\x4D\x0B\x0B\x4D"},
        // (22, 15): 'I', double size (upper half), 7 on 0; once loaded back concealed.
        StreamCase{"DoubleSizeLettersAfterMissingCharacterInConcealedZone",
                   "\x4F\x0B\x3B\x34\x31\x1B\x4F\xE4\xB2\x28\x20\x0B\xBE\x49\x58\xFF\x20"
                   "\x89\x25\x20\x58\x20\x0B\xBE\x1B\x58\x49\x58\xFF\x20"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// Streams whose page no saved stream shows wholly right on a Minitel, for large characters
// written over the upper halves of others: the save still loads back looking the same, the
// way of writing that keeps the page's own reader right chosen over one that shows fewer
// cells wrong on the Minitel but loses cells on the next load.
class StreamLoadsBack : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamLoadsBack, LooksTheSameOnceSavedAndLoaded) {
    const SavedAndLoaded run = SaveAndLoad(GetParam().bytes);
    SCOPED_TRACE("saved as " + Hex(run.saved));
    for (int row = 1; row <= LastRow; ++row)
        for (int column = 1; column <= LastColumn; ++column) ExpectLoadsBack(run, row, column);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamLoadsBack,
    testing::Values(
        // Tall blanks on blue at the end of a row, under a row of tall letters written again.
        StreamCase{"TallBlanksOnBlueUnderTallLettersWrittenAgain",
                   "\x4D\x29\x0B\x1B\x4D\xA7\xA7\xA7\xA7\xA7\xA7\xA7\xA7\xA7\xA7\xA8\xAE"
                   "\xBF\x9B\xFE\x7F\xA7\xA7\xD9\x18\x41\x4C\xB9\x5D\x63\x2B\x1B\x58\x58\x20"
                   "\xBE\x0B\x21\xCE\x47\x21\xFC\x7F\x1B\x54\x45\x4C\x18"},
        // A concealed double size delimiter whose upper halves start the concealed zone of
        // the row above, over a row of double size blanks.
        StreamCase{"ConcealedLargeDelimiterOverDoubleSizeBlanks",
                   "\x1F\x44\x00\x1B\x4F\x18\x0B\x18\x1B\x58\x20\x0B\x7E\xBE\x5A\xFF"},
        // (22, 24): a space, double size (upper half), 7 on 0,
        // once loaded back as a space, double size, 7 on 7.
        StreamCase{"TallBlankUpperHalfOverWhiteZone",
                   "\x57\x1B\x57\x0B\x66\x5B\x1B\x4F\x20\x89\x25\x5D\x68\x58\x20\x0B\xBE\x73"
                   "\x6F\xF8\x0B\xD9\x6F\x6F\x73\xD9\x6F\xF8\x6F\xF8"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbelune
