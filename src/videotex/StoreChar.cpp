// Character placement: the serial (zone) attributes of alphanumeric mode, the large
// characters with their marker cells, the drawing of the cell and the advance of the
// cursor; and the carrying of a new zone along the row.
#include "display/Driver.h"
#include "page/CoveredCells.h"
#include "page/PageLook.h"
#include "page/PageModel.h"
#include "videotex/Decoder.h"
#include "videotex/DecoderSteps.h"

namespace orbelune {

namespace {

// The attributes one character is placed with: working copies of the drawing state.
struct Look {
    std::uint8_t size;
    std::uint8_t foreground;
    std::uint8_t background;
    std::uint8_t underline;
    std::uint8_t inverse;
    bool delimiter;  // a space while a zone attribute waits: it starts a zone
};

int ScreenRow(int pageRow) {
    return pageRow + 1;
}

// Moves the cursor on after a character of the given size.
void Advance(std::uint8_t size, bool withZoneReset) {
    const int step = IsWide(size) ? 2 : 1;
    const int column = DrawState.column + step;
    if (column <= LastColumn) {
        DrawState.column = static_cast<std::uint8_t>(column);
        return;
    }
    if (DrawState.row == 0) {
        // The status row does not wrap: further characters overwrite its last column.
        DrawState.column = LastColumn;
        return;
    }
    const int rows = IsTall(size) ? 2 : 1;
    int row = DrawState.row + rows;
    if (row > LastRow) row = rows;
    DrawState.column = 1;
    DrawState.row = static_cast<std::uint8_t>(row);
    if (withZoneReset) ZoneReset();
}

// A mosaic shows its own background, which the letters after it take as their zone, and ends
// the underline: the run on its right that continued the old zone now continues this one.
void PlaceMosaic(std::uint8_t ch, PageCell& cell, const PageCell& before, const Look& look) {
    const int column = DrawState.column;
    const int row = DrawState.row;
    PutCell(column, ScreenRow(row), ch, 1, Size::Normal, look.foreground, look.background, 1,
            look.underline, 0, DrawState.blink);
    PageCell zone = before;
    zone.zoneBackground = look.background;
    zone.zoneUnderline = 0;
    PropagateZone(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column), before, zone);
    cell.code = ch;
    cell.size = Size::Normal;
    cell.foreground = look.foreground;
    cell.background = look.background;
    cell.mosaic = 1;
    cell.underline = look.underline;
    cell.inverse = 0;
    Advance(Size::Normal, false);
}

bool StartsOwnZone(const PageCell& cell, const PageCell& left);

// The large character covering the marker at (column, row), or null when none covers it now.
const PageCell* OwnerOfMarker(int column, int row) {
    const std::uint8_t code = PageGrid[column][row].code;
    const bool right = code == RightHalfCode || code == UpperRightCode;
    const bool upper = code == UpperHalfCode || code == UpperRightCode;
    if (!right && !upper) return nullptr;
    const int ownerColumn = right ? column - 1 : column;
    const int ownerRow = upper ? row + 1 : row;
    if (ownerColumn < 1 || ownerRow > LastRow) return nullptr;
    const PageCell& owner = PageGrid[ownerColumn][ownerRow];
    if (owner.code < FirstCharacterCode || owner.mosaic == 1) return nullptr;
    if ((right && !IsWide(owner.size)) || (upper && !IsTall(owner.size))) return nullptr;
    return &owner;
}

// A cell the stream wrote as a delimiter that still holds it, and the record of one written
// (defined below).
bool StillWrittenDelimiter(const PageCell& cell, int column, int row);
void RecordDelimiter(const PageCell& cell, int column, int row, bool delimiter);

// The upper half, at (column, row), of a large delimiter the stream wrote on the row below: it
// starts that delimiter's zone on this row. A large space written as a plain character is
// none, whatever zone the cell on its left holds.
bool UpperHalfOfDelimiter(int column, int row) {
    const std::uint8_t code = PageGrid[column][row].code;
    if (code != UpperHalfCode && code != UpperRightCode) return false;
    const PageCell* owner = OwnerOfMarker(column, row);
    if (owner == nullptr) return false;
    const int ownerColumn = code == UpperRightCode ? column - 1 : column;
    return StillWrittenDelimiter(*owner, ownerColumn, row + 1);
}

// The cell whose zone runs on to the cell right of (column, row), as a Minitel reads the row:
// a right half holds its character's zone; an upper half, whose character stands on the row
// below, starts a zone on this row only when that character was written as a delimiter and
// still holds its zone, and otherwise lets the zone on its left run through it.
const PageCell& ZoneHolder(int column, int row) {
    for (;; --column) {
        const PageCell& cell = PageGrid[column][row];
        const PageCell* owner = column >= 1 ? OwnerOfMarker(column, row) : nullptr;
        if (owner == nullptr) return cell;
        if (cell.code == RightHalfCode || UpperHalfOfDelimiter(column, row)) return *owner;
    }
}

// The conceal of the zone a character lands in at (column, row): empty cells, which end the
// background and the underline, leave the conceal running.
std::uint8_t ConcealBefore(int column, int row) {
    int left = column - 1;
    while (left >= 1 && PageGrid[left][row].code == EmptyCode) --left;
    return ZoneHolder(left, row).conceal;
}

// A delimiter starts its zone with the background and underline the terminal holds, the ones
// the escapes set; any other character continues the zone of the cell to its left (its
// background, underline and conceal), black at the start of a row, whatever the terminal
// holds. A mosaic ends the underline before it.
void TakeZone(PageCell& cell, int column, int row, Look& look) {
    if (look.delimiter) {
        // The delimiter of an underline shows none itself.
        if (PendingZone.underline == '1') look.underline = 0;
        ClearPendingZone();
        return;
    }
    const PageCell& left = ZoneHolder(column - 1, row);
    const std::uint8_t underline = left.mosaic == 0 && left.zoneUnderline == 1 ? 1 : 0;
    look.background = left.zoneBackground;
    look.underline = underline;
    cell.zoneBackground = left.zoneBackground;
    cell.zoneUnderline = underline;
    cell.conceal = ConcealBefore(column, row);
}

void SetZone(PageCell& cell, const Look& look) {
    cell.zoneBackground = look.background;
    cell.zoneUnderline = look.underline;
}

void WriteCell(PageCell& cell, std::uint8_t code, std::uint8_t size, const Look& look) {
    cell.code = code;
    cell.size = size;
    cell.foreground = look.foreground;
    cell.background = look.background;
    cell.mosaic = 0;
    cell.underline = look.underline;
    cell.inverse = look.inverse;
}

// A covered part of a large character: it takes the character's zone and attributes.
void WriteMarker(PageCell& cell, std::uint8_t code, std::uint8_t size, const Look& look) {
    SetZone(cell, look);
    WriteCell(cell, code, size, look);
    cell.underlineEnd = 0;
    cell.blink = DrawState.blink;
    cell.conceal = DrawState.conceal;
}

// The cells a large character covers. On row 1 the cells above are status-row cells: they
// take the zone only, and stay what they show. The status row itself never holds a tall
// character (the size escapes refuse it there and the cursor reaches it only by US, which
// sets the normal size), so its missing row above is never looked at.
// A large character's part written over a large space leaves that space's other parts, as the
// character written over it does (defined below).
void KeepPartsOfSpace(int column, int row);

void WriteNeighbours(int column, int row, const Look& look) {
    const bool hasAbove = row > 0;
    const bool roomAbove = row > 1;
    switch (look.size) {
        case Size::DoubleHeight:
            if (hasAbove) SetZone(PageGrid[column][row - 1], look);
            if (roomAbove) {
                KeepPartsOfSpace(column, row - 1);
                WriteMarker(PageGrid[column][row - 1], UpperHalfCode, Size::DoubleHeight, look);
            }
            break;
        case Size::DoubleWidth:
            WriteMarker(PageGrid[column + 1][row], RightHalfCode, Size::DoubleWidth, look);
            break;
        case Size::DoubleSize:
            WriteMarker(PageGrid[column + 1][row], RightHalfCode, Size::Normal, look);
            if (hasAbove) {
                SetZone(PageGrid[column][row - 1], look);
                SetZone(PageGrid[column + 1][row - 1], look);
            }
            if (roomAbove) {
                KeepPartsOfSpace(column, row - 1);
                KeepPartsOfSpace(column + 1, row - 1);
                WriteMarker(PageGrid[column][row - 1], UpperHalfCode, Size::Normal, look);
                WriteMarker(PageGrid[column + 1][row - 1], UpperRightCode, Size::Normal, look);
            }
            break;
        default:
            break;
    }
}

// A large delimiter starts its zone on both rows it covers. The page shows a zone start only at
// a space whose zone differs from the one its row reads before it: when the delimiter's own
// row already reads its zone there but the row above reads another, its upper halves become
// spaces holding that zone, which start it on the row above as the Minitel does.
void StartZoneAboveLargeDelimiter(const PageCell& delimiter, int column, int row) {
    if (!IsTall(delimiter.size) || row < 2 || ZonesAt(row, column).starts) return;
    const ZoneLook zone{delimiter.zoneBackground, delimiter.zoneUnderline == 1,
                        delimiter.conceal == 1};
    ForEachCoveredCell(delimiter.size, column, row, [&](int c, int r, std::uint8_t code) {
        if (r != row - 1 || c > LastColumn || PageGrid[c][r].code != code) return;
        const ZoneLook above = ZonesAt(r, c).before;
        if (above.background == zone.background && above.underline == zone.underline &&
            above.conceal == zone.conceal)
            return;
        PageCell& upper = PageGrid[c][r];
        const PageCell old = upper;
        MakeSpaceOfZone(upper, zone);
        RecordDelimiter(upper, c, r, true);
        PropagateZone(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c), old, upper);
    });
}

