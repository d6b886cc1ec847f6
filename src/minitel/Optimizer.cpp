#include "minitel/Optimizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "minitel/Codes.h"
#include "minitel/Show.h"

namespace orbelune::minitel {

namespace {

// States kept at each column of the search: the cheapest ones, ties broken by the state's
// own order, so that the same page always gives the same stream.
constexpr std::size_t Beam = 8;
// Zones, as StateOf packs them in its low bits: background, underline, conceal.
constexpr std::size_t ZoneCount = 32;
// A node dearer than the layer's cheapest by more than an address and every attribute set
// again has no way left to catch up.
constexpr int Slack = 16;
constexpr std::uint32_t ZoneBits = ZoneCount - 1;
constexpr int MaxRepeat = 63;  // REP's count byte stays below DEL
constexpr std::uint8_t ColourMask = 0x07;
constexpr std::uint8_t FullBlockCode = vtx::DEL;  // all six sextants in G1, a block in G0
constexpr std::int8_t None = -1;

bool IsTall(std::uint8_t size) {
    return size == DoubleHeight || size == DoubleSize;
}
bool IsWide(std::uint8_t size) {
    return size == DoubleWidth || size == DoubleSize;
}

// The terminal's writing state, as the model keeps it.
struct Pen : Attributes {
    std::int8_t waitBackground = None;
    std::int8_t waitUnderline = None;
    std::int8_t waitConceal = None;
    std::uint8_t lastCode = vtx::Space;
    char32_t lastAccented = 0;

    bool Waiting() const {
        return waitBackground != None || waitUnderline != None || waitConceal != None;
    }
    // Attributes back to their defaults, as US and RS leave them; REP's memory stays.
    void Reset() {
        const std::uint8_t code = lastCode;
        const char32_t accented = lastAccented;
        *this = Pen{};
        lastCode = code;
        lastAccented = accented;
    }
};

// What one write leaves in a cell of the screen's memory.
struct Written : Stored {
    Written() { kind = Kind::Character; }
};

// What a written cell shows in the zone it stands in, and the zone after it.
Cell Show(const Written& w, Zone& zone, std::uint8_t part) {
    Stored s = w;
    s.part = part;
    return ShowStored(s, zone);
}

// A never-written cell: a black blank that ends the zone's background and underline.
Cell ShowEmpty(Zone& zone) {
    return ShowStored(Stored{}, zone);
}

// The size a character is written in on `row`: none large on the status row, no double
// height on row 1.
std::uint8_t WrittenSize(const Pen& pen, int row) {
    if (row == 0) return NormalSize;
    if (row == 1 && IsTall(pen.size)) return IsWide(pen.size) ? DoubleWidth : NormalSize;
    return pen.size;
}

std::uint8_t MosaicCode(std::uint8_t pattern) {
    constexpr std::uint8_t LowSextants = 0x1F;
    constexpr std::uint8_t BottomRight = 0x20;
    constexpr std::uint8_t HighBlock = 0x40;
    return static_cast<std::uint8_t>(vtx::Space | (pattern & LowSextants) |
                                     ((pattern & BottomRight) ? HighBlock : 0));
}

// One printable code in the pen's set, as the model prints it.
Written PrintCode(Pen& pen, std::uint8_t code, char32_t g0) {
    pen.lastCode = code;
    pen.lastAccented = 0;
    Written w;
    w.foreground = pen.foreground;
    w.blink = pen.blink;
    if (pen.mosaic) {
        w.kind = Kind::Mosaic;
        constexpr std::uint8_t LowSextants = 0x1F;
        constexpr std::uint8_t HighBlock = 0x40;
        constexpr std::uint8_t BottomRight = 0x20;
        w.pattern = static_cast<std::uint8_t>((code & LowSextants) |
                                              ((code & HighBlock) ? BottomRight : 0));
        w.separated = pen.separated;
        w.background = pen.background;
        return w;
    }
    w.inverse = pen.inverse;
    w.size = pen.size;
    if (code == vtx::Space && pen.Waiting()) {
        if (pen.waitBackground != None)
            pen.background = static_cast<std::uint8_t>(pen.waitBackground);
        if (pen.waitUnderline != None) pen.underline = pen.waitUnderline != 0;
        if (pen.waitConceal != None) pen.conceal = pen.waitConceal != 0;
        pen.waitBackground = pen.waitUnderline = pen.waitConceal = None;
        w.kind = Kind::Delimiter;
        w.blink = false;
        w.background = pen.background;
        w.underline = pen.underline;
        w.conceal = pen.conceal;
        return w;
    }
    w.ch = g0;
    return w;
}

// The few bytes one step of the search sends, kept in place: no step sends more than an
// address, a set change, each attribute and a character with its accent.
class Bytes {
  public:
    static constexpr std::size_t Capacity = 48;

