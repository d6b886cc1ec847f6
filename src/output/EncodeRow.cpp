#include "output/EncodeRow.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "minitel/Codes.h"
#include "output/Encoder.h"
#include "page/PageLook.h"
#include "page/PageModel.h"

namespace orbelune {

namespace {

using minitel::Cell;
namespace esc = vtx::esc;

constexpr int MaxRepeat = 63;

// A cell of a large character's upper half, which the row below writes; the parts of a
// large delimiter show no part, so the page's marker tells, with the zone the part starts. A
// marker whose character is gone is no part of anything: it shows an empty cell.
bool IsUpperPart(const PageLooks& page, int row, int column) {
    const std::uint8_t code = PageGrid[column][row].code;
    if (row == LastRow || (code != UpperHalfCode && code != UpperRightCode)) return false;
    return (page.Look(row, column).part & minitel::UpperHalf) != 0 ||
           page.Zones(row, column).starts;
}

bool SameZone(const ZoneLook& a, const ZoneLook& b) {
    return a.background == b.background && a.underline == b.underline && a.conceal == b.conceal;
}

// A marker of a large character's part.
bool IsMarker(int row, int column) {
    const std::uint8_t code = PageGrid[column][row].code;
    return code == UpperHalfCode || code == UpperRightCode || code == RightHalfCode;
}

// The right half of a large character, which its character writes.
bool IsRightHalf(int row, int column) {
    return PageGrid[column][row].code == RightHalfCode;
}

// A blank on black is left unwritten: an empty cell of the terminal. A cell that only looks
// blank (a black block, a letter in its background's colour) is written as it stands.
bool LeftEmpty(const Cell& look) {
    if (look.conceal || look.blink) return false;
    if (look.mosaic) return look.pattern == 0 && look.background == Colour::Black;
    const std::uint8_t paper = look.inverse ? look.foreground : look.background;
    return look.ch == U' ' && !look.underline && paper == Colour::Black;
}

// What the terminal writes with, as the bytes sent since the row's address left it.
struct Writing {
    bool mosaic = false;
    std::uint8_t foreground = Colour::White;
    std::uint8_t background = Colour::Black;  // the last taken: a delimiter's or a mosaic's
    bool underline = false;
    bool conceal = false;
    bool separated = false;
    bool inverse = false;
    bool blink = false;
    std::uint8_t size = Size::Normal;
};

class RowWriter {
  public:
    RowWriter(const PageLooks& page, int row, std::string& out, const RowWriting& writing)
        : page_(page), row_(row), out_(out), options_(writing) {}

    void Write() {
        for (int column = 1; column <= LastColumn; ++column) WriteCell(column);
        FlushRepeat();
    }

    // Writes the cells again that a large character of the row below covered, though the
    // page holds something else there: what the page holds was written after it. A cell
    // written after an address takes, in Orbelune's reader, the zone its left neighbour
    // holds rather than the zone the row reads there, so a cell inside a zone is written
    // again from where that zone starts.
    // Brought back from the row below (`fromZoneStart` false), a character is written alone:
    // the cells before it in its zone may be large, and would cover the row above again.
    void RepairCovered(const std::array<bool, PageColumns>& covered, bool fromZoneStart = true) {
        int done = 0;  // the last column written again
        for (int column = 1; column <= LastColumn; ++column) {
            if (!covered[column] || IsUpperPart(page_, row_, column)) continue;
            const int written = OwnedRightHalf(column) ? column - 1 : column;
            if (written <= done) continue;
            const bool zoneStart = fromZoneStart && options_.fromZoneStart;
            const int from = std::max(done + 1, zoneStart ? ZoneStart(written) : written);
            if (from != done + 1 || done == 0) cursor_ = 0;
            for (int c = from; c <= written; ++c) WriteCell(c, true);
            done = WriteWhatItCovers(written, column, covered);
        }
        FlushRepeat();
    }

