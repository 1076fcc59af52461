// The picture at whole multiples on the real game: fullscreen on screens of
// their own size (F11, Alt+Enter), and windows on desktops set to a larger
// scale (the X server's Xft.dpi, or wine's LogPixels). The game's F12 picture
// stays the 960 x 540 frame throughout; a capture of the X screen shows what
// the player sees. Every device pixel of the screen is checked.
//
// Under wine the same cases run on the Windows build, the scale set by the
// prefix's LogPixels.
//
// Where these tests stop: the X server and wine give one scale for every
// monitor, so the window's move to a monitor of another scale is tested by its
// rule alone (the logic tests' PictureScaleTest).
#include "harness/build_under_test.h"
#include "harness/game_session.h"
#include "harness/pictures.h"
#include "harness/screen_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

const Area kPlayImage{230, 230, 500, 167};
constexpr int kHoverRow = 300; // a row through Play's hover box

// The game pixel under a device pixel, left of the picture's edge too
int floorDiv(int a, int b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

// Pixels where two of the game's 960 x 540 pictures differ, within an area
int differences(const Screenshot& a, const Screenshot& b, Area area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            count += near(a.at(x, y), b.at(x, y), 0) ? 0 : 1;
    return count;
}

// The window's size once it has it; a bound, not a measure of time
WindowInfo awaitSize(GameSession& game, int width, int height) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        WindowInfo w = game.queryWindow();
        if ((w.width == width && w.height == height) ||
            std::chrono::steady_clock::now() >= deadline) {
            return w;
        }
        std::this_thread::sleep_for(50ms);
    }
}

// Play's hover box found by the pointer at device pixels: each game pixel on
// its edge is all k x k of its device pixels, and the black border is on no button
void expectPlayFoundAt(GameSession& game, const Screenshot& normal, Place at, int screenWidth) {
    struct Probe {
        int x;      // device pixel across, in the window
        bool hover; // Play in its hover frame
        const char* what;
    };
    const int k = at.multiple;
    const int y = at.top + kHoverRow * k;
    std::vector<Probe> probes = {
        {at.left + 730 * k, true, "the first device pixel of game pixel 730"},
        {at.left + 730 * k + k - 1, true, "the last device pixel of game pixel 730"},
        {at.left + 731 * k, false, "the first device pixel of game pixel 731"},
        {at.left + 230 * k, true, "the first device pixel of game pixel 230"},
        {at.left + 230 * k - 1, false, "the last device pixel of game pixel 229"},
    };
    if (at.left > 0) {
        probes.push_back({at.left - 1, false, "the black border left of the picture"});
        probes.push_back({at.left + 960 * k, false, "the black border right of the picture"});
    }
    for (const Probe& p : probes) {
        ASSERT_LT(p.x, screenWidth);
        // Over the border the game hears of a pointer past the picture's edge
        game.moveMouse(p.x, y, floorDiv(p.x - at.left, k), kHoverRow);
        game.settle();
        Screenshot shot = game.screenshot();
        const int changed = differences(shot, normal, kPlayImage);
        if (p.hover)
            EXPECT_GT(changed, 1000) << "Play shows no hover frame with the pointer on " << p.what;
        else
            EXPECT_EQ(changed, 0) << "Play shows its hover frame with the pointer on " << p.what;
    }
    game.moveMouse(at.left + 100 * k, at.top + 450 * k);
}

// The desktop's scale as the game's platform keeps it: the X server's Xft.dpi
// (which GLFW reads once, at the start), or under wine the LogPixels of a
// prefix of the test's own, whose server ends with the case so that the next
// case's game reads its setting, and its screen, afresh
class DesktopScale {
  public:
    DesktopScale(int dpi, GameOptions& options) {
        if (!underWine()) {
            options.xResources = "Xft.dpi: " + std::to_string(dpi) + "\n";
            return;
        }
        options.env = {{"WINEPREFIX", settingsWinePrefix().string()}};
        auto set = runTool({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                            "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"},
                           wineEnv(), 60s);
        endServer();
        if (!set.status.exited || set.status.code != 0) {
            fail("wine reg could not set LogPixels: " + set.status.describe());
        }
    }
    ~DesktopScale() {
        if (underWine())
            endServer();
    }
    DesktopScale(const DesktopScale&) = delete;
    DesktopScale& operator=(const DesktopScale&) = delete;

