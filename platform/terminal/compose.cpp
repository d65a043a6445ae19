// The terminal picture of the virtual display: text cells, braille graphics, colour mapping.
#include "platform/terminal/compose.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace platform {

namespace {

// Braille dot bits by dot column (0 left, 1 right) and dot row (0 top .. 3 bottom).
constexpr uint8_t kBrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// First pixel of part `i` of `n` equal parts of a span of `len` pixels starting at `start`.
int partStart(int start, int len, int i, int n) { return start + i * len / n; }

TermCell textCell(const Cell& c) {
    TermCell t;
    t.fg = static_cast<uint8_t>(c.fg & 15);
    t.bg = static_cast<uint8_t>(c.bg & 15);
    t.ch = (t.fg == t.bg) ? U' ' : cp437ToUnicode(c.ch);
    return t;
}

// The pixels of one terminal cell: x0..x1, y0..y1 (exclusive ends), as colour numbers.
struct PixelBlock {
    int x0, x1, y0, y1;
};

TermCell pixelCell(const Display& d, const std::array<uint8_t, 256>& colourOf,
                   uint8_t background, const PixelBlock& b) {
    const ModeInfo& m = modeInfo(d.mode);
    TermCell t;
    t.ch = U' ';
    t.bg = background;
    t.fg = background;
    int x1 = std::min(b.x1, m.pixelWidth);
    int y1 = std::min(b.y1, m.pixelHeight);
    if (b.x0 >= x1 || b.y0 >= y1 || d.pixels.empty()) return t;

    int count[16] = {};
    for (int y = b.y0; y < y1; ++y) {
        const uint8_t* row = &d.pixels[static_cast<size_t>(y) * m.pixelWidth];
        for (int x = b.x0; x < x1; ++x) ++count[colourOf[row[x]]];
    }
    int total = (x1 - b.x0) * (y1 - b.y0);

    // The commonest colour other than the screen's background.
    int common = -1;
    for (int c = 0; c < 16; ++c)
        if (c != background && count[c] > 0 && (common < 0 || count[c] > count[common])) common = c;
    if (common < 0) return t;

    // Mostly one colour: a filled area, shown as the cell's background.
    uint8_t cellBg = background;
    if (2 * count[common] > total) cellBg = static_cast<uint8_t>(common);
    t.bg = cellBg;

    // The dots show the pixels that differ from the cell's background, in their commonest colour.
    int ink = -1;
    for (int c = 0; c < 16; ++c)
        if (c != cellBg && count[c] > 0 && (ink < 0 || count[c] > count[ink])) ink = c;
    if (ink < 0) return t;
    t.fg = static_cast<uint8_t>(ink);

    unsigned bits = 0;
    for (int dx = 0; dx < 2; ++dx) {
        int px0 = partStart(b.x0, b.x1 - b.x0, dx, 2);
        int px1 = partStart(b.x0, b.x1 - b.x0, dx + 1, 2);
        for (int dy = 0; dy < 4; ++dy) {
            int py0 = partStart(b.y0, b.y1 - b.y0, dy, 4);
            int py1 = std::min(partStart(b.y0, b.y1 - b.y0, dy + 1, 4), y1);
            bool set = false;
            for (int y = py0; y < py1 && !set; ++y) {
                const uint8_t* row = &d.pixels[static_cast<size_t>(y) * m.pixelWidth];
                for (int x = px0; x < std::min(px1, x1); ++x)
                    if (colourOf[row[x]] != cellBg) {
                        set = true;
                        break;
                    }
            }
            if (set) bits |= kBrailleBit[dx][dy];
        }
    }
    t.ch = bits ? static_cast<char32_t>(0x2800 + bits) : U' ';
    return t;
}

}  // namespace

int columnSpan(const Display& d) { return d.cols <= kMaxCols / 2 ? 2 : 1; }

void composeFrame(const Display& d, Frame& out) {
    const ModeInfo& m = modeInfo(d.mode);
    int span = columnSpan(d);
    out.rows = d.rows;
    out.cols = d.cols * span;
    out.cells.assign(static_cast<size_t>(out.rows) * out.cols, TermCell{});

    std::array<uint8_t, 256> colourOf{};
    if (m.graphics)
        for (int v = 0; v < 256; ++v)
            colourOf[v] = static_cast<uint8_t>(paletteColour(d, static_cast<uint8_t>(v)) & 15);
    uint8_t background = colourOf[0];

    for (int r = 0; r < d.rows; ++r) {
        for (int c = 0; c < d.cols; ++c) {
            const Cell& cell = d.cells[r][c];
            if (!m.graphics || cell.text) {
                TermCell t = textCell(cell);
                out.at(r, c * span) = t;
                // The second column of a wide cell is blank in the character's background.
                for (int s = 1; s < span; ++s) out.at(r, c * span + s) = TermCell{U' ', t.fg, t.bg};
                continue;
            }
            for (int s = 0; s < span; ++s) {
                PixelBlock b;
                b.x0 = c * m.cellWidth + s * m.cellWidth / span;
                b.x1 = c * m.cellWidth + (s + 1) * m.cellWidth / span;
                b.y0 = r * m.cellHeight;
                b.y1 = (r + 1) * m.cellHeight;
                out.at(r, c * span + s) = pixelCell(d, colourOf, background, b);
            }
        }
    }
}

int16_t ansiColour(uint8_t pc) {
    static const int16_t base[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<int16_t>(base[pc & 7] + (pc & 8));
}

TermStyle styleFor(uint8_t fg, uint8_t bg, int colours) {
    fg &= 15;
    bg &= 15;
    TermStyle s;
    if (colours >= 16) {
        s.fg = ansiColour(fg);
        s.bg = ansiColour(bg);
        return s;
    }
    if (colours >= 8) {
        s.fg = ansiColour(static_cast<uint8_t>(fg & 7));
        s.bg = ansiColour(static_cast<uint8_t>(bg & 7));
        s.bold = fg >= 8;
        if (s.fg == s.bg && fg != bg) {
            // Black, blue, red and magenta are dark backgrounds: white stands out on them.
            bool dark = s.bg == 0 || s.bg == 1 || s.bg == 4 || s.bg == 5;
            s.fg = dark ? 7 : 0;
            s.bold = dark && fg != DarkGrey;
        }
        return s;
    }
    s.fg = -1;
    s.bg = -1;
    s.bold = fg >= 8;
    s.reverse = bg != Black;
    return s;
}

}  // namespace platform
