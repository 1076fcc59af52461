// The pictures in resources/ as the game uses them: it cuts frames of a fixed size from the
// left of each sheet, reads the mirrored sheets with the same source rectangles, and tiles the
// floor every 300 pixels. The committed files must also be what tools/make-art draws, so that
// a change to the art's source cannot be forgotten in the PNGs
#include <raylib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path resources = "resources";

// A PNG read back with raylib, as 8-bit RGBA whatever its stored format
class Picture {
  public:
    explicit Picture(const fs::path& file) {
        SetTraceLogLevel(LOG_WARNING);
        image_ = LoadImage(file.string().c_str());
        if (image_.data != nullptr) {
            ImageFormat(&image_, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        }
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() { UnloadImage(image_); }

    bool loaded() const { return image_.data != nullptr; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Color at(int x, int y) const { return static_cast<const Color*>(image_.data)[y * width() + x]; }

  private:
    Image image_{};
};

bool samePixel(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::string describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

struct Sheet {
    const char* file;
    int frameWidth, frameHeight; // pixels
    int frames;                  // frames the game shows, side by side from the left
};

// Frame sizes and counts the game reads each file with
const Sheet sheets[] = {
    {"newPrisoner.png", 60, 94, 3}, {"newPrisonerFlipped.png", 60, 94, 3},
    {"newCop.png", 60, 87, 3},      {"newCopFlipped.png", 60, 87, 3},
    {"newAlert.png", 33, 60, 1},    {"ground.png", 303, 303, 1},
    {"door.png", 52, 100, 1},       {"doorGreen.png", 52, 100, 1},
    {"lock.png", 52, 100, 1},       {"key.png", 50, 22, 1},
    {"neweKey.png", 25, 23, 2},     {"newHeart.png", 43, 43, 1},
    {"newPlay.png", 500, 167, 2},   {"newContinue.png", 300, 100, 2},
};

void PrintTo(const Sheet& sheet, std::ostream* out) {
    *out << sheet.file;
}

bool frameHasOpaquePixel(const Picture& picture, const Sheet& sheet, int frame) {
    for (int y = 0; y < sheet.frameHeight; ++y) {
        for (int x = frame * sheet.frameWidth; x < (frame + 1) * sheet.frameWidth; ++x) {
            if (picture.at(x, y).a != 0) {
                return true;
            }
        }
    }
    return false;
}

class EachSheet : public testing::TestWithParam<Sheet> {};

TEST_P(EachSheet, IsAPngLargeEnoughForItsFramesWithSomethingInEachFrame) {
    const Sheet& sheet = GetParam();
    const fs::path path = resources / sheet.file;
    ASSERT_TRUE(fs::exists(path)) << path;

    // raylib would decode other formats behind a .png name too; the game's files are PNGs
    std::ifstream in(path, std::ios::binary);
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8)) << path;

    const Picture picture(path);
    ASSERT_TRUE(picture.loaded()) << path;
    EXPECT_GE(picture.width(), sheet.frames * sheet.frameWidth) << path;
    EXPECT_GE(picture.height(), sheet.frameHeight) << path;
    for (int frame = 0; frame < sheet.frames; ++frame) {
        EXPECT_TRUE(frameHasOpaquePixel(picture, sheet, frame)) << path << " frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, EachSheet, testing::ValuesIn(sheets));

// ----------------------------------------------------------------------------- mirrored sheets

struct MirrorPair {
    const char* normal;
    const char* mirrored;
    int frameWidth;
};

TEST(MirroredSheets, HoldEachFrameMirroredWithinItsOwnCell) {
    const MirrorPair pairs[] = {
        {"newPrisoner.png", "newPrisonerFlipped.png", 60},
        {"newCop.png", "newCopFlipped.png", 60},
    };
    for (const MirrorPair& pair : pairs) {
        SCOPED_TRACE(pair.mirrored);
        const Picture normal(resources / pair.normal);
        const Picture mirrored(resources / pair.mirrored);
        ASSERT_TRUE(normal.loaded() && mirrored.loaded());
        ASSERT_EQ(mirrored.width(), normal.width());
        ASSERT_EQ(mirrored.height(), normal.height());
        int mismatches = 0;
        bool facingChanges = false;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x) {
                const int cellLeft = x - x % pair.frameWidth;
                const int source = cellLeft + pair.frameWidth - 1 - x % pair.frameWidth;
                if (!samePixel(mirrored.at(x, y), normal.at(source, y)) && mismatches++ < 3) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                  << describe(mirrored.at(x, y)) << ", mirrored source (" << source
                                  << ", " << y << ") is " << describe(normal.at(source, y));
                }
                facingChanges = facingChanges || !samePixel(mirrored.at(x, y), normal.at(x, y));
            }
        }
        EXPECT_EQ(mismatches, 0);
        // A picture that is its own mirror image would face neither way
        EXPECT_TRUE(facingChanges);
    }
}

// ----------------------------------------------------------------------------- frames

struct FramePair {
    const char* file;
    int frameWidth, frameHeight;
    int first, second;
};

bool framesEqual(const Picture& picture, const FramePair& pair) {
    for (int y = 0; y < pair.frameHeight; ++y) {
        for (int x = 0; x < pair.frameWidth; ++x) {
            if (!samePixel(picture.at(pair.first * pair.frameWidth + x, y),
                           picture.at(pair.second * pair.frameWidth + x, y))) {
                return false;
            }
        }
    }
    return true;
}

TEST(Frames, ThatTheGameAlternatesDiffer) {
    const FramePair pairs[] = {
        {"newPrisoner.png", 60, 94, 1, 2},   {"newCop.png", 60, 87, 1, 2},
        {"neweKey.png", 25, 23, 0, 1},       {"newPlay.png", 500, 167, 0, 1},
        {"newContinue.png", 300, 100, 0, 1},
    };
    for (const FramePair& pair : pairs) {
        const Picture picture(resources / pair.file);
        ASSERT_TRUE(picture.loaded()) << pair.file;
        EXPECT_FALSE(framesEqual(picture, pair))
            << pair.file << ": frames " << pair.first << " and " << pair.second << " are the same";
    }
}

// ----------------------------------------------------------------------------- buttons

struct Button {
    const char* file;
    int frameWidth, frameHeight;
    int hoverFrame;
};

// The game reacts to the pointer only from a quarter of the height down, over half the height
// (both ends included), so a button drawn outside that band would light up where it cannot be
// clicked
bool inHoverBand(const Button& button, int y) {
    const int top = button.frameHeight / 4;
    return y >= top && y <= top + button.frameHeight / 2;
}

long brightness(const Picture& picture, const Button& button, int frame) {
    long sum = 0;
    for (int y = 0; y < button.frameHeight; ++y) {
        for (int x = frame * button.frameWidth; x < (frame + 1) * button.frameWidth; ++x) {
            const Color c = picture.at(x, y);
            sum += (c.r + c.g + c.b) * c.a / 255;
        }
    }
    return sum;
}

TEST(Buttons, AreDrawnOnlyInTheirHoverBandAndLightUpOnTheHoverFrame) {
    // Play shows frame 0 under the pointer, Continue frame 1
    const Button buttons[] = {
        {"newPlay.png", 500, 167, 0},
        {"newContinue.png", 300, 100, 1},
    };
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.file);
        const Picture picture(resources / button.file);
        ASSERT_TRUE(picture.loaded());
        int strayPixels = 0;
        for (int y = 0; y < button.frameHeight; ++y) {
            for (int x = 0; x < 2 * button.frameWidth; ++x) {
                if (!inHoverBand(button, y) && picture.at(x, y).a != 0) {
                    ++strayPixels;
                }
            }
        }
        EXPECT_EQ(strayPixels, 0);
        const int normalFrame = 1 - button.hoverFrame;
        EXPECT_GT(brightness(picture, button, button.hoverFrame),
                  brightness(picture, button, normalFrame));
    }
}

