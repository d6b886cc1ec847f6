#pragma once
// What a page cell looks like on a Minitel: the page's cells as the terminal model's cells,
// so that the page can be compared with what a Minitel shows and drawn as it shows it.
#include <array>
#include <cstdint>
#include <functional>

#include "minitel/Minitel.h"
#include "page/PageModel.h"

namespace orbelune {

// The look of the cell at (row, column) of the page, rows 1..24 and columns 1..40: its
// character as the Minitel shows it (the nearest it has), a mosaic as its pattern, a large
// character's covered cells as the part of it they show, its colours and attributes. A
// marker left over from a large character that is no longer there looks blank, as does an
// empty cell.
minitel::Cell LookOfCell(int row, int column);

// The serial attributes a delimiter starts: background, underline and conceal.
struct ZoneLook {
    std::uint8_t background = 0;
    bool underline = false;
    bool conceal = false;
};

// How a Minitel reads the serial attributes at a cell: the zone in force before it, and
// whether the cell starts a zone (a space written as a delimiter, or a part of a large one)
// and which.
struct CellZones {
    ZoneLook before;
    bool starts = false;
    ZoneLook started;
};
CellZones ZonesAt(int row, int column);

// The look of rows 1..24; row 0 is left blank.
minitel::Screen LookOfPage();

// The look and the zones of every cell of rows 1..24, read in one pass, for a reader that
// asks about many cells of a page that does not change meanwhile (each LookOfCell reads the
// rows below the cell again).
struct PageLooks {
    minitel::Screen looks{};  // [row][column]
    std::array<std::array<CellZones, minitel::Columns + 1>, minitel::Rows> zones{};

    const minitel::Cell& Look(int row, int column) const { return looks[row][column]; }
    const CellZones& Zones(int row, int column) const { return zones[row][column]; }
};
PageLooks ReadPageLooks();

// Makes the cell a space of normal size holding `zone`, in the zone's background.
void MakeSpaceOfZone(PageCell& cell, const ZoneLook& zone);

// Gives every character of rows 1..24 but the spaces that `delimiter` names (a stream wrote
// them as delimiters) the conceal of the zone it stands in, as the page reads it once whole: a
// Minitel starts a zone only at a delimiter, and shows any other character, a plain space
// too, in the conceal in force, though another ran there when it was written.
void SettlePlainSpaces(const std::function<bool(int column, int row)>& delimiter);

// The looks of rows `first` to `last` alone, into `looks`; its other rows stay as they were.
void ReadRowLooks(int first, int last, minitel::Screen& looks);

}  // namespace orbelune
