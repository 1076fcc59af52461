// The art's PNG writer: every filtering gives back, through the game's own
// PNG reader (raylib's), exactly the bytes drawn, hidden colours under
// transparent pixels too, and the writer keeps the smallest of them
#include "png_file.h"

#include <raylib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// A picture whose rows give every filter work: an odd width, so a row is no
// whole number of words; noise, so no byte is predicted by chance; flat runs
// and a gradient, where each filter predicts differently; rows where the
// Paeth predictor's nearest neighbours tie (above and above-left equally
// near); and transparent pixels over colours that a careless writer would drop
class Fixture {
  public:
    Fixture() : image_(GenImageColor(width, height, BLANK)) {
        std::mt19937 noise(7);
        auto* pixels = static_cast<unsigned char*>(image_.data);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned char* p = pixels + 4 * (y * width + x);
                for (int c = 0; c < 4; ++c)
                    p[c] = byteAt(y / 4, x, y, c, noise);
                if ((x + y) % 3 == 0)
                    p[3] = 0; // transparent, its colour kept
            }
        }
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture() { UnloadImage(image_); }

    const Image& image() const { return image_; }
    static constexpr int width = 37, height = 16; // pixels

  private:
    static unsigned char byteAt(int band, int x, int y, int c, std::mt19937& noise) {
        switch (band) {
        case 0:
            return static_cast<unsigned char>(noise());
        case 1:
            return static_cast<unsigned char>(x * 9 + y * 5 + c * 60);
        case 2:
            return static_cast<unsigned char>(200 + c);
        default:
            // Above 100 80 100 ..., this row 110 70 110 ...: left is half as
            // far from above-left as above is, on the other side
            return static_cast<unsigned char>(y % 2 == 0 ? (x % 2 == 0 ? 100 : 80)
                                                         : (x % 2 == 0 ? 110 : 70));
        }
    }

    Image image_;
};

// The bytes of a PNG as raylib decodes it, or empty if it does not
std::vector<unsigned char> decoded(std::vector<unsigned char> png) {
    Image image = LoadImageFromMemory(".png", png.data(), static_cast<int>(png.size()));
    if (image.data == nullptr || image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8)
        return {};
    const auto* pixels = static_cast<const unsigned char*>(image.data);
    std::vector<unsigned char> bytes(pixels, pixels + 4 * image.width * image.height);
    UnloadImage(image);
    return bytes;
}

std::vector<unsigned char> drawn(const Image& image) {
    const auto* pixels = static_cast<const unsigned char*>(image.data);
    return {pixels, pixels + 4 * image.width * image.height};
}

struct Filtering {
    art::RowFilter filter;
    const char* name;
};

const Filtering filterings[] = {
    {art::RowFilter::none, "none"},   {art::RowFilter::sub, "sub"},
    {art::RowFilter::up, "up"},       {art::RowFilter::average, "average"},
    {art::RowFilter::paeth, "paeth"}, {art::RowFilter::smallestPerRow, "smallestPerRow"},
};

void PrintTo(const Filtering& filtering, std::ostream* out) {
    *out << filtering.name;
}

class EachFiltering : public testing::TestWithParam<Filtering> {
  protected:
    static void SetUpTestSuite() { SetTraceLogLevel(LOG_WARNING); }
};

TEST_P(EachFiltering, GivesBackEveryByteDrawnAsRgba) {
    const Fixture picture;
    const std::vector<unsigned char> png = art::encodePng(picture.image(), GetParam().filter);
    ASSERT_GT(png.size(), 33U);
    // Colour type 6 (RGBA) at 8 bits, as the art is drawn: nothing for the
    // game to convert when it loads the file
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);
    EXPECT_EQ(decoded(png), drawn(picture.image()));
    // raylib reads past a wrong checksum, browsers' and viewers' readers do
    // not: the closing chunk, the same in every PNG, shows the checksums right
    const std::vector<unsigned char> end{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(end.begin(), end.end(), png.end() - 12));
}

INSTANTIATE_TEST_SUITE_P(PngFile, EachFiltering, testing::ValuesIn(filterings),
                         [](const testing::TestParamInfo<Filtering>& each) {
                             return std::string(each.param.name);
                         });

// Rows that one filter each predicts well, sub the lower half's and up the
// upper half's: the upper rows climb by 3 a row over columns of noise, the
// lower ones climb by a step of their own along the row
Image mixedRows() {
    constexpr int width = 40, height = 24; // pixels
    Image image = GenImageColor(width, height, BLANK);
    auto* pixels = static_cast<unsigned char*>(image.data);
    std::mt19937 noise(11);
    std::vector<unsigned char> columns(4 * width);
    for (unsigned char& c : columns)
        c = static_cast<unsigned char>(noise());
    for (int y = 0; y < height; ++y) {
        unsigned char* row = pixels + 4 * width * y;
        const auto start = static_cast<int>(noise() % 256), step = static_cast<int>(noise() % 7);
        for (int i = 0; i < 4 * width; ++i) {
            row[i] = static_cast<unsigned char>(y < height / 2
                                                    ? columns[static_cast<std::size_t>(i)] + 3 * y
                                                    : start + step * (i / 4));
        }
    }
    return image;
}

TEST(PngFile, FilteringEachRowOnItsOwnBeatsAnyOneFilterWhereRowsDiffer) {
    SetTraceLogLevel(LOG_WARNING);
    Image mixed = mixedRows();
    const std::size_t perRow = art::encodePng(mixed, art::RowFilter::smallestPerRow).size();
    for (const Filtering& f : filterings) {
        if (f.filter != art::RowFilter::smallestPerRow) {
            EXPECT_LT(perRow, art::encodePng(mixed, f.filter).size()) << f.name;
        }
    }
    UnloadImage(mixed);
}

TEST(PngFile, KeepsTheSmallestFilteringAndRefusesOtherFormats) {
    SetTraceLogLevel(LOG_WARNING);
    const Fixture picture;
    const std::vector<unsigned char> best = art::encodePng(picture.image());
    EXPECT_EQ(decoded(best), drawn(picture.image()));
    for (const Filtering& f : filterings)
        EXPECT_LE(best.size(), art::encodePng(picture.image(), f.filter).size()) << f.name;

    Image grey = GenImageColor(4, 4, GRAY);
    ImageFormat(&grey, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    EXPECT_TRUE(art::encodePng(grey).empty());
    UnloadImage(grey);
}

} // namespace