    void push(std::uint8_t byte) { push(static_cast<char>(byte)); }
    void push(char byte) {
        if (size_ < Capacity) data_[size_] = byte;
        ++size_;
    }
    void append(std::size_t count, char byte) {
        for (std::size_t i = 0; i < count; ++i) push(byte);
    }
    void append(std::string_view bytes) {
        for (const char byte : bytes) push(byte);
    }
    void append(const class Bytes& other) { append(other.view()); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.data(), std::min(size_, Capacity)}; }
    void clear() { size_ = 0; }

  private:
    std::array<char, Capacity> data_{};
    std::size_t size_ = 0;
};

// Cursor moves longer than this cost more than an address and every attribute set again.
constexpr std::size_t LongestMoves = 18;

// A node of the search: the state after some bytes, and how it was reached.
using State = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

struct Node {
    Pen pen;
    Zone zone;
    std::int8_t cursorRow = 1;
    std::int8_t cursorColumn = 1;
    int cost = 0;
    int parent = -1;
    Bytes bytes;    // what the step from the parent sent
    State state{};  // StateOf, once known
};

// The state part of a node that decides what may follow, in one comparable value.
auto StateOf(const Node& n) {
    const Pen& p = n.pen;
    const std::uint32_t pen =
        static_cast<std::uint32_t>(p.mosaic) | (p.foreground << 1) | (p.background << 4) |
        (p.underline << 7) | (p.conceal << 8) | (p.separated << 9) | (p.inverse << 10) |
        (p.blink << 11) | (p.size << 12) | ((p.waitBackground + 1) << 14) |
        ((p.waitUnderline + 1) << 18) | ((p.waitConceal + 1) << 20) | (p.lastCode << 22);
    const std::uint32_t place = static_cast<std::uint32_t>(n.zone.background) |
                                (n.zone.underline << 3) | (n.zone.conceal << 4) |
                                (static_cast<std::uint32_t>(n.cursorRow) << 5) |
                                (static_cast<std::uint32_t>(n.cursorColumn) << 10);
    return std::make_tuple(pen, static_cast<std::uint32_t>(p.lastAccented), place);
}

std::uint32_t Hash(const State& state) {
    // Multiplicative mixing of the three words; the table keeps the high bits.
    constexpr std::uint64_t Mix = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = std::get<0>(state);
    h = (h ^ std::get<1>(state)) * Mix;
    h = (h ^ std::get<2>(state)) * Mix;
    return static_cast<std::uint32_t>(h >> 32);
}

// The nodes offered to one column, found by their state: open addressing over the node
// indices, each slot with its state's hash so that most probes touch no node.
class StateTable {
  public:
    // The node of `state`, or -1.
    int Find(const State& state, std::uint32_t hash, const std::vector<Node>& nodes) const {
        if (slots_.empty()) return -1;
        for (std::size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            const Slot& slot = slots_[at];
            if (slot.index < 0) return -1;
            if (slot.hash == hash && nodes[static_cast<std::size_t>(slot.index)].state == state)
                return slot.index;
        }
    }

    // A node of a state not yet in the table.
    void Add(std::uint32_t hash, int index) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        ++count_;
        Place({hash, index});
    }

  private:
    struct Slot {
        std::uint32_t hash = 0;
        int index = -1;
    };
    static constexpr std::size_t FirstSize = 64;