    // A wide character written again covers the cell after it, which comes back too unless it
    // is that character's right half, and so on while what comes back is wide; and a decoder
    // that carries a rewritten zone along the row stops at the delimiter after it only when
    // that one is written again too. Gives the last column written.
    int WriteWhatItCovers(int written, int column, const std::array<bool, PageColumns>& covered) {
        for (int last = written;;) {
            const int next = last + 1;
            if (next > LastColumn) return last;
            const bool wide = IsWide(page_.Look(row_, last).size);
            if (wide && !IsRightHalf(row_, next)) {
                if (next != column && covered[next]) return last;
                WriteCell(next, true);
                last = next;
                continue;
            }
            const int after = wide ? next + 1 : next;
            if (after > LastColumn || covered[after] || !page_.Zones(row_, after).starts)
                return last;
            WriteCell(after, true);
            return after;
        }
    }

    // Where the zone that `column` stands in starts: the delimiter or mosaic before it, or
    // the column itself when it starts one or no zone runs there.
    int ZoneStart(int column) const {
        // A delimiter starts its zone itself.
        const CellZones& zones = page_.Zones(row_, column);
        const ZoneLook& before = zones.before;
        if (zones.starts ||
            (before.background == Colour::Black && !before.underline && !before.conceal))
            return column;
        for (int start = column - 1; start >= 1; --start) {
            if (!page_.Zones(row_, start).starts && !page_.Look(row_, start).mosaic) continue;
            return OwnedRightHalf(start) ? start - 1 : start;
        }
        return 1;
    }

    // Where the terminal stands once the row is written.
    RowEnd End() const {
        if (!wrapped_ || writing_.conceal || writing_.separated) return RowEnd{};
        return RowEnd{true,
                      writing_.mosaic,
                      writing_.foreground,
                      writing_.background,
                      writing_.underline,
                      writing_.inverse,
                      writing_.blink,
                      writing_.size};
    }

    // The cells of the row above that the row's large characters covered.
    const std::array<bool, PageColumns>& CoveredAbove() const { return coveredAbove_; }

    // The upper halves of the row below's large characters that cells written again covered.
    const std::array<bool, PageColumns>& CoveredBelow() const { return coveredBelow_; }

  private:
    void WriteCell(int column, bool overwrite = false) {
        const Cell look = overwrite && options_.oneRowHigh
                              ? OneRowHigh(column, page_.Look(row_, column))
                              : page_.Look(row_, column);
        const CellZones zones = page_.Zones(row_, column);
        zone_ = zones.before;
        // The row below writes an upper half; one written again already shows it, but for a
        // large delimiter's, whose zone the cells written again after it must take.
        if (IsUpperPart(page_, row_, column)) {
            // A delimiter's upper half a row written again holds the place of comes back
            // from the row below.
            if ((!overwrite || zones.starts) && HoldPlace(column, zones) && overwrite)
                coveredBelow_[column] = true;
            return;
        }
        if (IsRightHalf(row_, column) && column == coveredRight_) return;  // its character wrote it
        // A blank that starts no zone, where no zone runs, is left empty: an empty cell of the
        // terminal. Over something written, a delimiter on black ends the zone as an empty
        // cell does; so it does in a concealed zone, which an empty cell does not end but the
        // address after it would, for Orbelune's reader.
        const PageCell& held = PageGrid[column][row_];
        const bool endsNoZone = zone_.background == Colour::Black && !zone_.underline;
        if (LeftEmpty(look) && !zones.starts && !UpperHalfShows(column, look) &&
            (held.code < FirstCharacterCode || endsNoZone)) {
            const ZoneLook blank{Colour::Black, false, zone_.conceal};
            const bool carriesConceal = zone_.conceal && WrittenAfter(column);
            if (carriesConceal && cursor_ == column && Writes(blank))
                return WriteCharacter(column, look, vtx::Space);
            if (overwrite || column == coveredRight_ || carriesConceal)
                WriteDelimiter(column, look, blank);
            return;
        }
        const PageCell& cell = PageGrid[column][row_];
        if (look.mosaic) return WriteMosaic(column, look, cell.code);
        if (zones.starts) return WriteDelimiter(column, Narrowed(column, look), zones.started);
        // A character a Minitel lacks that goes as a space is written as a delimiter of the
        // zone it shows: Orbelune's reader could take a plain space for the start of another.
        const bool spaceForCharacter =
            look.ch == U' ' && cell.code != vtx::Space && !zone_.underline;
        // A cursor move ends a concealed zone for Orbelune's reader: a space after one takes
        // it up again as a delimiter.
        const bool concealAfterMove = look.ch == U' ' && zone_.conceal &&
                                      (!writing_.conceal || Moves(column, look.size)) &&
                                      !StartsOtherZoneAbove(column, look);
        // A space after a large character's part, which Orbelune's reader takes a zone from
        // when the cursor moved there, starts its zone again; not in an underlined zone, whose
        // spaces a delimiter would show without the underline, nor where a tall one would
        // start its zone on a row above that reads another.
        if (Moves(column, look.size)) zoneFromPart_ = column > 1 && IsMarker(row_, column - 1);
        const bool afterPart = look.ch == U' ' && !zone_.underline && zoneFromPart_ &&
                               options_.zoneAfterPart && !StartsOtherZoneAbove(column, look);
        if (concealAfterMove || afterPart ||
            (look.ch == U' ' && look.size == Size::Normal &&
             (writing_.background != zone_.background || spaceForCharacter)))
            return WriteDelimiter(column, look, zone_);
        WriteCharacter(column, look, cell.code);
    }