  private:
    static std::vector<std::pair<std::string, std::string>> wineEnv() {
        return {
            {"WINEPREFIX", settingsWinePrefix().string()}, {"WINEDEBUG", "-all"}, {"DISPLAY", ""}};
    }
    static void endServer() {
        runTool({"wineserver", "-k"}, wineEnv(), 30s);
        runTool({"wineserver", "-w"}, wineEnv(), 30s);
    }
};

// A click on Play under the pointer, until the game screen shows. A press and
// release seen within one pass would not count as a click (a pass at 3x on a
// busy machine can outlast the click), so a click that leaves the title after
// some passes is made again; a click on the game screen does nothing
bool clickedIntoTheYard(GameSession& game, const Screenshot& title) {
    for (int click = 0; click < 3; ++click) {
        game.click();
        // Each screenshot is a pass or more after the one before
        for (int shot = 0; shot < 5; ++shot)
            if (differences(game.screenshot(), title, {0, 0, 960, 540}) > 400000)
                return true;
    }
    return false;
}

// ---------------------------------------------------------------- fullscreen
struct FullscreenCase {
    int width, height; // the X screen
    Place picture;
    const char* key; // as xdotool names it
};

void PrintTo(const FullscreenCase& c, std::ostream* out) {
    *out << c.key << " on " << c.width << " x " << c.height;
}

class Fullscreen : public ::testing::TestWithParam<FullscreenCase> {};

TEST_P(Fullscreen, TogglesTheLargestWholeMultipleCentredAndBack) {
    const FullscreenCase& c = GetParam();
    GameOptions options;
    options.screen = std::to_string(c.width) + "x" + std::to_string(c.height);
    // 100 %
    DesktopScale scale(96, options);
    GameSession game(options);
    game.start();
    const WindowInfo windowed = game.window();
    ASSERT_EQ(windowed.width, 960);
    ASSERT_EQ(windowed.height, 540);
    game.moveMouse(100, 450);
    game.settle();
    Screenshot frame = game.screenshot();

    // Enter alone is no fullscreen key: the window stays, a pass after it
    game.tap("Return");
    game.settle();
    game.screenshot();
    EXPECT_EQ(game.queryWindow().width, 960) << "Enter without Alt changed the window";

    // A pointer off Play in the window, and over it once the picture is enlarged
    // under it: the game hears of the move it did not make
    game.moveMouse(800, 300);
    game.settle();
    EXPECT_EQ(differences(game.screenshot(), frame, kPlayImage), 0);
    // Where the window stands once the game has run: raylib centres it on its
    // monitor after it first shows, which under wine may come after that look
    const WindowInfo placed = game.queryWindow();
    game.tap(c.key);
    WindowInfo full = awaitSize(game, c.width, c.height);
    ASSERT_EQ(full.width, c.width) << "after " << c.key;
    ASSERT_EQ(full.height, c.height) << "after " << c.key;
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    game.settle();
    EXPECT_GT(differences(game.screenshot(), frame, kPlayImage), 1000)
        << "the pointer that stood still is not on Play";
    game.moveMouse(100, 450);
    game.settle();
    // The game's own picture, whatever the screen
    Screenshot inFullscreen = game.screenshot();
    ASSERT_EQ(inFullscreen.width(), 960);
    ASSERT_EQ(inFullscreen.height(), 540);
    EXPECT_EQ(differences(inFullscreen, frame, {0, 0, 960, 540}), 0);
    Screenshot screen = captureScreen(game, "fullscreen");
    EXPECT_EQ(offEnlarged(screen, frame, c.picture, {0, 0, c.width, c.height}), 0);

    expectPlayFoundAt(game, frame, c.picture, c.width);

    game.tap(c.key);
    WindowInfo back = awaitSize(game, 960, 540);
    EXPECT_EQ(back.width, 960);
    EXPECT_EQ(back.height, 540);
    EXPECT_EQ(back.x, placed.x);
    EXPECT_EQ(back.y, placed.y);
    game.settle();
    EXPECT_EQ(differences(game.screenshot(), frame, {0, 0, 960, 540}), 0);

    // Escape ends the game in fullscreen too
    game.tap(c.key);
    awaitSize(game, c.width, c.height);
    EXPECT_EQ(game.close().code, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Fullscreen,
                         ::testing::Values(FullscreenCase{1920, 1080, {2, 0, 0}, "F11"},
                                           FullscreenCase{1920, 1080, {2, 0, 0}, "alt+Return"},
                                           FullscreenCase{2560, 1440, {2, 320, 180}, "F11"},
                                           FullscreenCase{2560, 1440, {2, 320, 180}, "alt+Return"}),
                         [](const ::testing::TestParamInfo<FullscreenCase>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height) +
                                    (std::string(param.param.key) == "F11" ? "_F11" : "_AltEnter");
                         });