    std::size_t Mask() const { return slots_.size() - 1; }
    void Place(const Slot& slot) {
        std::size_t at = slot.hash & Mask();
        while (slots_[at].index >= 0) at = (at + 1) & Mask();
        slots_[at] = slot;
    }
    void Grow() {
        std::vector<Slot> old(slots_.empty() ? FirstSize : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.index >= 0) Place(slot);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// The bytes that bring the pen to what a write needs, the pen changed as the terminal changes
// it. `fg`, `bg`, `separated`, `inverse`, `blink`, `size` are None where the write does not
// care.
struct Need {
    bool mosaic = false;
    std::int8_t foreground = None;
    std::int8_t background = None;  // G1: the pen's; G0: a zone background for a delimiter
    std::int8_t underline = None;   // G0: a zone underline for a delimiter
    std::int8_t separated = None;
    std::int8_t inverse = None;
    std::int8_t blink = None;
    std::int8_t size = None;
    bool delimiter = false;   // the space must take waiting attributes
    bool plainSpace = false;  // the space must not
};

void Escape(Bytes& out, std::uint8_t code) {
    out.push(vtx::ESC);
    out.push(code);
}

void SelectSet(Pen& pen, bool mosaic, Bytes& out) {
    out.push(mosaic ? vtx::SO : vtx::SI);
    pen.mosaic = mosaic;
    pen.separated = false;
    pen.inverse = false;
    pen.size = NormalSize;
    if (!mosaic) return;
    pen.underline = false;
    if (pen.waitBackground != None) {
        pen.background = static_cast<std::uint8_t>(pen.waitBackground);
        pen.waitBackground = None;
    }
}

// The escapes of the four sizes, in the page's numbering.
constexpr std::array<std::uint8_t, 4> SizeCodes = {vtx::esc::NormalSize, vtx::esc::DoubleHeight,
                                                   vtx::esc::DoubleWidth, vtx::esc::DoubleSize};

// False when the pen cannot be brought there (a plain space while attributes wait).
bool Prepare(Pen& pen, const Need& need, int row, Bytes& out) {
    namespace esc = vtx::esc;
    if (pen.mosaic != need.mosaic) SelectSet(pen, need.mosaic, out);
    if (need.foreground != None && pen.foreground != need.foreground) {
        pen.foreground = static_cast<std::uint8_t>(need.foreground);
        Escape(out, static_cast<std::uint8_t>(esc::Foreground + need.foreground));
    }
    if (need.blink != None && pen.blink != (need.blink != 0)) {
        pen.blink = need.blink != 0;
        Escape(out, pen.blink ? esc::Blink : esc::Steady);
    }
    if (need.mosaic) {
        if (need.background != None && pen.background != need.background) {
            pen.background = static_cast<std::uint8_t>(need.background);
            Escape(out, static_cast<std::uint8_t>(esc::Background + need.background));
        }
        if (need.separated != None && pen.separated != (need.separated != 0)) {
            pen.separated = need.separated != 0;
            Escape(out, pen.separated ? esc::StartUnderline : esc::StopUnderline);
        }
        return true;
    }
    if (need.inverse != None && pen.inverse != (need.inverse != 0)) {
        pen.inverse = need.inverse != 0;
        Escape(out, pen.inverse ? esc::InversePolarity : esc::NormalPolarity);
    }
    if (need.size != None && WrittenSize(pen, row) != need.size) {
        pen.size = static_cast<std::uint8_t>(need.size);
        Escape(out, SizeCodes[static_cast<std::size_t>(need.size)]);
        if (WrittenSize(pen, row) != need.size) return false;
    }
    if (need.delimiter) {
        // The zone the delimiter starts: background and underline as asked, no conceal.
        const std::uint8_t bg = pen.waitBackground != None
                                    ? static_cast<std::uint8_t>(pen.waitBackground)
                                    : pen.background;
        const bool ul = pen.waitUnderline != None ? pen.waitUnderline != 0 : pen.underline;
        const bool hidden = pen.waitConceal != None ? pen.waitConceal != 0 : pen.conceal;
        if (hidden) {
            pen.waitConceal = 0;
            Escape(out, esc::Reveal);
        }
        if (need.underline != None && ul != (need.underline != 0)) {
            pen.waitUnderline = need.underline;
            Escape(out, need.underline ? esc::StartUnderline : esc::StopUnderline);
        }
        if (bg != need.background || !pen.Waiting()) {
            pen.waitBackground = need.background;
            Escape(out, static_cast<std::uint8_t>(esc::Background + need.background));
        }
    }
    return !(need.plainSpace && pen.Waiting());
}

// The cursor moves from where it is to (row, column) that keep the attributes.
Bytes Moves(int fromRow, int fromColumn, int row, int column) {
    Bytes out;
    for (int r = fromRow; r < row; ++r) out.push(vtx::LF);
    for (int r = row; r < fromRow; ++r) out.push(vtx::VT);
    const int rightward = column - fromColumn;
    const int fromStart = 1 + (column - 1);
    if (rightward >= 0 && rightward <= fromStart) {
        out.append(static_cast<std::size_t>(rightward), static_cast<char>(vtx::HT));
    } else if (rightward < 0 && -rightward <= fromStart) {
        out.append(static_cast<std::size_t>(-rightward), static_cast<char>(vtx::BS));
    } else {
        out.push(vtx::CR);
        out.append(static_cast<std::size_t>(column - 1), static_cast<char>(vtx::HT));
    }
    return out;
}

Bytes Address(int row, int column) {
    Bytes out;
    out.push(vtx::US);
    out.push(static_cast<std::uint8_t>(vtx::AddressOffset + row));
    out.push(static_cast<std::uint8_t>(vtx::AddressOffset + column));
    return out;
}

// A cell that shows one colour.
Cell PlainCell(std::uint8_t colour) {
    Cell cell;
    cell.background = colour;
    return cell;
}

// The colour a cell shows when it shows nothing else, or None.
std::int8_t PlainColour(const Cell& c) {
    for (std::uint8_t colour = 0; colour <= ColourMask; ++colour)
        if (LooksSame(c, PlainCell(colour))) return static_cast<std::int8_t>(colour);
    return None;
}

// One row's search.
class RowSearch {
  public:
    RowSearch(const Optimizer& optimizer, const Screen& target, int row, bool fromClear,
              std::vector<Node>& nodes)
        : optimizer_(optimizer), target_(target), row_(row), fromClear_(fromClear), nodes_(nodes) {
        for (int c = 1; c <= Columns; ++c) {
            plain_[c] = PlainColour(target[row][c]);
            shown_[c] = Shown(target[row][c]);
        }
        suffixPlain_[Columns + 1] = Black;
        for (int c = Columns; c >= 1; --c) {
            const bool same = c == Columns || suffixPlain_[c + 1] == plain_[c];
            suffixPlain_[c] = (plain_[c] != None && same) ? plain_[c] : None;
        }
        for (int c = Columns - 1; c >= 1; --c) {
            const Cell& right = target[row][c + 1];
            if (plain_[c + 1] != None) {
                nextZone_[c] = nextZone_[c + 1];
            } else if (!right.mosaic) {
                nextZone_[c] = {static_cast<std::int8_t>(right.background),
                                static_cast<std::int8_t>(right.underline)};
            }
        }
        for (int c = 1; c <= Columns; ++c) {
            reserved_[c] = ReservedAbove(c);
            underlined_ = underlined_ || target[row][c].underline;
            if (reserved_[c] || plain_[c] != Black) {
                lastInk_ = c;
                if (firstInk_ == 0) firstInk_ = c;
            }
        }
        for (int c = Columns; c >= 1; --c) {
            const bool goesOn = c < Columns && sameRun_[c + 1] > 0 && shown_[c + 1] == shown_[c];
            sameRun_[c] = reserved_[c] ? 0 : (goesOn ? sameRun_[c + 1] + 1 : 1);
        }
    }

    // From the nodes that start the row to those that end it.
    std::vector<int> Run(const std::vector<int>& starts) {
        layers_.assign(Columns + 2, {});
        tables_.assign(Columns + 2, StateTable{});
        for (const int start : starts) {
            Node n = nodes_[static_cast<std::size_t>(start)];
            n.zone = Zone{};
            n.parent = start;
            n.bytes.clear();
            Offer(1, n);
        }
        for (int c = 1; c <= Columns; ++c) {
            Prune(c);
            const std::vector<int> layer = layers_[static_cast<std::size_t>(c)];
            if (fromClear_ && c > lastInk_) {
                // Black to the row's end, as the cleared screen already is.
                auto& end = layers_[Columns + 1];
                end.insert(end.end(), layer.begin(), layer.end());
                break;
            }
            for (const int index : layer) Expand(c, index);
        }
        Prune(Columns + 1);
        return layers_[Columns + 1];
    }

  private:
    // The cell is the upper half of a tall character the row below writes.
    bool ReservedAbove(int c) const {
        if (row_ >= LastRow) return false;
        const Cell& t = target_[row_][c];
        return !t.mosaic && (t.part & UpperHalf) != 0 && IsTall(t.size) && PlainColour(t) == None;
    }

    // A node for a later column; one of the same state already there keeps the cheaper
    // of the two (the first on a tie), so each state is expanded once.
    // The node is copied once, into the search's nodes; it must not be one of them.
    int Offer(int column, const Node& n) {
        const State state = StateOf(n);
        const auto at = static_cast<std::size_t>(column);
        StateTable& table = tables_[at];
        const std::uint32_t hash = Hash(state);
        const int found = table.Find(state, hash, nodes_);
        if (found >= 0) {
            Node& there = nodes_[static_cast<std::size_t>(found)];
            if (n.cost < there.cost) {
                there = n;
                there.state = state;
            }
            return found;
        }
        nodes_.push_back(n);
        nodes_.back().state = state;
        const int index = static_cast<int>(nodes_.size() - 1);
        layers_[at].push_back(index);
        table.Add(hash, index);
        return index;
    }

    // A guess of what the pen still costs before the next cell that shows more than a colour:
    // the escapes for each attribute it has otherwise, so that the beam keeps the pens that
    // serve what comes.
    int StillToPay(const Pen& pen, int column) const {
        int c = column;
        while (c <= Columns && (plain_[c] != None || reserved_[c])) ++c;
        if (c > Columns) return 0;
        const Cell& want = target_[row_][c];
        constexpr int EscapeCost = 2;
        int cost = 0;
        if (pen.mosaic != want.mosaic) cost += 1;
        if (pen.foreground != want.foreground) cost += EscapeCost;
        if (pen.blink != want.blink) cost += EscapeCost;
        if (want.mosaic) {
            if (pen.background != want.background) cost += EscapeCost;
            if (pen.separated != want.separated) cost += EscapeCost;
        } else {
            if (pen.inverse != want.inverse) cost += EscapeCost;
            if (pen.size != want.size) cost += EscapeCost;
        }
        return cost;
    }

    void Prune(int column) {
        std::vector<int>& layer = layers_[static_cast<std::size_t>(column)];
        struct Entry {
            State state;
            int cost;
            int index;
        };
        std::vector<Entry> entries;
        entries.reserve(layer.size());
        for (const int index : layer) {
            const Node& n = nodes_[static_cast<std::size_t>(index)];
            entries.push_back({n.state, n.cost + StillToPay(n.pen, column), index});
        }
        const auto cheaper = [](const Entry& a, const Entry& b) {
            return std::tie(a.cost, a.state) < std::tie(b.cost, b.state);
        };
        std::sort(entries.begin(), entries.end(), cheaper);
        // The cheapest node of each zone stays whatever its cost: a pen can be changed at any
        // cell for a few bytes, a zone only at a cell that can start one. Then the cheapest
        // of the others.
        std::vector<Entry> kept;
        std::vector<bool> taken(entries.size(), false);
        std::array<bool, ZoneCount> zoneKept{};
        const int bound = entries.empty() ? 0 : entries.front().cost + Slack;
        for (std::size_t i = 0; i < entries.size() && entries[i].cost <= bound; ++i) {
            const std::uint32_t zone = std::get<2>(entries[i].state) & ZoneBits;
            if (zoneKept[zone]) continue;
            zoneKept[zone] = true;
            taken[i] = true;
            kept.push_back(entries[i]);
        }
        for (std::size_t i = 0, more = 0; i < entries.size() && more < Beam; ++i) {
            if (taken[i]) continue;
            kept.push_back(entries[i]);
            ++more;
        }
        std::sort(kept.begin(), kept.end(), cheaper);
        entries = std::move(kept);
        layer.clear();
        for (const Entry& e : entries) layer.push_back(e.index);
    }

    void Expand(int c, int index) {
        const Node from = nodes_[static_cast<std::size_t>(index)];
        const Cell& want = target_[row_][c];
        if (reserved_[c]) {
            // Left for the row below; the character it writes stands in this zone.
            Cell upper = want;
            upper.background = from.zone.background;
            upper.underline = from.zone.underline;
            upper.conceal = from.zone.conceal;
            if (Shown(upper) != shown_[c]) return;
            Node n = from;
            n.parent = index;
            n.bytes.clear();
            Offer(c + 1, n);
            return;
        }
        if (fromClear_) {
            Zone zone = from.zone;
            if (Shown(ShowEmpty(zone)) == shown_[c]) {
                Node n = from;
                n.zone = zone;
                n.parent = index;
                n.bytes.clear();
                Offer(c + 1, n);
            }
        }
        // Black before the row's first ink: left as cleared, unless an underlined zone has
        // to start there.
        if (fromClear_ && c < firstInk_ && !underlined_) return;
        const std::int8_t plain = plain_[c];
        if (plain != None) {
            WriteBlank(c, from, index, plain);
            if (suffixPlain_[c] == plain) ClearRowEnd(c, from, index, plain);
            return;
        }
        if (want.mosaic) {
            Need need;
            need.mosaic = true;
            need.foreground = static_cast<std::int8_t>(want.foreground);
            need.background = static_cast<std::int8_t>(want.background);
            need.separated = want.separated;
            need.blink = want.blink;
            const char code = static_cast<char>(MosaicCode(want.pattern));
            Write(c, from, index, need, std::string_view(&code, 1), U' ');
            return;
        }
        if ((want.part & RightHalf) != 0 || (want.part & UpperHalf) != 0) return;
        const std::string& spelling = optimizer_.Spelling(want.ch);
        if (spelling.empty()) return;
        Need need;
        need.foreground = static_cast<std::int8_t>(want.foreground);
        need.inverse = want.inverse;
        need.blink = want.blink;
        need.size = static_cast<std::int8_t>(want.size);
        Write(c, from, index, need, spelling, want.ch);
    }

    // The ways to show one colour in a cell.
    void WriteBlank(int c, const Node& from, int index, std::int8_t colour) {
        constexpr char SpaceCode = static_cast<char>(vtx::Space);
        constexpr char BlockCode = static_cast<char>(FullBlockCode);
        const std::string_view space(&SpaceCode, 1);
        const std::string_view block(&BlockCode, 1);
        // Spaces in the pen's size, as large text writes them between its words, and in
        // normal size.
        for (const std::int8_t size : {None, static_cast<std::int8_t>(NormalSize)}) {
            if (size == None && from.pen.size == NormalSize) continue;
            Need plainSpace;
            plainSpace.plainSpace = true;
            plainSpace.size = size;
            Write(c, from, index, plainSpace, space, U' ');
            Need inverseSpace = plainSpace;
            inverseSpace.inverse = 1;
            inverseSpace.foreground = colour;
            Write(c, from, index, inverseSpace, space, U' ');
        }
        for (const std::int8_t underline : {0, 1}) {
            if (underline != 0 && !underlined_) continue;
            Need delimiter;
            delimiter.delimiter = true;
            delimiter.background = colour;
            delimiter.underline = underline;
            delimiter.inverse = 0;
            delimiter.size = NormalSize;
            Write(c, from, index, delimiter, space, U' ');
        }
        const NextZone& next = nextZone_[c];
        if (next.background != None && (next.background != colour || next.underline != 0)) {
            // The zone the characters after want, started by a cell that shows another
            // colour: an inverse delimiter shows its ink, a full block its foreground.
            Need inverseDelimiter;
            inverseDelimiter.delimiter = true;
            inverseDelimiter.background = next.background;
            inverseDelimiter.underline = next.underline;
            inverseDelimiter.inverse = 1;
            inverseDelimiter.foreground = colour;
            inverseDelimiter.size = NormalSize;
            Write(c, from, index, inverseDelimiter, space, U' ');
            if (next.underline == 0) {
                Need zoneBlock;
                zoneBlock.mosaic = true;
                zoneBlock.foreground = colour;
                zoneBlock.background = next.background;
                zoneBlock.separated = 0;
                zoneBlock.blink = 0;
                Write(c, from, index, zoneBlock, block, U' ');
            }
        }
        Need mosaicBlank;
        mosaicBlank.mosaic = true;
        mosaicBlank.background = colour;
        Write(c, from, index, mosaicBlank, space, U' ');
        Need mosaicBlock;
        mosaicBlock.mosaic = true;
        mosaicBlock.foreground = colour;
        mosaicBlock.separated = 0;
        mosaicBlock.blink = 0;
        Write(c, from, index, mosaicBlock, block, U' ');
    }

    // Positions the cursor at column c of the row: moves that keep the attributes, or an
    // address that puts them back to their defaults.
    template <typename Then>
    void Place(int c, const Node& from, Then then) {
        if (from.cursorRow == row_ && from.cursorColumn == c) {
            then(from.pen, Bytes());
            return;
        }
        if (from.cursorRow >= 1) {
            const Bytes moves = Moves(from.cursorRow, from.cursorColumn, row_, c);
            if (moves.size() <= LongestMoves) then(from.pen, moves);
        }
        Pen reset = from.pen;
        reset.Reset();
        if (row_ == 1 && c == 1) {
            Bytes home;
            home.push(vtx::RS);
            then(reset, home);
        } else {
            then(reset, Address(row_, c));
        }
    }

    // Writes the cell at column c (and the cells a large character covers), then repeats it
    // over the next cells where that shows them right.
    void Write(int c, const Node& from, int index, const Need& need, std::string_view spelling,
               char32_t ch) {
        Place(c, from, [&](Pen pen, Bytes out) {
            if (!Prepare(pen, need, row_, out)) return;
            Zone zone = from.zone;
            const std::uint8_t size = pen.mosaic ? NormalSize : WrittenSize(pen, row_);
            Written w;
            if (spelling.size() == 1) {
                const auto code = static_cast<std::uint8_t>(spelling[0]);
                w = PrintCode(pen, code, G0(code));
            } else {
                w = PrintAccented(pen, ch);
            }
            w.size = pen.mosaic ? NormalSize : size;
            if (!Shows(c, w, zone)) return;
            out.append(spelling);
            const int width = IsWide(size) ? 2 : 1;
            Node n = from;
            n.pen = pen;
            n.zone = zone;
            n.parent = index;
            n.cost = from.cost + static_cast<int>(out.size());
            Advance(n, c, width, IsTall(size));
            n.bytes = std::move(out);
            const int next = std::min(c + width, Columns + 1);
            const bool repeatable = spelling.size() == 1;
            const int written = Offer(next, n);
            if (repeatable) Repeat(next, written);
        });
    }

    static Written PrintAccented(Pen& pen, char32_t ch) {
        Written w;
        w.ch = ch;
        w.foreground = pen.foreground;
        w.inverse = pen.inverse;
        w.blink = pen.blink;
        pen.lastAccented = w.ch;
        return w;
    }

    // Whether the written character shows as the target wants in every cell it covers.
    bool Shows(int c, const Written& w, Zone& zone) const {
        if (w.kind == Kind::Delimiter && w.size != NormalSize) return false;
        if (Shown(Show(w, zone, 0)) != shown_[c]) return false;
        if (w.kind != Kind::Character) return true;
        if (IsWide(w.size) && c < Columns) {
            if (Shown(Show(w, zone, RightHalf)) != shown_[c + 1]) return false;
        }
        if (IsTall(w.size)) {
            for (int right = 0; right < (IsWide(w.size) ? 2 : 1) && c + right <= Columns; ++right) {
                const Cell& upper = target_[row_ - 1][c + right];
                const auto part = static_cast<std::uint8_t>(UpperHalf | (right ? RightHalf : 0));
                // A plain space's ink shows nowhere.
                const bool inkShows = !(w.ch == U' ' && !w.inverse && !upper.underline);
                if (upper.ch != w.ch || (inkShows && upper.foreground != w.foreground) ||
                    upper.inverse != w.inverse || upper.blink != w.blink || upper.size != w.size ||
                    upper.part != part || upper.mosaic)
                    return false;
            }
        }
        return true;
    }

    void Advance(Node& n, int c, int width, bool tall) const {
        int column = c + width;
        int row = row_;
        if (column > Columns) {
            column = 1;
            row += tall ? 2 : 1;
            if (row > LastRow) row -= LastRow;
        }
        n.cursorRow = static_cast<std::int8_t>(row);
        n.cursorColumn = static_cast<std::int8_t>(column);
    }

    // REP n after a one-byte character: the next n cells printed the same way.
    // REP after a one-byte character: the next cells printed the same way. Within a run
    // every cell looks the same, so only its longest form is worth offering, and the one a
    // cell shorter, which leaves the last cell to something that serves what follows.
    void Repeat(int next, int written) {
        const Node& writtenNode = nodes_[static_cast<std::size_t>(written)];
        struct Step {
            Pen pen;
            Zone zone;
            int column;  // where the last repeated character stands
        };
        Step last{writtenNode.pen, writtenNode.zone, 0};  // after the longest run
        Step before = last;                               // after the run one character shorter
        int longest = 0;
        Pen pen = writtenNode.pen;
        Zone zone = writtenNode.zone;
        const std::uint8_t code = pen.lastCode;
        const std::uint8_t size = pen.mosaic ? NormalSize : WrittenSize(pen, row_);
        const int width = IsWide(size) ? 2 : 1;
        for (int count = 1, c = next; count <= MaxRepeat && c <= Columns; ++count, c += width) {
            if (reserved_[c] || (width == 2 && c < Columns && reserved_[c + 1])) break;
            Written w = PrintCode(pen, code, G0(code));
            w.size = size;
            if (!Shows(c, w, zone)) break;
            before = last;
            last = {pen, zone, c};
            longest = count;
            if (count == 2 && width == 1 && !IsTall(size)) {
                // The first repeat may still end a zone or start one; from the second on, the
                // pen and the zone stay as they are, so every cell is the same cell in the same
                // zone and the run goes on as far as the row shows the same.
                const int more = std::min(MaxRepeat - count, sameRun_[c] - 1);
                if (more > 0) {
                    before = {pen, zone, c + more - 1};
                    last = {pen, zone, c + more};
                    longest = count + more;
                }
                break;
            }
        }
        if (longest < 2) return;  // one repeat costs what the character does
        // A copy: offering a node may move the search's nodes.
        const Node after = writtenNode;
        for (const int count : {longest, longest - 1}) {
            if (count < 2) continue;
            const Step& step = count == longest ? last : before;
            Node n = after;
            n.pen = step.pen;
            n.zone = step.zone;
            n.parent = written;
            n.bytes.clear();
            n.bytes.push(vtx::REP);
            n.bytes.push(static_cast<std::uint8_t>(vtx::RepeatOffset + count));
            n.cost = after.cost + static_cast<int>(n.bytes.size());
            Advance(n, step.column, width, IsTall(size));
            Offer(std::min(step.column + width, Columns + 1), n);
        }
    }

    // CAN: the rest of the row in one colour, the cursor left where it is.
    void ClearRowEnd(int c, const Node& from, int index, std::int8_t colour) {
        for (const bool mosaic : {true, false}) {
            Place(c, from, [&](Pen pen, Bytes out) {
                Need need;
                need.mosaic = mosaic;
                need.background = colour;
                need.delimiter = !mosaic;
                need.underline = 0;
                need.size = mosaic ? None : NormalSize;
                need.inverse = mosaic ? None : 0;
                if (!Prepare(pen, need, row_, out)) return;
                Zone zone = from.zone;
                const std::uint8_t code = pen.lastCode;
                const char32_t accented = pen.lastAccented;
                for (int column = c; column <= Columns; ++column) {
                    if (reserved_[column]) return;
                    Written w = PrintCode(pen, vtx::Space, U' ');
                    if (!pen.mosaic) w.size = NormalSize;
                    if (Shown(Show(w, zone, 0)) != shown_[column]) return;
                    // From the second space on, the same space in the same zone: the rest
                    // shows right when the row's end shows all the same.
                    if (column == c + 1 && sameRun_[column] == Columns + 1 - column) break;
                }
                pen.lastCode = code;
                pen.lastAccented = accented;
                out.push(vtx::CAN);
                Node n = from;
                n.pen = pen;
                n.zone = zone;
                n.parent = index;
                n.cost = from.cost + static_cast<int>(out.size());
                n.cursorRow = static_cast<std::int8_t>(row_);
                n.cursorColumn = static_cast<std::int8_t>(c);
                n.bytes = std::move(out);
                Offer(Columns + 1, n);
            });
        }
    }

    char32_t G0(std::uint8_t code) const { return optimizer_.G0(code); }

    const Optimizer& optimizer_;
    const Screen& target_;
    int row_;
    bool fromClear_;
    std::vector<Node>& nodes_;
    std::vector<std::vector<int>> layers_;
    std::vector<StateTable> tables_;  // each layer's nodes by their state
    std::array<std::int8_t, Columns + 2> plain_{};
    std::array<Cell, Columns + 2> shown_{};  // the one form of what each cell must show
    std::array<std::int8_t, Columns + 2> suffixPlain_{};
    std::array<bool, Columns + 2> reserved_{};
    // The cells from each column on, not reserved, that show the same as it.
    std::array<int, Columns + 2> sameRun_{};
    // The zone the first character right of a column wants, where no mosaic comes first.
    struct NextZone {
        std::int8_t background = None;
        std::int8_t underline = None;
    };
    std::array<NextZone, Columns + 2> nextZone_{};
    int firstInk_ = 0;  // the first and last columns that show more than black
    int lastInk_ = 0;
    bool underlined_ = false;
};

}  // namespace

Optimizer::Optimizer() {
    // What each code shows, asked of the model itself: G0 codes, G2 symbols after SS2, and the
    // accented letters after SS2 and a mark; the shortest spelling of a character wins.
    Terminal terminal;
    const std::string home(Address(1, 1).view());
    const auto shown = [&](const std::string& bytes) {
        terminal.Feed(home + bytes);
        return terminal.At(1, 1).ch;
    };
    for (int code = vtx::Space; code <= vtx::DEL; ++code) {
        const std::string bytes(1, static_cast<char>(code));
        const char32_t ch = shown(bytes);
        g0_[static_cast<std::size_t>(code)] = ch;
        spellings_.emplace(ch, bytes);
    }
    for (int code = vtx::Space; code < vtx::DEL; ++code) {
        const std::string g2{static_cast<char>(vtx::SS2), static_cast<char>(code)};
        terminal.Feed(home + g2);
        if (terminal.CursorColumn() == 2) {
            spellings_.emplace(terminal.At(1, 1).ch, g2);
            continue;
        }
        terminal.Feed(std::string(1, static_cast<char>(vtx::CAN)));
        for (int letter = 'A'; letter <= 'z'; ++letter) {
            if (letter > 'Z' && letter < 'a') continue;
            const std::string accented = g2 + static_cast<char>(letter);
            spellings_.emplace(shown(accented), accented);
        }
    }
}

const std::string& Optimizer::Spelling(char32_t ch) const {
    const auto it = spellings_.find(ch);
    return it == spellings_.end() ? none_ : it->second;
}

std::optional<std::string> Optimizer::Page(const Screen& target) const {
    Terminal cleared;
    return Search(cleared, target, true);
}

std::optional<std::string> Optimizer::Changes(const Terminal& start, const Screen& target) const {
    return Search(start, target, false);
}

std::optional<std::string> Optimizer::Search(const Terminal& start, const Screen& target,
                                             bool fromClear) const {
    std::vector<Node> nodes;
    nodes.reserve(1 << 15);
    Node first;
    if (fromClear) {
        first.bytes.push(vtx::FF);
        first.cost = 1;
    } else {
        first.cursorRow = 0;  // unknown: the first write addresses its cell
    }
    nodes.push_back(first);
    std::vector<int> ends{0};
    for (int row = 1; row <= LastRow; ++row) {
        bool same = true;
        for (int c = 1; c <= Columns && same; ++c)
            same = LooksSame(start.At(row, c), target[row][c]) &&
                   !(row < LastRow && IsTall(target[row + 1][c].size) &&
                     !LooksSame(start.At(row + 1, c), target[row + 1][c]));
        if (same) continue;
        RowSearch search(*this, target, row, fromClear, nodes);
        ends = search.Run(ends);
        if (ends.empty()) return std::nullopt;
    }
    int best = ends.front();
    for (const int end : ends)
        if (nodes[static_cast<std::size_t>(end)].cost < nodes[static_cast<std::size_t>(best)].cost)
            best = end;
    std::vector<const Bytes*> steps;
    for (int at = best; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
        steps.push_back(&nodes[static_cast<std::size_t>(at)].bytes);
    std::string stream;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) stream += (*it)->view();
    // The search follows the model's rules; the model itself has the last word.
    Terminal check = start;
    check.Feed(stream);
    for (int row = 1; row <= LastRow; ++row)
        for (int c = 1; c <= Columns; ++c)
            if (!LooksSame(check.At(row, c), target[row][c])) return std::nullopt;
    return stream;
}

}  // namespace orbelune::minitel
