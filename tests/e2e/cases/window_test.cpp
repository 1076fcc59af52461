// The game's window as the X server sees it: title, size, what F12 saves, and
// the exit code when Escape closes it.
#include "harness/game_session.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

struct Area {
    int x, y, width, height;
};

// Pixels of an area that are not the cleared background, RAYWHITE
int nonBackground(const Screenshot& shot, Area a) {
    int count = 0;
    for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x) {
            Color c = shot.at(x, y);
            count += (c.r != 245 || c.g != 245 || c.b != 245) ? 1 : 0;
        }
    }
    return count;
}

// The names in a folder
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(Window, OpensTitledAtItsSizeSavesF12AndEndsOnEscape) {
    GameSession game;
    // The resources, or the unpacked download the game is played from
    std::set<std::string> before = namesIn(game.workDir());
    ASSERT_EQ(before.count("resources"), 1u);
    // No F12 before this test's own
    game.start(60s, false);

    WindowInfo w = game.queryWindow();
    EXPECT_EQ(w.title, GameSession::kTitle);
    EXPECT_EQ(w.width, 960);
    EXPECT_EQ(w.height, 540);

    Screenshot shot = game.screenshot();
    EXPECT_EQ(shot.file().filename(), "screenshot000.png");
    ASSERT_EQ(shot.width(), 960);
    ASSERT_EQ(shot.height(), 540);
    // Nothing of the title screen lies left or right of the Play button's image
    // (230..729 across, 230..396 down) or below it
    EXPECT_EQ(nonBackground(shot, {0, 0, 230, 540}), 0);
    EXPECT_EQ(nonBackground(shot, {730, 0, 230, 540}), 0);
    EXPECT_EQ(nonBackground(shot, {0, 397, 960, 143}), 0);

    ExitStatus status = game.close();
    EXPECT_TRUE(status.exited) << status.describe();
    EXPECT_EQ(status.code, 0) << status.describe() << "\n" << game.gameStderr();

    // The game writes nothing of its own: only raylib's screenshot joined what
    // its working directory held
    std::set<std::string> expected = before;
    expected.insert("screenshot000.png");
    EXPECT_EQ(namesIn(game.workDir()), expected);
}

// raylib builds the screenshot's path from the working directory as Windows
// gives it in the system's code page: where that has no Ł (the Western one),
// the letter would turn into an L and the picture would go to a folder that
// is not there
TEST(Window, F12SavesInAFolderNamedWithALetterOutsideTheWesternCodePage) {
    GameOptions options;
    options.folderName = "Łukasz gry";
    // Wine takes the system's code page from the locale: with a Polish one it
    // would hold Ł, and the folder's name would come through in any case
    options.env = {{"LC_ALL", "C.UTF-8"}};
    GameSession game(options);
    game.start(60s, false);
    EXPECT_EQ(game.screenshot().file().filename(), "screenshot000.png");
    ExitStatus status = game.close();
    EXPECT_EQ(status.code, 0) << status.describe() << "\n" << game.gameStderr();
}

// One picture of an icon at one size
struct IconPicture {
    int width = 0, height = 0;
    std::vector<Color> pixels; // row by row
};

// The pictures of a window's _NET_WM_ICON, which holds each size one after another
std::vector<IconPicture> windowIcons(GameSession& game) {
    auto read = runTool({"xprop", "-id", game.window().id, "-notype", "32c", "_NET_WM_ICON"},
                        {{"DISPLAY", game.displayName()}});
    // "_NET_WM_ICON = width, height, ARGB, ARGB, ..., width, height, ..."
    std::vector<std::uint32_t> numbers;
    if (auto eq = read.out.find('='); eq != std::string::npos) {
        std::istringstream values(read.out.substr(eq + 1));
        for (std::string value; std::getline(values, value, ',');) {
            numbers.push_back(static_cast<std::uint32_t>(std::stoul(value)));
        }
    }
    std::vector<IconPicture> icons;
    for (std::size_t at = 0; at + 2 <= numbers.size();) {
        IconPicture icon{static_cast<int>(numbers[at]), static_cast<int>(numbers[at + 1]), {}};
        at += 2;
        std::size_t count =
            static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
        if (at + count > numbers.size()) {
            break;
        }
        for (std::uint32_t argb :
             std::vector<std::uint32_t>(numbers.begin() + static_cast<long>(at),
                                        numbers.begin() + static_cast<long>(at + count))) {
            icon.pixels.push_back(
                {static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                 static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24)});
        }
        at += count;
        icons.push_back(std::move(icon));
    }
    return icons;
}

// The pictures of a Windows icon file whose entries are PNGs, as the game's are
std::vector<IconPicture> iconFilePictures(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto number = [&](std::size_t at, int size) {
        unsigned value = 0;
        for (int i = 0; i < size; ++i) {
            value |= static_cast<unsigned>(
                         static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i))))
                     << (8 * i);
        }
        return value;
    };
    std::vector<IconPicture> pictures;
    for (unsigned i = 0, count = number(4, 2); i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        const unsigned size = number(entry + 8, 4), offset = number(entry + 12, 4);
        Image image = LoadImageFromMemory(
            ".png", reinterpret_cast<const unsigned char*>(bytes.data()) + offset,
            static_cast<int>(size));
        Color* colours = LoadImageColors(image);
        pictures.push_back({image.width, image.height,
                            std::vector<Color>(colours, colours + image.width * image.height)});
        UnloadImageColors(colours);
        UnloadImage(image);
    }
    return pictures;
}

