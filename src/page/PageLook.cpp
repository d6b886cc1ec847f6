#include "page/PageLook.h"

#include <array>
#include <utility>

#include "page/CharacterMap.h"
#include "page/PageModel.h"

// A Minitel reads each row from the left: a delimiter (a space written while a serial
// attribute waits) starts a zone, a mosaic gives the zone its own background, an empty cell
// ends it, and every character shows the zone it stands in. The page holds, for each cell,
// the zone the decoder or the editor gave it; a space whose zone differs from the one the
// row reads before it is where a stream starts that zone. Characters then show the row's
// zone, whatever background they hold, as the Minitel would show them.
namespace orbelune {

namespace {

bool IsCharacter(const PageCell& cell) {
    return cell.code >= FirstCharacterCode;
}

// A mosaic cell whose code lies outside the mosaic set shows as a character.
bool ShowsMosaic(const PageCell& cell) {
    return cell.mosaic == 1 && IsMosaicCode(cell.code);
}

struct Owner {
    int columnOffset;  // where the large character's own cell lies from the marker
    int rowOffset;
    std::uint8_t part;
};

// Where each marker's character lies, and which part of it the marker shows.
bool OwnerOfMarker(std::uint8_t code, Owner& owner) {
    switch (code) {
        case RightHalfCode:
            owner = Owner{-1, 0, minitel::RightHalf};
            return true;
        case UpperHalfCode:
            owner = Owner{0, 1, minitel::UpperHalf};
            return true;
        case UpperRightCode:
            owner = Owner{-1, 1, minitel::RightHalf | minitel::UpperHalf};
            return true;
        default:
            return false;
    }
}

// The character covers the marker when its size reaches that far.
bool Covers(const PageCell& character, std::uint8_t part) {
    if (!IsCharacter(character) || ShowsMosaic(character)) return false;
    if ((part & minitel::RightHalf) != 0 && !IsWide(character.size)) return false;
    if ((part & minitel::UpperHalf) != 0 && !IsTall(character.size)) return false;
    return true;
}

// The large character that covers a marker at (row, column), when it still reaches it.
bool LiveOwner(int row, int column, Owner& owner) {
    if (!OwnerOfMarker(PageGrid[column][row].code, owner)) return false;
    const int ownerRow = row + owner.rowOffset;
    const int ownerColumn = column + owner.columnOffset;
    if (ownerRow > LastRow || ownerColumn < 1) return false;
    return Covers(PageGrid[ownerColumn][ownerRow], owner.part);
}

bool operator==(const ZoneLook& a, const ZoneLook& b) {
    return a.background == b.background && a.underline == b.underline && a.conceal == b.conceal;
}

ZoneLook ZoneOf(const PageCell& cell) {
    return ZoneLook{cell.zoneBackground, cell.zoneUnderline == 1, cell.conceal == 1};
}

// One row as a Minitel reads it: the zone in force at each cell, and the cells that start one.
struct RowReading {
    std::array<ZoneLook, PageColumns> before{};
    std::array<bool, PageColumns> starts{};
    std::array<ZoneLook, PageColumns> started{};
};

using PageReading = std::array<RowReading, PageRows + 1>;

// A space a stream wrote as a plain character, for the reading that settles them.
using PlainSpace = std::function<bool(int column, int row)>;

// Every character but a delimiter shows the conceal in force: a space is one only when the
// stream wrote it as one.
bool TakesConcealInForce(const PageCell& cell, int column, int row, const PlainSpace& plain) {
    if (!IsCharacter(cell)) return false;
    if (cell.code != ' ' || ShowsMosaic(cell)) return true;
    return plain(column, row);
}

// A large delimiter the stream wrote at (column, row), whose own row reads its zone before it,
// where the row above reads another: its upper half starts that zone there.
bool StartsAboveOnly(int column, int row, const ZoneLook& above, const PlainSpace& plain) {
    const PageCell& delimiter = PageGrid[column][row];
    return delimiter.code == ' ' && delimiter.mosaic == 0 && !plain(column, row) &&
           !(ZoneOf(delimiter) == above);
}

// Reads `row`, the readings of the rows below it already made (the upper halves of their
// large delimiters start zones here). Where `plain` is given, the page is settled as the row
// is read: every character but a delimiter takes the conceal in force, and the upper half of
// a large delimiter whose own row reads its zone before it starts that zone here.
void ReadRow(int row, PageReading& reading, const PlainSpace* plain = nullptr) {
    RowReading& r = reading[row];
    ZoneLook zone{};
    for (int column = 1; column <= LastColumn; ++column) {
        r.before[column] = zone;
        PageCell& cell = PageGrid[column][row];
        if (plain != nullptr && TakesConcealInForce(cell, column, row, *plain))
            cell.conceal = zone.conceal ? 1 : 0;
        Owner owner{};
        if (OwnerOfMarker(cell.code, owner)) {
            if (!LiveOwner(row, column, owner)) {
                zone = ZoneLook{Colour::Black, false, zone.conceal};
                continue;
            }
            const int ownerRow = row + owner.rowOffset;
            const int ownerColumn = column + owner.columnOffset;
            // The parts of a large delimiter are delimiters too.
            if (reading[ownerRow].starts[ownerColumn]) {
                r.starts[column] = true;
                r.started[column] = reading[ownerRow].started[ownerColumn];
                zone = r.started[column];
            } else if (plain != nullptr && ownerRow != row &&
                       StartsAboveOnly(ownerColumn, ownerRow, zone, *plain)) {
                // A zone its own row came to read before it: the upper half becomes a space
                // that starts it here.
                MakeSpaceOfZone(cell, ZoneOf(PageGrid[ownerColumn][ownerRow]));
                r.starts[column] = true;
                r.started[column] = ZoneOf(cell);
                zone = r.started[column];
            }
            continue;
        }
        if (!IsCharacter(cell)) {
            zone = ZoneLook{Colour::Black, false, zone.conceal};
        } else if (ShowsMosaic(cell)) {
            // An inverse mosaic is shown, and written, with its colours exchanged: the zone
            // takes the background it shows.
            const std::uint8_t shown = cell.inverse == 1 ? cell.foreground : cell.background;
            zone = ZoneLook{shown, false, zone.conceal};
        } else if (cell.code == ' ' && !(ZoneOf(cell) == zone)) {
            r.starts[column] = true;
            r.started[column] = ZoneOf(cell);
            zone = ZoneOf(cell);
        }
    }
}

// Reads the rows from `row` down to the last, the lowest first.
void ReadRowsFrom(int row, PageReading& reading) {
    for (int r = LastRow; r >= row; --r) ReadRow(r, reading);
}

// A Minitel draws mosaics in normal size, and an inverse mosaic with its colours exchanged.
minitel::Cell MosaicLook(const PageCell& cell, const ZoneLook& zone) {
    minitel::Cell look;
    look.mosaic = true;
    look.pattern = MosaicPattern(cell.code);
    look.separated = cell.underline == 1;
    look.foreground = cell.foreground;
    look.background = cell.background;
    if (cell.inverse == 1) std::swap(look.foreground, look.background);
    look.blink = cell.blink == 1;
    look.conceal = zone.conceal;
    return look;
}

// A character in the zone it stands in; a delimiter shows the zone it starts, never
// underlined, and the conceal of the zone before it.
minitel::Cell CharacterLook(const PageCell& character, const RowReading& r, int column) {
    const ZoneLook& zone = r.starts[column] ? r.started[column] : r.before[column];
    minitel::Cell look;
    look.ch = MinitelCharacter(character.code);
    look.foreground = character.foreground;
    look.background = zone.background;
    look.size = character.size;
    look.underline = zone.underline && !r.starts[column];
    look.inverse = character.inverse == 1;
    look.blink = character.blink == 1;
    look.conceal = r.before[column].conceal;
    return look;
}

minitel::Cell CellLook(int row, int column, const PageReading& reading) {
    const PageCell& cell = PageGrid[column][row];
    const RowReading& r = reading[row];
    if (IsCharacter(cell)) {
        if (ShowsMosaic(cell)) return MosaicLook(cell, r.before[column]);
        return CharacterLook(cell, r, column);
    }
    Owner owner{};
    if (!LiveOwner(row, column, owner)) return minitel::Cell{};
    const PageCell& character = PageGrid[column + owner.columnOffset][row + owner.rowOffset];
    minitel::Cell look = CharacterLook(character, r, column);
    // A delimiter's parts are all delimiters: none shows which part it is.
    if (!r.starts[column]) look.part = owner.part;
    return look;
}

}  // namespace

void MakeSpaceOfZone(PageCell& cell, const ZoneLook& zone) {
    cell.code = ' ';
    cell.size = Size::Normal;
    cell.background = zone.background;
    cell.zoneBackground = zone.background;
    cell.underline = 0;
    cell.zoneUnderline = zone.underline ? 1 : 0;
    cell.conceal = zone.conceal ? 1 : 0;
}

minitel::Cell LookOfCell(int row, int column) {
    PageReading reading;
    ReadRowsFrom(row, reading);
    return CellLook(row, column, reading);
}

CellZones ZonesAt(int row, int column) {
    PageReading reading;
    ReadRowsFrom(row, reading);
    const RowReading& r = reading[row];
    return CellZones{r.before[column], r.starts[column], r.started[column]};
}

minitel::Screen LookOfPage() {
    return ReadPageLooks().looks;
}

PageLooks ReadPageLooks() {
    PageReading reading;
    ReadRowsFrom(1, reading);
    PageLooks page;
    for (int row = 1; row <= LastRow; ++row) {
        const RowReading& r = reading[row];
        for (int column = 1; column <= LastColumn; ++column) {
            page.looks[row][column] = CellLook(row, column, reading);
            page.zones[row][column] =
                CellZones{r.before[column], r.starts[column], r.started[column]};
        }
    }
    return page;
}

void SettlePlainSpaces(const std::function<bool(int column, int row)>& delimiter) {
    const PlainSpace plain = [&delimiter](int column, int row) { return !delimiter(column, row); };
    PageReading reading;
    for (int row = LastRow; row >= 1; --row) ReadRow(row, reading, &plain);
}

void ReadRowLooks(int first, int last, minitel::Screen& looks) {
    PageReading reading;
    ReadRowsFrom(first, reading);
    for (int row = first; row <= last; ++row)
        for (int column = 1; column <= LastColumn; ++column)
            looks[row][column] = CellLook(row, column, reading);
}

}  // namespace orbelune
