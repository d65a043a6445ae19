// The character fonts of the screen modes, over the glyph tables generated at build time.
#include "platform/font.h"

namespace platform {

namespace fontdata {
extern const uint8_t kGlyphs8[256 * 8];
extern const uint8_t kGlyphs14[256 * 14];
extern const uint8_t kGlyphs16[256 * 16];
}  // namespace fontdata

namespace {

const Font kFont8{8, 8, fontdata::kGlyphs8};
const Font kFont14{8, 14, fontdata::kGlyphs14};
const Font kFontHerc{9, 14, fontdata::kGlyphs14};
const Font kFont16{8, 16, fontdata::kGlyphs16};

}  // namespace

const Font& fontFor(ScreenMode mode) {
    switch (mode) {
        case ScreenMode::Cga2:
        case ScreenMode::Cga4:
            return kFont8;
        case ScreenMode::Ega16:
            return kFont14;
        case ScreenMode::Herc:
            return kFontHerc;
        case ScreenMode::Vga16:
        case ScreenMode::Text:
            break;
    }
    return kFont16;
}

bool glyphPixel(const Font& font, uint8_t ch, int x, int y) {
    if (x < 0 || x >= 8 || y < 0 || y >= font.height) return false;
    uint8_t row = font.glyphs[ch * font.height + y];
    return (row >> (7 - x)) & 1;
}

}  // namespace platform
