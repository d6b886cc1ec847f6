#include "pc/TextFont.h"

// Placeholder: blank glyphs until the drawn font is in.
namespace orbelune::pc {

const GlyphRows& TextGlyph(std::uint8_t) {
    static const GlyphRows blank{};
    return blank;
}

}  // namespace orbelune::pc