    // An upper half the row below writes, inside a zone that cells after it show, or of a
    // large delimiter that starts one: a space, or a delimiter of the same zone, holds its
    // place, so that those cells are written on without an address, after which Orbelune's
    // reader would take their zone from the cell to their left.
    // Gives true when it wrote a delimiter over a large delimiter's upper half.
    bool HoldPlace(int column, const CellZones& zones) {
        // A part that starts the zone already in force, as the right part of a large
        // delimiter does, holds its place as a plain space: Orbelune's reader would not take
        // a delimiter of that zone for one.
        const bool starts = zones.starts && !SameZone(zones.started, zone_);
        const ZoneLook& zone = starts ? zones.started : zone_;
        const bool inZone = zone.background != Colour::Black || zone.underline || zone.conceal;
        if (!inZone || !WrittenAfter(column)) return false;
        const Cell blank;
        if (starts) {
            // In normal size, that it covers nothing of the row above.
            Cell delimiter = page_.Look(row_, column);
            delimiter.size = Size::Normal;
            WriteDelimiter(column, delimiter, zone);
            return true;
        }
        if (cursor_ != column) return false;
        if (Writes(zone)) {
            WriteCharacter(column, blank, vtx::Space);
            return false;
        }
        WriteDelimiter(column, blank, zone);
        return false;
    }

    // A tall blank written again after the row below covered it, written one row high: its
    // upper half on the row above, drawn when the row was first written, stays as it shows,
    // where the blank written tall again would draw it over, as a delimiter would with its
    // zone. Not where that half or the blank is underlined or inverse: Orbelune's reader gives
    // the half it leaves on the row above the zone and polarity written after it.
    Cell OneRowHigh(int column, Cell look) const {
        if (!IsTall(look.size) || look.ch != U' ' || look.mosaic || Marked(look) || row_ == 1)
            return look;
        const CellZones& zones = page_.Zones(row_, column);
        if (zones.before.underline || (zones.starts && zones.started.underline)) return look;
        if (Marked(page_.Look(row_ - 1, column))) return look;
        if (IsWide(look.size) && column < LastColumn && Marked(page_.Look(row_ - 1, column + 1)))
            return look;
        look.size = IsWide(look.size) ? Size::DoubleWidth : Size::Normal;
        return look;
    }

    static bool Marked(const Cell& look) { return look.underline || look.inverse; }

    // A wide delimiter whose right half the page holds something else in is written narrow:
    // it shows the same, and the cell after it is then written on without a cursor move,
    // which would end a concealed zone for Orbelune's reader.
    Cell Narrowed(int column, Cell look) const {
        if (!IsWide(look.size) || column == LastColumn || IsRightHalf(row_, column + 1))
            return look;
        const bool upperRightShown = IsTall(look.size) && row_ > 1 &&
                                     PageGrid[column + 1][row_ - 1].code == UpperRightCode &&
                                     IsUpperPart(page_, row_ - 1, column + 1);
        if (upperRightShown) return look;
        look.size = IsTall(look.size) ? Size::DoubleHeight : Size::Normal;
        return look;
    }

