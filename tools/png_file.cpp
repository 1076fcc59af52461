/*
 * Turns an RGBA picture into the bytes of a PNG file, wholly in memory. Each row is filtered into
 * differences from neighbouring bytes, the filtered rows are joined and deflated by zopfli into
 * one zlib stream, and that stream is wrapped in chunks between a header and an end mark. The
 * one-argument encodePng repeats the filtering and deflating for each entry of `filterings` and
 * keeps the shortest stream, while the other overload runs them once. Both return an empty vector
 * for an image they cannot encode, so callers test for that before saving.
 */
#include "png_file.h"

#include <zopfli/zopfli.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace art {
namespace {

// Also the distance back to the same channel of the pixel on the left, which the row filters rely
// on.
constexpr int bytesPerPixel = 4; // 8-bit RGBA
constexpr std::uint8_t colourTypeRgba = 6;
constexpr std::uint8_t bitDepth = 8;

using Bytes = std::vector<unsigned char>;

// zopfli's rounds of optimisation, its own default: more gain a few bytes in
// 14,000 at twice the time
constexpr int iterations = 15;

// ---------------------------------------------------------------- chunks
std::uint32_t crc32(const unsigned char* data, std::size_t size, std::uint32_t crc) {
    // Built on the first call only. The language makes other threads wait for a static's
    // initialisation, which matters because make_art.cpp encodes pictures in parallel.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFU] ^ (crc >> 8);
    return crc;
}

void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The array reference admits only four-letter literals, whose closing zero is not written. The
// length counts the data alone, but the checksum covers the type too, so an empty chunk has length
// 0 and a checksum over its four letters.
void putChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const std::uint32_t crc = crc32(out.data() + typeStart, out.size() - typeStart, 0xFFFFFFFFU);
    putBigEndian(out, crc ^ 0xFFFFFFFFU);
}

// ---------------------------------------------------------------- row filters
// PNG's own numbers for its filters
enum Filter : unsigned char { none, sub, up, average, paeth };
constexpr Filter filters[] = {none, sub, up, average, paeth};
constexpr RowFilter filterings[] = {RowFilter::none,  RowFilter::sub,
                                    RowFilter::up,    RowFilter::average,
                                    RowFilter::paeth, RowFilter::smallestPerRow};

// Picks the neighbour nearest to left + above - aboveLeft. With 50, 60 and 52 the estimate is 58,
// the distances are 8, 2 and 6, and `above` wins. Ties must go to left, then above, since a PNG
// reader repeats the same choice.
unsigned char paethPredictor(int left, int above, int aboveLeft) {
    const int p = left + above - aboveLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - aboveLeft);
    if (pa <= pb && pa <= pc)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(pb <= pc ? above : aboveLeft);
}

// One row filtered; `above` is the row before it (zeros above the first)
Bytes filterRow(Filter filter, const unsigned char* row, const unsigned char* above, int length) {
    // One byte longer than the row, because PNG puts the filter's number in front of it.
    Bytes out(static_cast<std::size_t>(length) + 1);
    out[0] = filter;
    for (int i = 0; i < length; ++i) {
        const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int aboveLeft = i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
        int predicted = 0;
        switch (filter) {
        case none:
            break;
        case sub:
            predicted = left;
            break;
        case up:
            predicted = above[i];
            break;
        case average:
            predicted = (left + above[i]) / 2;
            break;
        case paeth:
            predicted = paethPredictor(left, above[i], aboveLeft);
            break;
        }
        // The difference wraps modulo 256: 3 predicted as 5 is stored as 254, and a reader adding
        // 5 gets 3 back.
        out[static_cast<std::size_t>(i) + 1] = static_cast<unsigned char>(row[i] - predicted);
    }
    return out;
}

// The filter whose bytes, read as signed, sum smallest: the usual guess at
// the row that deflates best
long signedSum(const Bytes& filtered) {
    long sum = 0;
    // Starts at 1 to leave out the filter number. A stored 254 counts as 2, being -2 when signed.
    for (std::size_t i = 1; i < filtered.size(); ++i)
        sum += std::abs(static_cast<signed char>(filtered[i]));
    return sum;
}

Bytes filteredRows(const Image& image, RowFilter filtering) {
    const bool adaptive = filtering == RowFilter::smallestPerRow;
    // The cast needs the first five values of RowFilter to keep the order of Filter.
    const Filter fixed = adaptive ? none : static_cast<Filter>(filtering);
    const int length = image.width * bytesPerPixel;
    const auto* pixels = static_cast<const unsigned char*>(image.data);
    const Bytes zeros(static_cast<std::size_t>(length), 0);
    Bytes out;
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row =
            pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(length);
        // Points at the unfiltered row, as the predictions are made from original bytes.
        const unsigned char* above = y > 0 ? row - length : zeros.data();
        Bytes best = filterRow(fixed, row, above, length);
        if (adaptive) {
            for (Filter f : filters) {
                Bytes candidate = filterRow(f, row, above, length);
                if (signedSum(candidate) < signedSum(best))
                    best = std::move(candidate);
            }
        }
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

Bytes deflated(const Bytes& raw, int rounds) {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = rounds;
    // zopfli appends to this buffer and allocates it with malloc, so it must start null with size
    // 0 and be released with free.
    unsigned char* out = nullptr;
    std::size_t size = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, raw.data(), raw.size(), &out, &size);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

Bytes pngFile(const Image& image, const Bytes& idat) {
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(),
                  {bitDepth, colourTypeRgba, 0, 0, 0}); // deflate, adaptive, no interlace
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", idat);
    putChunk(png, "IEND", {});
    return png;
}

// Guards the filtering, which reads four bytes per pixel straight from image.data.
bool encodable(const Image& image) {
    return image.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 && image.data != nullptr &&
           image.width > 0 && image.height > 0;
}

} // namespace

std::vector<unsigned char> encodePng(const Image& image, RowFilter filter) {
    if (!encodable(image))
        return {};
    return pngFile(image, deflated(filteredRows(image, filter), iterations));
}

std::vector<unsigned char> encodePng(const Image& image) {
    if (!encodable(image))
        return {};
    // Which filtering deflates smallest shows only once deflated: all of them are
    Bytes best;
    for (RowFilter filtering : filterings) {
        Bytes idat = deflated(filteredRows(image, filtering), iterations);
        // An empty `best` marks the first round; on equal sizes the earlier filtering stays.
        if (best.empty() || idat.size() < best.size())
            best = std::move(idat);
    }
    return pngFile(image, best);
}

} // namespace art
