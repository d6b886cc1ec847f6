#include "videotex/ReadBack.h"

#include <cstdint>

#include "display/Driver.h"
#include "videotex/ByteSource.h"
#include "videotex/DecoderSteps.h"
#include "videotex/LoadPage.h"
#include "videotex/PageSetup.h"

namespace orbelune {

namespace {

// While it lives, the page and the decoder's state are the read-back's, nothing is drawn, and
// the byte source is free: then all of it is the editor's again.
class Borrowed {
  public:
    Borrowed() : source_(ByteSource) {}
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    ~Borrowed() { ByteSource = source_; }

  private:
    DrawingHeld drawing_;
    ByteSourceRecord source_;
};

}  // namespace

PageReadBack::PageReadBack() {
    const DecoderState editor = Current();
    {
        const Borrowed borrowed;
        // The stream's own FF clears the rest; row 0, which no saved stream writes, stays.
        ResetPage();
        ForgetReturnState();
        PendingConceal() = PendingConcealRecord{0, 0};
        UnderlineStopped = 0;
        state_ = Current();
    }
    MakeCurrent(editor);
}

PageReadBack::PageReadBack(const PageReadBack& other)
    : state_(other.state_), unread_(other.unread_) {}

PageReadBack& PageReadBack::operator=(const PageReadBack& other) {
    if (this == &other) return *this;
    state_ = other.state_;
    unread_ = other.unread_;
    return *this;
}

void PageReadBack::Feed(std::string_view bytes) {
    unread_ += bytes;
}

const minitel::Screen& PageReadBack::Looks(int first, int last) const {
    const DecoderState editor = Current();
    {
        const Borrowed borrowed;
        MakeCurrent(state_);
        Read();
        state_ = Current();
        // The stream so far, read as a whole one: the next part goes on from it unsettled.
        SettleStreamSpaces();
        if (!looks_) looks_ = std::make_unique<minitel::Screen>();
        ReadRowLooks(first, last, *looks_);
    }
    MakeCurrent(editor);
    return *looks_;
}

void PageReadBack::Read() const {
    DecodeMemoryPart(reinterpret_cast<const std::uint8_t*>(unread_.data()), unread_.size());
    unread_.clear();
}

PageReadBack::DecoderState PageReadBack::Current() {
    return DecoderState{PageGrid,    DrawState,        PendingZone,        PendingConceal(),
                        ReturnState, UnderlineStopped, WrittenDelimiters()};
}

void PageReadBack::MakeCurrent(const DecoderState& state) {
    PageGrid = state.grid;
    DrawState = state.draw;
    PendingZone = state.pendingZone;
    PendingConceal() = state.pendingConceal;
    ReturnState = state.returnState;
    UnderlineStopped = state.underlineStopped;
    WrittenDelimiters() = state.delimiters;
}

}  // namespace orbelune