// ---------------------------------------------------------------- high DPI
struct DpiCase {
    int dpi;      // the desktop's setting, 96 at 100 %
    int multiple; // the window's
};

void PrintTo(const DpiCase& c, std::ostream* out) {
    *out << c.dpi << " dpi";
}

class HighDpi : public ::testing::TestWithParam<DpiCase> {};

// The X screen of the high-DPI cases: the one monitor, and its work area too
constexpr int kDpiScreenWidth = 3840, kDpiScreenHeight = 2160;

TEST_P(HighDpi, WindowShowsTheFrameAtTheWholePartOfTheScale) {
    const DpiCase& c = GetParam();
    GameOptions options;
    options.screen = std::to_string(kDpiScreenWidth) + "x" + std::to_string(kDpiScreenHeight);
    DesktopScale scale(c.dpi, options);
    GameSession game(options);
    game.start();
    game.moveMouse(100 * c.multiple, 450 * c.multiple);
    game.settle();
    const WindowInfo w = game.queryWindow();
    EXPECT_EQ(w.width, 960 * c.multiple);
    EXPECT_EQ(w.height, 540 * c.multiple);
    // Where the game opens its window at any multiple: in the screen's middle
    EXPECT_EQ(w.x, (kDpiScreenWidth - 960 * c.multiple) / 2);
    EXPECT_EQ(w.y, (kDpiScreenHeight - 540 * c.multiple) / 2);
    Screenshot frame = game.screenshot();
    ASSERT_EQ(frame.width(), 960);
    Screenshot screen = captureScreen(game, "window");
    EXPECT_EQ(offEnlarged(screen, frame, {c.multiple, w.x, w.y}, {w.x, w.y, w.width, w.height}), 0);
    expectPlayFoundAt(game, frame, {c.multiple, 0, 0}, w.width);

    // The yard, where the prisoner's and the cops' soft edges show the colours
    // of the 1x frame, unchanged by the black behind the enlarged picture
    game.moveMouse(480 * c.multiple, kHoverRow * c.multiple);
    ASSERT_TRUE(clickedIntoTheYard(game, frame)) << "Play's click did not start the game";
    Screenshot before = game.screenshot();
    Screenshot yard = captureScreen(game, "yard");
    Screenshot after = game.screenshot();
    EXPECT_EQ(
        offEnlarged(yard, before, after, {c.multiple, w.x, w.y}, {w.x, w.y, w.width, w.height}), 0);
    EXPECT_EQ(game.close().code, 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, HighDpi,
                         ::testing::Values(DpiCase{144, 1}, DpiCase{192, 2}, DpiCase{288, 3}),
                         [](const ::testing::TestParamInfo<DpiCase>& param) {
                             return "dpi" + std::to_string(param.param.dpi);
                         });

} // namespace
} // namespace e2e
