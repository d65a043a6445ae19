// The character fonts of the screen modes (8 x 8, 8 x 14, 8 x 16, and Hercules' 9 x 14), used
// to draw text cells into pictures of the display. The glyphs come from the console fonts of
// Debian's console-setup-linux, converted to code page 437 order when the program is built.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace platform {

struct Font {
    int width;               // pixels per cell column (9 for Hercules: the ninth is blank)
    int height;              // pixel rows per glyph
    const uint8_t* glyphs;   // 256 glyphs of `height` bytes, one byte per row, high bit leftmost
};

// The font of a mode's text cells: 8 x 8 on the CGA modes, 8 x 14 on EGA, 9 x 14 on
// Hercules, 8 x 16 on VGA and in text mode.
const Font& fontFor(ScreenMode mode);

// Is pixel (x, y) of character `ch` set? x from 0 to width - 1, y from 0 to height - 1;
// anything outside the glyph is not set.
bool glyphPixel(const Font& font, uint8_t ch, int x, int y);

}  // namespace platform