    // A right half comes back with the wide character it belongs to; the parts of a large
    // delimiter show no part, so the character's size tells that it still covers the half.
    bool OwnedRightHalf(int column) const {
        if (!IsRightHalf(row_, column) || column == 1) return false;
        const Cell& half = page_.Look(row_, column);
        if ((half.part & minitel::RightHalf) != 0) return true;
        const CellZones& zones = page_.Zones(row_, column);
        return zones.starts && half.size != Size::Normal &&
               IsWide(page_.Look(row_, column - 1).size) && page_.Zones(row_, column - 1).starts;
    }

    // True when a cell after `column` on the row is written.
    bool WrittenAfter(int column) const {
        for (int next = column + 1; next <= LastColumn; ++next)
            if (!LeftEmpty(page_.Look(row_, next)) || page_.Zones(row_, next).starts) return true;
        return false;
    }

    // A tall space written as a delimiter starts its zone on the row above too: true when that
    // row reads another zone there.
    bool StartsOtherZoneAbove(int column, const Cell& look) const {
        return IsTall(look.size) && row_ > 1 &&
               !SameZone(page_.Zones(row_ - 1, column).before, zone_);
    }

    // True when the terminal writes in `zone`: a space then shows as a delimiter of it would.
    bool Writes(const ZoneLook& zone) const {
        return writing_.background == zone.background && writing_.underline == zone.underline &&
               writing_.conceal == zone.conceal && !writing_.mosaic;
    }

    // A large blank whose upper half shows the zone of the row above, other than an empty
    // cell, is written: only it draws that half.
    bool UpperHalfShows(int column, const Cell& look) const {
        if (!IsTall(look.size) || row_ == 1) return false;
        if (!LeftEmpty(page_.Look(row_ - 1, column))) return true;
        // A black half inside a zone of the row above shows black where that zone would.
        const ZoneLook& above = page_.Zones(row_ - 1, column).before;
        if (above.background != Colour::Black || above.underline) return true;
        // A wide character of the row above would show its right half there.
        const Cell& left = page_.Look(row_ - 1, column - 1);
        if (column > 1 && IsWide(left.size) && (left.part & minitel::RightHalf) == 0) return true;
        return IsWide(look.size) && column < LastColumn &&
               !LeftEmpty(page_.Look(row_ - 1, column + 1));
    }

    void WriteMosaic(int column, const Cell& look, std::uint8_t code) {
        MoveTo(column);
        SelectSet(true);
        SetForeground(look.foreground);
        if (writing_.background != look.background) {
            Escape(static_cast<std::uint8_t>(esc::Background + look.background));
            writing_.background = look.background;
        }
        if (writing_.separated != look.separated) {
            Escape(look.separated ? esc::StartUnderline : esc::StopUnderline);
            writing_.separated = look.separated;
        }
        SetBlink(look.blink);
        Put(std::string(1, static_cast<char>(code)), 1);
    }

    void WriteCharacter(int column, const Cell& look, std::uint8_t code) {
        MoveToWithSize(column, look.size, true);
        SetParallel(look);
        Put(MinitelBytes(code), IsWide(look.size) ? 2 : 1);
        NoteCovered(column, look.size);
    }

    void NoteCovered(int column, std::uint8_t size) {
        const int right = column + 1;
        if (IsWide(size)) coveredRight_ = right;
        // Over an upper half, the row below's character has to be written again.
        if (IsWide(size) && right <= LastColumn && IsUpperPart(page_, row_, right))
            coveredBelow_[right] = true;
        if (!IsTall(size)) return;
        coveredAbove_[column] = true;
        if (IsWide(size) && right <= LastColumn) coveredAbove_[right] = true;
    }

    // A space written while zone attributes wait: it starts `zone`. A space that starts
    // the zone it stands in again gives the terminal that zone's background to write with
    // after an address, for the readers that take a character's background from it.
    void WriteDelimiter(int column, const Cell& look, const ZoneLook& zone) {
        // After a cursor move inside the row, and until a delimiter starts a zone again,
        // Orbelune's reader takes for the delimiter what the zone attributes do not say from
        // the cell to its left, whose zone the terminal no longer writes with.
        const bool explicitZone = UpperPartBefore(column) || zoneUnsaidSinceMove_ ||
                                  (column > 1 && Moves(column, look.size));
        MoveToWithSize(column, look.size, false);
        SelectSet(false);
        SetParallel(look);
        StartZone(zone, explicitZone);
        Put(" ", IsWide(look.size) ? 2 : 1);
        NoteCovered(column, look.size);
    }

