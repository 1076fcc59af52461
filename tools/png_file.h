// The game's pictures as PNG files of the smallest size that keeps them
// exactly: 8-bit RGBA as drawn, every byte of every pixel (the colour hidden
// under a transparent one too), deflated by zopfli after whichever row
// filtering packs smallest
#pragma once

#include <raylib.h>

#include <vector>

namespace art {

// How the rows are filtered before deflating: one of PNG's five filters for
// every row, or for each row the one whose bytes sum smallest (read as signed)
enum class RowFilter { none, sub, up, average, paeth, smallestPerRow };

// The PNG file of an 8-bit RGBA image, as bytes, with the filtering that
// packs smallest; empty for any other format
std::vector<unsigned char> encodePng(const Image& image);

// The same with one filtering
std::vector<unsigned char> encodePng(const Image& image, RowFilter filter);

} // namespace art
