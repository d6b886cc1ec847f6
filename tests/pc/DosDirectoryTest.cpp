#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pc/DosDirectory.h"
#include "pc/DosFile.h"
#include "support/Harness.h"

namespace orbelune::pc {
namespace {

namespace fs = std::filesystem;

using Listing = std::vector<DosDirectoryEntry>;

Listing List(const std::string& pattern, std::uint8_t mask) {
    Listing listing;
    DosDirectoryEntry entry;
    for (bool found = FindFirst(pattern, mask, entry); found; found = FindNext(entry))
        listing.push_back(entry);
    return listing;
}

std::map<std::string, std::uint8_t> ByName(const Listing& listing) {
    std::map<std::string, std::uint8_t> names;
    for (const auto& entry : listing) names[entry.name] = entry.attribute;
    return names;
}

// Works inside a fresh folder as the current directory, and goes back afterwards.
class DosDirectory : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        folder_ = dir_.path() / "PAGES";
        fs::create_directories(folder_ / "SUB");
        for (const char* name : {"A.VDT", "b.vdt", "README", ".cache"}) {
            std::ofstream(folder_ / name) << "x";
        }
        fs::current_path(folder_);
    }
    void TearDown() override { fs::current_path(previous_); }

    test::TempDir dir_;
    fs::path folder_;
    fs::path previous_;
};

TEST_F(DosDirectory, SubdirectoryBeginsWithTheDotEntries) {
    const Listing listing = List("*.*", AllEntriesMask);
    ASSERT_GE(listing.size(), 2u);
    EXPECT_EQ(listing[0].name, ".");
    EXPECT_EQ(listing[1].name, "..");
}

TEST_F(DosDirectory, AttributesComeFromTheEntries) {
    const auto names = ByName(List("*.*", AllEntriesMask));
    const std::map<std::string, std::uint8_t> expected{
        {".", DosAttribute::Directory},
        {"..", DosAttribute::Directory},
        {"SUB", DosAttribute::Directory},
        {"A.VDT", DosAttribute::Archive},
        {"b.vdt", DosAttribute::Archive},
        {"README", DosAttribute::Archive},
        {".cache", DosAttribute::Archive | DosAttribute::Hidden},
    };
    EXPECT_EQ(names, expected);
}

struct MaskCase {
    const char* name;
    std::string pattern;
    std::uint8_t mask;
    std::vector<std::string> found;
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class DosDirectorySearch : public DosDirectory, public testing::WithParamInterface<MaskCase> {};

TEST_P(DosDirectorySearch, FindsTheNamesAsked) {
    std::vector<std::string> names;
    for (const auto& entry : List(GetParam().pattern, GetParam().mask)) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, DosDirectorySearch,
    testing::Values(
        MaskCase{"NormalFilesOnly", "*.*", 0x00, {"A.VDT", "README", "b.vdt"}},
        MaskCase{"WithHidden", "*.*", DosAttribute::Hidden, {".cache", "A.VDT", "README", "b.vdt"}},
        MaskCase{"WithDirectories",
                 "*.*",
                 DosAttribute::Directory,
                 {".", "..", "A.VDT", "README", "SUB", "b.vdt"}},
        MaskCase{"ExtensionWhateverTheCase", "*.VDT", AllEntriesMask, {"A.VDT", "b.vdt"}},
        MaskCase{"OneCharacter", "?.vdt", AllEntriesMask, {"A.VDT", "b.vdt"}},
        MaskCase{"NameWithoutExtension", "READ*.*", AllEntriesMask, {"README"}}));

TEST_F(DosDirectory, EndOfSearchIsNoMoreFiles) {
    DosDirectoryEntry entry;
    ASSERT_TRUE(FindFirst("README", AllEntriesMask, entry));
    EXPECT_FALSE(FindNext(entry));
    EXPECT_EQ(DirectoryLastError(), DosError::NoMoreFiles);
    EXPECT_FALSE(FindNext(entry));
    EXPECT_FALSE(FindFirst("NOTHING.*", AllEntriesMask, entry));
    EXPECT_EQ(DirectoryLastError(), DosError::NoMoreFiles);
}

TEST_F(DosDirectory, RootListsNoDotEntries) {
    const auto names = ByName(List("/*.*", AllEntriesMask));
    EXPECT_EQ(names.count("."), 0u);
    EXPECT_EQ(names.count(".."), 0u);
}

TEST_F(DosDirectory, ChangesIntoAndOutOfASubdirectory) {
    ASSERT_TRUE(ChangeDirectory("SUB"));
    EXPECT_EQ(fs::current_path(), fs::canonical(folder_ / "SUB"));
    ASSERT_TRUE(ChangeDirectory(".."));
    EXPECT_EQ(fs::current_path(), fs::canonical(folder_));
    EXPECT_FALSE(ChangeDirectory("MISSING"));
    EXPECT_EQ(DirectoryLastError(), DosError::PathNotFound);
    EXPECT_FALSE(ChangeDirectory("README"));
    EXPECT_EQ(fs::current_path(), fs::canonical(folder_));
}

}  // namespace
}  // namespace orbelune::pc