void PlaceAlphanumeric(std::uint8_t ch, PageCell& cell, const PageCell& before, Look& look) {
    const int column = DrawState.column;
    const int row = DrawState.row;
    TakeZone(cell, column, row, look);
    const std::uint8_t code = G0Translation(ch);
    PutCell(column, ScreenRow(row), code, 1, look.size, look.foreground, look.background, 0,
            look.underline, look.inverse, DrawState.blink);
    PropagateZone(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column), before, cell);
    WriteCell(cell, code, look.size, look);
    WriteNeighbours(column, row, look);
    if (look.delimiter) StartZoneAboveLargeDelimiter(cell, column, row);
    Advance(look.size, true);
}

// The part of a large character at (column, row) that a zone change also reaches, while it is
// still there: a character written over it since then keeps its own zone.
void CarryZoneToMarker(int column, int row, std::uint8_t code, const PageCell& from) {
    if (column > LastColumn || row < 0) return;
    PageCell& marker = PageGrid[column][row];
    if (marker.code != code) return;
    marker.background = from.background;
    marker.underline = from.underline;
    marker.zoneBackground = from.zoneBackground;
    marker.zoneUnderline = from.zoneUnderline;
    marker.code = code;
}

void CarryZoneToMarkers(int column, int row, const PageCell& cell) {
    ForEachCoveredCell(cell.size, column, row, [&cell](int c, int r, std::uint8_t code) {
        CarryZoneToMarker(c, r, code, cell);
    });
}