// The mean difference of a colour channel between two pictures of one size, 0 to 255
double distance(const IconPicture& a, const IconPicture& b) {
    long total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        total += std::abs(a.pixels[i].r - b.pixels[i].r) + std::abs(a.pixels[i].g - b.pixels[i].g) +
                 std::abs(a.pixels[i].b - b.pixels[i].b) + std::abs(a.pixels[i].a - b.pixels[i].a);
    }
    return static_cast<double>(total) / (4.0 * static_cast<double>(a.pixels.size()));
}

// A Windows program gives its windows an icon from its own resources; wine's X
// driver hands it on to the X server in each size that Windows asks for, which
// the game's icon file holds ready-made
TEST(Window, CarriesTheGameIconAtEverySize) {
    if (!underWine()) {
        GTEST_SKIP() << "the native window gets its icon from the desktop's menu entry";
    }
    GameSession game;
    game.start(60s, false);
    auto shown = windowIcons(game);
    ASSERT_FALSE(shown.empty()) << "the game window has no _NET_WM_ICON";
    const auto ours = iconFilePictures(CELLDASH_ICON_FILE);
    for (const IconPicture& icon : shown) {
        auto same = std::find_if(ours.begin(), ours.end(), [&](const IconPicture& picture) {
            return picture.width == icon.width && picture.height == icon.height;
        });
        const std::string size = std::to_string(icon.width) + " x " + std::to_string(icon.height);
        ASSERT_NE(same, ours.end()) << "the game's icon has no picture of " << size;
        EXPECT_LT(distance(icon, *same), 1.0) << size;
    }
    ExitStatus status = game.close();
    EXPECT_EQ(status.code, 0) << status.describe();
}

// How busy the processors this test may run on are, while a wait goes on: a
// thread that works a millisecond at a time, every 15 ms (as a frame's drawing
// might), says how much longer than its CPU time each millisecond's work took
// on the wall clock, on the mean. 1 on an idle machine
template <typename Wait> double cpuStretchDuring(Wait wait) {
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    std::atomic<bool> done{false};
    double wall = 0.0, cpu = 0.0;
    std::thread probe([&] {
        while (!done) {
            double cpu0 = cpuNow();
            auto wall0 = std::chrono::steady_clock::now();
            while (cpuNow() - cpu0 < 0.001) {
            }
            cpu += cpuNow() - cpu0;
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            std::this_thread::sleep_for(15ms);
        }
    });
    wait();
    done = true;
    probe.join();
    return cpu > 0.0 ? wall / cpu : 1.0;
}

// The frame timer holds the game to 60 passes a second, as the passes' own
// times on the game's frame clock show over three seconds of the title screen.
// A busy machine makes passes late, and some intervals long, but the timer
// never runs ahead to catch up: the mean is never shorter than a 60th of a
// second, however busy the machine. A timer at half the rate leaves no tenth
// of the intervals within a quarter of a 60th (none is shorter than 27 ms even
// under wine, whose event handling makes the pass's time late now and then and
// the next interval the shorter for it), while two busy processors left a
// tenth of them under 20 ms. Where the machine was busier still, too busy to
// give the game its processor time, the run says so, as long as some interval
// was shorter than a half-rate timer's ever are
TEST(Window, RunsSixtyPassesASecond) {
    constexpr long kWarmUp = 30, kMeasured = 180; // passes
    constexpr double kPassMs = 1000.0 / 60.0;
    constexpr double kMeanBelowMs = 0.2, kTenthAboveMs = kPassMs / 4;
    constexpr double kBusyStretch = 1.25; // work taking this much longer on the wall clock
    constexpr double kHalfRateShortestMs = 2 * kPassMs * 0.8;
    GameSession game;
    game.start();
    long from = static_cast<long>(game.passes().size()) + kWarmUp;
    game.awaitPasses(kWarmUp);
    double stretch = cpuStretchDuring([&] { game.awaitPasses(kMeasured + 1); });
    const std::vector<Pass>& passes = game.passes();
    auto at = [&](long i) { return passes[static_cast<std::size_t>(i)].time * 1000.0; };
    std::vector<double> intervals;
    for (long i = from; i < from + kMeasured; ++i) {
        intervals.push_back(at(i + 1) - at(i));
    }
    std::sort(intervals.begin(), intervals.end());
    double mean = (at(from + kMeasured) - at(from)) / static_cast<double>(kMeasured);
    double tenth = intervals[intervals.size() / 10], median = intervals[intervals.size() / 2];
    std::ostringstream seen;
    seen << "passes " << intervals.front() << " to " << intervals.back() << " ms apart, mean "
         << mean << " ms, median " << median << " ms, tenth percentile " << tenth
         << " ms; the processors' work took " << stretch << " times its CPU time";
    std::printf("pace: %s\n", seen.str().c_str());
    EXPECT_GE(mean, kPassMs - kMeanBelowMs) << seen.str();
    if (tenth > kPassMs + kTenthAboveMs && stretch > kBusyStretch &&
        intervals.front() < kHalfRateShortestMs) {
        std::printf("pace: the machine was too busy to judge whether the passes come as often as "
                    "60 a second\n");
    } else {
        EXPECT_LE(tenth, kPassMs + kTenthAboveMs) << seen.str();
    }
    RecordProperty("mean_pass_us", static_cast<int>(mean * 1000.0));
    EXPECT_EQ(game.close().code, 0);
}

TEST(Window, ItsCloseButtonEndsTheGameWithExitCodeZero) {
    GameSession game;
    game.start();
    ExitStatus status = game.closeByButton();
    EXPECT_TRUE(status.exited) << status.describe();
    EXPECT_EQ(status.code, 0) << status.describe() << "\n" << game.gameStderr();
}

} // namespace
} // namespace e2e