// ----------------------------------------------------------------------------- floor

TEST(Ground, CoversEverythingAndRepeatsEvery300PixelsSoTheOverlapShowsNoSeam) {
    constexpr int step = 300;  // pixels between tiles
    constexpr int overlap = 3; // pixels the next tile covers of this one
    const Picture ground(resources / "ground.png");
    ASSERT_TRUE(ground.loaded());
    ASSERT_EQ(ground.width(), step + overlap);
    ASSERT_EQ(ground.height(), step + overlap);
    int seamPixels = 0;
    int seeThrough = 0;
    for (int y = 0; y < ground.height(); ++y) {
        for (int x = 0; x < ground.width(); ++x) {
            seeThrough += ground.at(x, y).a != 255 ? 1 : 0;
            if (x >= step) {
                seamPixels += samePixel(ground.at(x, y), ground.at(x - step, y)) ? 0 : 1;
            }
            if (y >= step) {
                seamPixels += samePixel(ground.at(x, y), ground.at(x, y - step)) ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(seeThrough, 0);
    EXPECT_EQ(seamPixels, 0);
}

// ----------------------------------------------------------------------------- generator

// The web page's home-screen icons, committed beside the page: the desktop
// icon's pixels grown by a whole factor, the middle cut out
struct WebIcon {
    const char* file;
    int size;   // pixels square
    int factor; // pixels of the icon per pixel of the desktop icon
};
const WebIcon webIcons[] = {
    {"icon-180.png", 180, 3}, {"icon-192.png", 192, 3}, {"icon-512.png", 512, 8}};

// The menu entry's icon and the Windows one, committed in packaging/
const char* const desktopIcons[] = {"cell-dash.png", "cell-dash.ico"};

// The generator's output, drawn once into a folder of its own for all the cases below
class Generated : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("cell-dash-art-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string command =
            std::string("\"") + MAKE_ART_PATH + "\" \"" + folder.string() + "\"";
        exitCode = std::system(command.c_str());
        for (const WebIcon& icon : webIcons) {
            const std::string iconCommand = std::string("\"") + MAKE_ART_PATH + "\" --icon \"" +
                                            (folder / icon.file).string() + "\" " +
                                            std::to_string(icon.size);
            exitCode |= std::system(iconCommand.c_str());
        }
        for (const char* icon : desktopIcons) {
            const std::string iconCommand = std::string("\"") + MAKE_ART_PATH + "\" --icon \"" +
                                            (folder / icon).string() + "\"";
            exitCode |= std::system(iconCommand.c_str());
        }
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static fs::path folder;
    static int exitCode;
};

fs::path Generated::folder;
int Generated::exitCode = -1;

TEST_F(Generated, CommittedPicturesAreWhatTheGeneratorDraws) {
    ASSERT_EQ(exitCode, 0) << MAKE_ART_PATH << " failed";
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        const Picture committed(resources / sheet.file);
        const Picture fresh(folder / sheet.file);
        ASSERT_TRUE(committed.loaded());
        ASSERT_TRUE(fresh.loaded());
        ASSERT_EQ(committed.width(), fresh.width());
        ASSERT_EQ(committed.height(), fresh.height());
        int differing = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            for (int x = 0; x < fresh.width(); ++x) {
                differing += samePixel(committed.at(x, y), fresh.at(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels differ; regenerate with make-art resources";
    }
}

// A home screen shows the icon large: each of the desktop icon's pixels stays a sharp square
TEST_F(Generated, WebIconsAreTheDesktopIconGrownAndCommitted) {
    ASSERT_EQ(exitCode, 0) << MAKE_ART_PATH << " failed";
    const Picture desktop("packaging/cell-dash.png");
    ASSERT_TRUE(desktop.loaded());
    for (const WebIcon& icon : webIcons) {
        SCOPED_TRACE(icon.file);
        const Picture committed(fs::path("web") / icon.file);
        const Picture fresh(folder / icon.file);
        ASSERT_TRUE(committed.loaded());
        ASSERT_TRUE(fresh.loaded());
        ASSERT_EQ(fresh.width(), icon.size);
        ASSERT_EQ(fresh.height(), icon.size);
        ASSERT_EQ(committed.width(), icon.size);
        ASSERT_EQ(committed.height(), icon.size);
        const int margin = (desktop.width() * icon.factor - icon.size) / 2; // pixels cut off
        int notGrown = 0;
        int differing = 0;
        for (int y = 0; y < icon.size; ++y) {
            for (int x = 0; x < icon.size; ++x) {
                const Color source =
                    desktop.at((x + margin) / icon.factor, (y + margin) / icon.factor);
                notGrown += samePixel(fresh.at(x, y), source) ? 0 : 1;
                differing += samePixel(committed.at(x, y), fresh.at(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(notGrown, 0) << "not the desktop icon's pixels grown";
        EXPECT_EQ(differing, 0) << "pixels differ; regenerate with make-art --icon FILE SIZE";
    }
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Generated, CommittedDesktopIconsAreWhatTheGeneratorWrites) {
    ASSERT_EQ(exitCode, 0) << MAKE_ART_PATH << " failed";
    for (const char* icon : desktopIcons) {
        SCOPED_TRACE(icon);
        const std::string fresh = fileBytes(folder / icon);
        ASSERT_FALSE(fresh.empty());
        EXPECT_TRUE(fileBytes(fs::path("packaging") / icon) == fresh)
            << "regenerate with make-art --icon packaging/" << icon;
    }
}

// Windows picks the picture of the size it shows (16 px in a title bar at 100 %, up to 256
// in Explorer's large icons) from the icon file. Each entry is a PNG of its size; the
// directory writes 256 as 0, its one byte holding no more
TEST(WindowsIcon, HoldsEachSizeFrom16To256AsAPngOfThatSize) {
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    const std::string ico = fileBytes("packaging/cell-dash.ico");
    auto number = [&](std::size_t at, int bytes) {
        unsigned value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<unsigned>(
                         static_cast<unsigned char>(ico.at(at + static_cast<std::size_t>(i))))
                     << (8 * i);
        }
        return value;
    };
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(number(2, 2), 1u) << "not an icon";
    ASSERT_EQ(number(4, 2), std::size(sizes)) << "pictures";
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const int size = sizes[i];
        SCOPED_TRACE(std::to_string(size) + " px");
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(number(entry, 1), static_cast<unsigned>(size % 256)) << "width byte";
        EXPECT_EQ(number(entry + 1, 1), static_cast<unsigned>(size % 256)) << "height byte";
        const unsigned length = number(entry + 8, 4), offset = number(entry + 12, 4);
        ASSERT_LE(std::size_t{offset} + length, ico.size());
        Image picture =
            LoadImageFromMemory(".png", reinterpret_cast<const unsigned char*>(ico.data()) + offset,
                                static_cast<int>(length));
        EXPECT_EQ(picture.width, size);
        EXPECT_EQ(picture.height, size);
        UnloadImage(picture);
    }
}

// The files the game loads are the generator's tightest packing of the
// pictures, as drawn in 8-bit RGBA: a picture saved some other way, or
// re-saved by an image editor, comes out larger or converted
TEST_F(Generated, CommittedFilesAreRgbaAndNoLargerThanTheGeneratorWritesThem) {
    ASSERT_EQ(exitCode, 0) << MAKE_ART_PATH << " failed";
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        std::ifstream in(resources / sheet.file, std::ios::binary);
        std::string header(26, '\0');
        in.read(header.data(), 26);
        EXPECT_EQ(header[24], 8) << "bit depth";
        EXPECT_EQ(header[25], 6) << "colour type: RGBA";
        EXPECT_LE(fs::file_size(resources / sheet.file), fs::file_size(folder / sheet.file))
            << "regenerate with make-art resources";
    }
}

} // namespace
