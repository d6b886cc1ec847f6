#pragma once
// The DOS directory services: find first and find next over the entries of a directory,
// and the change of the current directory. Entries come in the order the directory holds
// them, unsorted; a subdirectory lists "." and ".." first, the root lists neither.
#include <cstdint>
#include <string>

namespace orbelune::pc {

namespace DosAttribute {
inline constexpr std::uint8_t ReadOnly = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
inline constexpr std::uint8_t System = 0x04;
inline constexpr std::uint8_t VolumeLabel = 0x08;
inline constexpr std::uint8_t Directory = 0x10;
inline constexpr std::uint8_t Archive = 0x20;
}  // namespace DosAttribute

// Every kind of entry: normal, read-only, hidden, system, volume label, directory, archive.
inline constexpr std::uint8_t AllEntriesMask = 0x3F;

struct DosDirectoryEntry {
    std::string name;  // whole, however long the host's name is
    std::uint8_t attribute;
};

// Starts a search for the names that match the pattern ("*.*" matches every name; "?" one
// character, "*" any run, without regard to case). A directory part before the last "/"
// names the directory searched, else the current one is. Hidden, system and directory
// entries are found only when the mask holds their bit. False when nothing is found:
// error 18 (no more files), or 3 when the directory cannot be read.
bool FindFirst(const std::string& pattern, std::uint8_t attributeMask, DosDirectoryEntry& entry);
// The next entry of the search; false, with error 18, after the last one.
bool FindNext(DosDirectoryEntry& entry);
// Changes the current directory; false, with error 3, when it cannot.
bool ChangeDirectory(const std::string& path);
// The error of the last failed directory operation, 0 after a success.
int DirectoryLastError();

}  // namespace orbelune::pc