    // A character shows the zone's background on a Minitel; some readers give it the
    // background the terminal writes with, which a mosaic's background sets at once.
    void WriteWithZoneBackground() {
        if (writing_.background != zone_.background) {
            SelectSet(true);
            Escape(static_cast<std::uint8_t>(esc::Background + zone_.background));
            writing_.background = zone_.background;
        }
        SelectSet(false);
    }

    // True when the row holds, left of `column`, an upper half of the row below.
    bool UpperPartBefore(int column) const {
        for (int before = 1; before < column; ++before)
            if (IsUpperPart(page_, row_, before)) return true;
        return false;
    }

    // The zone attributes wait for the space that follows; at least one must wait, so
    // that the space is a delimiter. Where Orbelune's reader may carry another zone into the
    // delimiter (`explicitZone`), both the background and the underline are written.
    void StartZone(const ZoneLook& zone, bool explicitZone) {
        zoneFromPart_ = false;
        zoneUnsaidSinceMove_ = false;
        const bool background = writing_.background != zone.background || explicitZone;
        const bool underline = writing_.underline != zone.underline || explicitZone;
        const bool conceal = writing_.conceal != zone.conceal;
        if (background || (!underline && !conceal))
            Escape(static_cast<std::uint8_t>(esc::Background + zone.background));
        if (underline) Escape(zone.underline ? esc::StartUnderline : esc::StopUnderline);
        if (conceal) Escape(zone.conceal ? esc::Conceal : esc::Reveal);
        writing_.background = zone.background;
        writing_.underline = zone.underline;
        writing_.conceal = zone.conceal;
        zone_ = zone;
    }

    void SetParallel(const Cell& look) {
        SetForeground(look.foreground);
        if (writing_.size != look.size) {
            Escape(static_cast<std::uint8_t>(esc::NormalSize + look.size));
            writing_.size = look.size;
        }
        if (writing_.inverse != look.inverse) {
            Escape(look.inverse ? esc::InversePolarity : esc::NormalPolarity);
            writing_.inverse = look.inverse;
        }
        SetBlink(look.blink);
    }

    void SetForeground(std::uint8_t colour) {
        if (writing_.foreground == colour) return;
        Escape(static_cast<std::uint8_t>(esc::Foreground + colour));
        writing_.foreground = colour;
    }

    void SetBlink(bool blink) {
        if (writing_.blink == blink) return;
        Escape(blink ? esc::Blink : esc::Steady);
        writing_.blink = blink;
    }

    // SO and SI end separation, inverse and large sizes; SO also the underline.
    void SelectSet(bool mosaic) {
        if (writing_.mosaic == mosaic) return;
        Control(mosaic ? vtx::SO : vtx::SI);
        writing_.mosaic = mosaic;
        writing_.separated = false;
        writing_.inverse = false;
        writing_.size = Size::Normal;
        if (mosaic) writing_.underline = false;
    }

    // An address where the cursor is not already: it leaves the writing attributes as a
    // fresh terminal has them, and the zone the row shows as it was.
    void MoveTo(int column) {
        if (cursor_ == column) return;
        Control(vtx::US);
        out_.push_back(static_cast<char>(vtx::AddressOffset + row_));
        out_.push_back(static_cast<char>(vtx::AddressOffset + column));
        writing_ = Writing{};
        cursor_ = column;
        zoneUnsaidSinceMove_ = column > 1;
    }

    // True when writing a character of `size` at `column` takes a cursor move.
    bool Moves(int column, std::uint8_t size) const {
        return cursor_ != column || (row_ == 1 && IsTall(size) && writing_.size != size);
    }

    // A double height cannot be chosen on row 1, but one chosen on row 2 stays when the
    // cursor goes up again. The detour follows an address at once, where the terminal writes
    // with nothing that the moves could drop; a character's zone background is taken there
    // too, since the change of set that takes it drops the size.
    void MoveToWithSize(int column, std::uint8_t size, bool zoneBackground) {
        const bool detour =
            row_ == 1 && IsTall(size) && (cursor_ != column || writing_.size != size);
        if (!detour) {
            MoveTo(column);
            if (zoneBackground) WriteWithZoneBackground();
            return;
        }
        cursor_ = 0;
        MoveTo(column);
        Control(vtx::LF);
        if (zoneBackground) WriteWithZoneBackground();
        Escape(static_cast<std::uint8_t>(esc::NormalSize + size));
        Control(vtx::VT);
        writing_.size = size;
    }

