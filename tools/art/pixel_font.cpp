/*
 * Measures words and draws them as blocks of cells from a small built-in font. Both jobs fetch
 * letters through the same checked lookup, so an unknown letter throws while measuring as well as
 * while drawing. A caller can therefore size a grid with the measured width first and then draw
 * into it.
 */
#include "pixel_font.h"

#include <map>
#include <stdexcept>

namespace art {

namespace {

// Only the letters the game writes; each is as wide as its rows
const std::map<char, PixelMap>& glyphs() {
    // Built on the first call and kept until the program ends, so references to its glyphs stay
    // valid.
    static const std::map<char, PixelMap> font = {
        {'A', {".###.", "##.##", "##.##", "#####", "##.##", "##.##", "##.##"}},
        {'C', {".####", "##...", "##...", "##...", "##...", "##...", ".####"}},
        {'E', {"#####", "##...", "##...", "####.", "##...", "##...", "#####"}},
        {'I', {"####", ".##.", ".##.", ".##.", ".##.", ".##.", "####"}},
        {'L', {"##...", "##...", "##...", "##...", "##...", "##...", "#####"}},
        {'N', {"##..##", "###.##", "######", "##.###", "##..##", "##..##", "##..##"}},
        {'O', {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."}},
        {'P', {"####.", "##.##", "##.##", "####.", "##...", "##...", "##..."}},
        {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}},
        {'U', {"##.##", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."}},
        {'Y', {"##..##", "##..##", ".####.", "..##..", "..##..", "..##..", "..##.."}},
    };
    return font;
}

const PixelMap& glyph(char letter) {
    const auto found = glyphs().find(letter);
    if (found == glyphs().end()) {
        throw std::runtime_error(std::string("the button font has no letter '") + letter + "'");
    }
    // The width is read from the first row alone and then used to index every row, so a shorter
    // row would be read past its end.
    for (const std::string& row : found->second) {
        if (row.size() != found->second[0].size()) {
            throw std::runtime_error(std::string("the rows of letter '") + letter +
                                     "' differ in length");
        }
    }
    return found->second;
}

int glyphWidth(const PixelMap& map) {
    return static_cast<int>(map[0].size());
}

} // namespace

int wordWidth(std::string_view word, int scale) {
    int cells = 0;
    for (const char letter : word) {
        // The gap goes before each letter but the first. "PLAY" is 5+1+5+1+5+1+6 = 24 font pixels,
        // or 72 cells at scale 3; an empty word gives 0.
        cells += (cells > 0 ? glyphGap : 0) + glyphWidth(glyph(letter));
    }
    return cells * scale;
}

void drawWord(PixelGrid& grid, std::string_view word, int x, int y, int scale, Color colour) {
    int left = x;
    for (const char letter : word) {
        const PixelMap& map = glyph(letter);
        // Relies on each glyph having seven rows; the lookup compares row lengths, not their
        // number.
        for (int row = 0; row < glyphHeight; ++row) {
            for (int col = 0; col < glyphWidth(map); ++col) {
                if (map[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#') {
                    grid.fillRect(left + col * scale, y + row * scale, scale, scale, colour);
                }
            }
        }
        left += (glyphWidth(map) + glyphGap) * scale;
    }
}

} // namespace art
