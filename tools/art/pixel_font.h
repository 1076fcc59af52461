// The bold blocky capitals of the buttons: 7 cells high, stems two cells wide, letters one
// cell apart
#pragma once

#include "pixel_grid.h"

#include <string_view>

namespace art {

constexpr int glyphHeight = 7; // cells
constexpr int glyphGap = 1;    // cells between two letters

// Width in cells of a word drawn at `scale` cells per font pixel
int wordWidth(std::string_view word, int scale);

// Draws the word with its top-left corner at (x, y); throws on a letter the font lacks
void drawWord(PixelGrid& grid, std::string_view word, int x, int y, int scale, Color colour);

} // namespace art