// A cell where a zone run ends: an empty cell, an underline delimiter or a mosaic.
bool EndsZoneRun(const PageCell& cell) {
    return cell.code == EmptyCode || cell.underlineEnd == 1 || cell.mosaic == 1;
}

// A large space written over leaves its other parts as a Minitel does: each that still stands
// there, its right half and its upper halves on the row above, becomes a space in the zone its
// row reads at it, the part of a delimiter starting its zone, and staying a delimiter.
void KeepPartsOfSpace(int column, int row) {
    const PageCell& old = PageGrid[column][row];
    if (old.code != Videotex::Space || old.mosaic == 1 || old.size == Size::Normal) return;
    ForEachCoveredCell(old.size, column, row, [](int c, int r, std::uint8_t code) {
        if (r < 1 || c > LastColumn || PageGrid[c][r].code != code) return;
        const CellZones zones = ZonesAt(r, c);
        const ZoneLook zone = zones.starts ? zones.started : zones.before;
        PageCell& part = PageGrid[c][r];
        MakeSpaceOfZone(part, zone);
        RecordDelimiter(part, c, r, zones.starts);
    });
}

// A cell the stream wrote as a delimiter that still holds it, the zone it started unchanged.
bool StillWrittenDelimiter(const PageCell& cell, int column, int row) {
    const WrittenDelimiter& written = WrittenDelimiters()[column][row];
    return written.written && cell.code == Videotex::Space && cell.mosaic == 0 &&
           cell.zoneBackground == written.zoneBackground &&
           cell.zoneUnderline == written.zoneUnderline && cell.conceal == written.conceal;
}

void RecordDelimiter(const PageCell& cell, int column, int row, bool delimiter) {
    WrittenDelimiters()[column][row] =
        delimiter && cell.mosaic == 0
            ? WrittenDelimiter{true, cell.zoneBackground, cell.zoneUnderline, cell.conceal}
            : WrittenDelimiter{};
}