    void Escape(std::uint8_t code) {
        Control(vtx::ESC);
        out_.push_back(static_cast<char>(code));
    }

    void Control(std::uint8_t code) {
        FlushRepeat();
        last_.clear();
        out_.push_back(static_cast<char>(code));
    }

    // The same one-byte character again, with nothing sent between, is counted for a
    // repetition; a G2 character is written again, since not every reader repeats one.
    void Put(const std::string& bytes, int width) {
        if (bytes == last_ && bytes.size() == 1 && repeat_ < MaxRepeat) {
            ++repeat_;
        } else {
            FlushRepeat();
            out_ += bytes;
            last_ = bytes;
        }
        cursor_ += width;
        wrapped_ = cursor_ > LastColumn && !IsTall(writing_.size);
        if (cursor_ > LastColumn) cursor_ = 0;
    }

    void FlushRepeat() {
        if (repeat_ == 0) return;
        if (repeat_ == 1) {
            out_ += last_;
        } else {
            out_.push_back(static_cast<char>(vtx::REP));
            out_.push_back(static_cast<char>(vtx::RepeatOffset + repeat_));
        }
        repeat_ = 0;
    }

    const PageLooks& page_;
    int row_;
    std::string& out_;
    RowWriting options_;
    ZoneLook zone_;
    Writing writing_;
    int cursor_ = 0;  // 0: not known, an address is needed
    // Writing went on, after a cursor move, beside a large character's part, whose zone
    // Orbelune's reader gives the cells written until the next delimiter.
    bool zoneFromPart_ = false;
    // An address inside the row left the terminal writing with a zone other than the one the
    // cells after it show; a delimiter says its zone again.
    bool zoneUnsaidSinceMove_ = false;
    bool wrapped_ = false;  // the last character ended the row: the cursor is on the next
    int coveredRight_ = 0;  // the column the last wide character covered
    std::array<bool, PageColumns> coveredAbove_{};
    std::array<bool, PageColumns> coveredBelow_{};
    std::string last_;
    int repeat_ = 0;
};

// A cell is shown as the page holds it when it looks the same and, for a character, is the
// same part of the same size: a half that only looks like another (of a full block, of a
// large blank) is still where a reader rebuilds the page's large character from, and the
// upper half of a large blank written over the lower half of another leaves the reader no
// character for the row above. Only a delimiter's parts show no part.
bool ShownAsHeld(const Cell& shown, const Cell& held, bool delimiter, bool upperPart) {
    if (!minitel::LooksSame(shown, held)) return false;
    if (held.mosaic) return true;
    // A delimiter's own cell shown as the upper half of another large character leaves the
    // reader no delimiter for the upper half above it.
    if (delimiter) return upperPart || (shown.part & minitel::UpperHalf) == 0;
    if (held.ch == U' ')
        return (held.part & minitel::UpperHalf) != 0 || (shown.part & minitel::UpperHalf) == 0;
    return shown.part == held.part && shown.size == held.size;
}

int WrongInRow(const PageLooks& page, const minitel::Terminal& terminal, int row,
               bool upperPartsToCome) {
    int wrong = 0;
    for (int column = 1; column <= LastColumn; ++column) {
        const Cell& look = page.Look(row, column);
        if (upperPartsToCome && IsUpperPart(page, row, column)) continue;
        if (!ShownAsHeld(terminal.At(row, column), look, page.Zones(row, column).starts,
                         IsUpperPart(page, row, column)))
            ++wrong;
    }
    return wrong;
}

int WrongInRow(const PageLooks& page, const minitel::Screen& read, int row, bool upperPartsToCome) {
    int wrong = 0;
    for (int column = 1; column <= LastColumn; ++column) {
        if (upperPartsToCome && IsUpperPart(page, row, column)) continue;
        if (!minitel::LooksSame(read[row][column], page.Look(row, column))) ++wrong;
    }
    return wrong;
}

bool AnyCovered(const std::array<bool, PageColumns>& covered) {
    return std::find(covered.begin(), covered.end(), true) != covered.end();
}

}  // namespace

namespace {

template <typename Shown>
int CellsWrong(const PageLooks& page, const Shown& shown, int row, int top) {
    int wrong = WrongInRow(page, shown, row, true);
    for (int above = TopChecked(row, top); above < row; ++above)
        wrong += WrongInRow(page, shown, above, false);
    return wrong;
}

template <typename Shown>
int FirstRowWrong(const PageLooks& page, const Shown& shown, int row, int top) {
    for (int above = TopChecked(row, top); above < row; ++above)
        if (WrongInRow(page, shown, above, false) > 0) return above;
    return 0;
}

}  // namespace

int CellsShownWrong(const PageLooks& page, const minitel::Terminal& terminal, int row, int top) {
    return CellsWrong(page, terminal, row, top);
}

int FirstRowShownWrong(const PageLooks& page, const minitel::Terminal& terminal, int row, int top) {
    return FirstRowWrong(page, terminal, row, top);
}

int TopChecked(int row, int top) {
    return std::max(1, std::min(top, row - 2));
}

int CellsReadWrong(const PageLooks& page, const minitel::Screen& read, int row, int top) {
    return CellsWrong(page, read, row, top);
}

int FirstRowReadWrong(const PageLooks& page, const minitel::Screen& read, int row, int top) {
    return FirstRowWrong(page, read, row, top);
}

bool UpperHalvesFromRowBelow(const PageLooks& page, int row) {
    if (row == LastRow) return false;
    for (int column = 1; column <= LastColumn; ++column)
        if (IsUpperPart(page, row, column)) return true;
    return false;
}

namespace {

// The cells of the rows above `row` that its large characters covered written again, row by
// row up as long as the repairs write tall characters. Gives the highest row reached.
int RepairAbove(const PageLooks& page, int row, std::array<bool, PageColumns> covered,
                std::string& out, const RowWriting& writing) {
    int top = row;
    for (int above = row - 1; above >= 1 && AnyCovered(covered); --above) {
        RowWriter repair(page, above, out, writing);
        repair.RepairCovered(covered);
        covered = repair.CoveredAbove();
        top = above;
        // Their large characters come back over the upper halves a repair covered, and what
        // those cover in their turn once more.
        if (AnyCovered(repair.CoveredBelow())) {
            RowWriter below(page, above + 1, out, writing);
            below.RepairCovered(repair.CoveredBelow(), false);
            if (AnyCovered(below.CoveredAbove()))
                RowWriter(page, above, out, writing).RepairCovered(below.CoveredAbove());
        }
    }
    return top;
}

}  // namespace

// A large character written again for the row below covers, in its turn, cells of the row
// above it: the repairs go up row by row as long as they write tall characters.
RowWritten EncodeRowAsShown(const PageLooks& page, int row, std::string& out,
                            const RowWriting& writing) {
    RowWriter writer(page, row, out, writing);
    writer.Write();
    const std::size_t length = out.size();
    const int top = RepairAbove(page, row, writer.CoveredAbove(), out, writing);
    return {out.size() == length ? writer.End() : RowEnd{}, top};
}

void EncodeCellsAgain(const PageLooks& page, int row, const std::array<bool, PageColumns>& cells,
                      std::string& out, bool fromZoneStart) {
    const RowWriting writing{};
    RowWriter writer(page, row, out, writing);
    writer.RepairCovered(cells, fromZoneStart);
    RepairAbove(page, row, writer.CoveredAbove(), out, writing);
}

CellsOfRow CellsShownOrReadWrong(const PageLooks& page, const minitel::Terminal& terminal,
                                 const minitel::Screen& read, int row) {
    CellsOfRow wrong{};
    for (int column = 1; column <= LastColumn; ++column) {
        const Cell& look = page.Look(row, column);
        const bool shown =
            ShownAsHeld(terminal.At(row, column), look, page.Zones(row, column).starts,
                        IsUpperPart(page, row, column));
        wrong[static_cast<std::size_t>(column)] =
            !shown || !minitel::LooksSame(read[row][column], look);
    }
    return wrong;
}

bool HeldAsUpperPart(const PageLooks& page, int row, int column) {
    return IsUpperPart(page, row, column);
}

}  // namespace orbelune
