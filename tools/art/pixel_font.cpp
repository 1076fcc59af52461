#include "pixel_font.h"

#include <map>
#include <stdexcept>

namespace art {

namespace {

// Only the letters the game writes
const std::map<char, PixelMap>& glyphs() {
    static const std::map<char, PixelMap> font = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    };
    return font;
}

} // namespace

int wordWidth(std::string_view word, int scale) {
    if (word.empty()) {
        return 0;
    }
    const int letters = static_cast<int>(word.size());
    return (letters * glyphWidth + (letters - 1) * glyphGap) * scale;
}

void drawWord(PixelGrid& grid, std::string_view word, int x, int y, int scale, Color colour) {
    int left = x;
    for (const char letter : word) {
        const auto found = glyphs().find(letter);
        if (found == glyphs().end()) {
            throw std::runtime_error(std::string("the button font has no letter '") + letter + "'");
        }
        const PixelMap& glyph = found->second;
        for (int row = 0; row < glyphHeight; ++row) {
            for (int col = 0; col < glyphWidth; ++col) {
                if (glyph[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#') {
                    grid.fillRect(left + col * scale, y + row * scale, scale, scale, colour);
                }
            }
        }
        left += (glyphWidth + glyphGap) * scale;
    }
}

} // namespace art