// A space whose zone (background, underline or conceal) is not the one of the cell to its left
// was written as a delimiter: a Minitel starts its zone there whatever is written before it, as
// when zones are drawn from right to left.
bool StartsOwnZone(const PageCell& cell, const PageCell& left) {
    return cell.code == Videotex::Space && cell.mosaic == 0 &&
           (cell.zoneBackground != left.zoneBackground ||
            cell.zoneUnderline != left.zoneUnderline || cell.conceal != left.conceal);
}

// A waiting conceal or reveal starts at the space that validates it, in alphanumeric mode.
void TakeConceal(std::uint8_t ch) {
    PendingConcealRecord& pending = PendingConceal();
    if (pending.waiting == 0 || DrawState.mosaicMode != 0 || ch != Videotex::Space) return;
    DrawState.conceal = pending.conceal;
    pending.waiting = 0;
}

}  // namespace

WrittenDelimiterGrid& WrittenDelimiters() {
    static auto* const delimiters = new WrittenDelimiterGrid{};
    return *delimiters;
}

void ForgetWrittenDelimiters() {
    WrittenDelimiters() = WrittenDelimiterGrid{};
}

void SettleStreamSpaces() {
    SettlePlainSpaces([](int column, int row) {
        return StillWrittenDelimiter(PageGrid[column][row], column, row);
    });
}

void StoreChar(std::uint8_t ch) {
    const int column = DrawState.column;
    const int row = DrawState.row;
    KeepPartsOfSpace(column, row);
    PageCell& cell = PageGrid[column][row];
    const PageCell before = cell;
    const bool delimiter =
        ch == Videotex::Space && (PendingZone.background == '1' || PendingZone.underline == '1' ||
                                  PendingConceal().waiting != 0);
    Look look{DrawState.size,      DrawState.foreground, DrawState.background,
              DrawState.underline, DrawState.inverse,    delimiter};

    DrawState.lastChar = ch;
    SetZone(cell, look);
    TakeConceal(ch);
    cell.blink = DrawState.blink;
    cell.conceal = DrawState.conceal;
    if (ch == Videotex::Space && UnderlineStopped == 1) cell.underlineEnd = 1;
    UnderlineStopped = 0;
    look.size = SizeAtColumn(column, look.size);

    if (DrawState.mosaicMode == 1) {
        PlaceMosaic(ch, cell, before, look);
    } else {
        PlaceAlphanumeric(ch, cell, before, look);
    }
    RecordDelimiter(cell, column, row, delimiter);
}

void PropagateZone(std::uint8_t row, std::uint8_t column, const PageCell& before,
                   const PageCell& zone) {
    const std::uint8_t newBackground = zone.zoneBackground;
    const std::uint8_t newUnderline = zone.zoneUnderline;
    if (column >= LastColumn) return;
    const PageCell& right = PageGrid[column + 1][row];
    if (EndsZoneRun(right) || StartsOwnZone(right, before) ||
        StillWrittenDelimiter(right, column + 1, row) || UpperHalfOfDelimiter(column + 1, row))
        return;
    if (right.background == newBackground && right.underline == newUnderline) return;
    // The run to recolour: the cells that share the right neighbour's old attributes.
    const std::uint8_t oldBackground = right.background;
    const std::uint8_t oldUnderline = right.underline;

    for (int c = column + 1;; ++c) {
        PageCell& cell = PageGrid[c][row];
        if (cell.mosaic == 1) return;
        cell.background = newBackground;
        cell.underline = newUnderline;
        cell.zoneBackground = newBackground;
        cell.zoneUnderline = newUnderline;
        // Only a character covers cells of its own: a marker, perhaps left over from an
        // overwritten large character, must not turn the cell beside it into a marker.
        if (cell.code >= FirstCharacterCode) {
            PutCell(c, ScreenRow(row), cell.code, 1, cell.size, cell.foreground, cell.background,
                    cell.mosaic, cell.underline, cell.inverse, cell.blink);
            CarryZoneToMarkers(c, row, cell);
            // A wide character's right half took the new zone with it: the run goes on after it.
            if (IsWide(cell.size) && c < LastColumn && PageGrid[c + 1][row].code == RightHalfCode)
                ++c;
        }
        if (c == LastColumn) return;
        const PageCell& next = PageGrid[c + 1][row];
        if (EndsZoneRun(next) || next.background != oldBackground ||
            next.underline != oldUnderline || StillWrittenDelimiter(next, c + 1, row) ||
            UpperHalfOfDelimiter(c + 1, row))
            return;
    }
}

}  // namespace orbelune
