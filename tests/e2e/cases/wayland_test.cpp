// The game on a Wayland desktop: a client of a weston of the case's own, at
// output scales 1 and 2, with only weston's socket in its environment. The
// window is the picture at the whole part of the scale, each game pixel k x k
// device pixels of the output (no enlargement by the compositor, which would
// blend them), F11 its fullscreen at the largest multiple and back, Escape its
// end. Weston places the window where it likes: the capture of the output is
// searched for the picture.
//
// Weston 10 offers whole output scales only: at a fractional one (150 %) the
// game plays on KWin, which tells its clients the fractional scale
#include "harness/build_under_test.h"
#include "harness/game_session.h"
#include "harness/pictures.h"
#include "harness/screen_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace e2e {
namespace {

// Every capture waits this many passes for the compositor and the game to agree
// on a new size, at most this many times: a bound, not a measure of time
constexpr int kPassesPerLook = 30;
constexpr int kLooks = 20;

// Weston draws its pointer into its output, where the session parks it at the
// output's corner but while the pointer is moved
Area cursorBox(int scale) {
    return {0, 0, 64 * scale, 64 * scale};
}

// The picture enlarged this many times somewhere on the screen, once the game
// shows it so; the unseen area (the desktop's cursor) is not judged
std::optional<Place> awaitWindowed(GameSession& game, const Screenshot& frame, int multiple,
                                   std::optional<Area> unseen, const std::string& name) {
    for (int look = 0; look < kLooks; ++look) {
        game.awaitPasses(kPassesPerLook);
        if (auto place = findEnlarged(captureScreen(game, name), frame, multiple, unseen))
            return place;
    }
    return std::nullopt;
}

// Device pixels of the whole screen that are not the fullscreen picture, once
// there are none or the looks run out
int awaitFullscreen(GameSession& game, const Screenshot& frame, Place at,
                    std::optional<Area> unseen, Area screen) {
    int off = 0;
    for (int look = 0; look < kLooks; ++look) {
        game.awaitPasses(kPassesPerLook);
        off = offEnlarged(captureScreen(game, "fullscreen"), frame, at, screen, unseen);
        if (off == 0)
            break;
    }
    return off;
}

// Pixels of a line beside the picture that are the game's black: a window larger
// than the picture shows black where the picture leaves room
int blackBeside(const Screenshot& screen, Area line) {
    return countColour(screen, Color{0, 0, 0, 255}, line);
}

struct WaylandCase {
    const char* name;
    int scale;         // the output's
    int width, height; // the output, in device pixels
    int multiple;      // the window's
    Place fullscreen;
    bool libdecor; // whether the machine has it
    // Whether the title bar is on the output: a window too large for its output
    // as it opens, before the game knows the scale, has weston put it in the
    // corner with its title bar above the output, where it stays
    bool titleBarShown = true;
};

void PrintTo(const WaylandCase& c, std::ostream* out) {
    *out << c.name;
}

class Wayland : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(Wayland, WindowAtTheWholeScaleFullscreenAndBackThenEscape) {
    if (underWine())
        GTEST_SKIP() << "the Windows build is no Wayland client";
    const WaylandCase& c = GetParam();
    GameOptions options;
    options.screen = std::to_string(c.width) + "x" + std::to_string(c.height);
    options.waylandScale = c.scale;
    // The requests the game makes of the compositor, on its standard error
    options.env = {{"WAYLAND_DEBUG", "client"}};
    if (!c.libdecor) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        options.env.push_back({"LD_PRELOAD", CELLDASH_WITHOUT_LIBDECOR});
        options.env.push_back({"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") +
                                                   ":verify_asan_link_order=0"});
    }
    GameSession game(options);
    game.start();
    game.settle();
    Screenshot frame = game.screenshot();
    ASSERT_EQ(frame.width(), 960);
    ASSERT_EQ(frame.height(), 540);

    const auto window = awaitWindowed(game, frame, c.multiple, cursorBox(c.scale), "window");
    ASSERT_TRUE(window) << "the screen shows the picture nowhere at " << c.multiple << "x";
    {
        Screenshot screen = captureScreen(game, "window-again");
        const int w = 960 * c.multiple, h = 540 * c.multiple;
        const Area below{window->left, window->top + h, w, 1};
        const Area left{window->left - 1, window->top, 1, h};
        const Area right{window->left + w, window->top, 1, h};
        for (Area line : {below, left, right}) {
            if (line.x >= 0 && line.x + line.width <= c.width && line.y + line.height <= c.height) {
                EXPECT_EQ(blackBeside(screen, line), 0)
                    << "the window is larger than the picture, at (" << line.x << ", " << line.y
                    << ")";
            }
        }
        // Its frame's title bar lies on the picture's top edge
        const Area titleBar{window->left, window->top - 1, w, 1};
        ASSERT_EQ(titleBar.y >= 0, c.titleBarShown) << "the window's place is another";
        const unsigned bg = Weston::kBackground;
        const Color background{static_cast<unsigned char>(bg >> 16),
                               static_cast<unsigned char>(bg >> 8), static_cast<unsigned char>(bg),
                               255};
        if (c.titleBarShown) {
            EXPECT_EQ(countColour(screen, background, titleBar), 0)
                << "no title bar over the window";
        }
    }

    // The pointer on the window's device pixels, all k x k of a game pixel's on
    // it: weston moves its pointer by the X pointer's steps from the output's
    // corner, where the session parks it
    game.parkPointer();
    const int k = c.multiple;
    const int row = window->top + 300 * k;
    game.moveMouse(window->left + 730 * k, row + k - 1, 730, 300);
    game.moveMouse(window->left + 730 * k + k - 1, row, 730, 300);
    game.moveMouse(window->left + 731 * k, row + k, 731, 301);
    // Back to the corner, where its cursor is not judged
    game.parkPointer();

    game.tap("F11");
    EXPECT_EQ(
        awaitFullscreen(game, frame, c.fullscreen, cursorBox(c.scale), {0, 0, c.width, c.height}),
        0)
        << "F11 shows no fullscreen picture at " << c.fullscreen.multiple << "x";
    game.tap("F11");
    EXPECT_TRUE(awaitWindowed(game, frame, c.multiple, cursorBox(c.scale), "back"))
        << "after F11 twice the window is not back at " << c.multiple << "x";

    EXPECT_EQ(game.close().code, 0);
    // The compositor places the window, and GLFW warns a client that asks where
    // it is or moves it. raylib does both as it opens the window; the game never
    const std::string out = game.gameStdout();
    const auto opened = out.find("PLATFORM: DESKTOP (GLFW - Wayland): Initialized successfully");
    ASSERT_NE(opened, std::string::npos) << "the game was no Wayland client";
    EXPECT_EQ(out.find("window position", opened), std::string::npos)
        << "the game asked where its window is, or moved it:\n"
        << out.substr(opened, 2000);
    const std::string title = std::string(".set_title(\"") + GameSession::kTitle + "\")";
    EXPECT_NE(game.gameStderr().find(title), std::string::npos) << "the window was not titled";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, Wayland,
    ::testing::Values(WaylandCase{"scale1", 1, 1920, 1080, 1, {2, 0, 0}, true},
                      WaylandCase{"scale2", 2, 2560, 1440, 2, {2, 320, 180}, true},
                      // Too small for the window at 2x: 1x
                      WaylandCase{"scale2_small", 2, 1600, 900, 1, {1, 320, 180}, true, false},
                      WaylandCase{"scale1_without_libdecor", 1, 1920, 1080, 1, {2, 0, 0}, false}),
    [](const ::testing::TestParamInfo<WaylandCase>& param) {
        return std::string(param.param.name);
    });

// ---------------------------------------------------------------- a fractional scale
// The colours of an area: the picture's few, or the many more of a window that
// the compositor enlarged with blending
int coloursIn(const Screenshot& shot, Area area) {
    std::set<unsigned> colours;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Color c = shot.at(x, y);
            colours.insert(static_cast<unsigned>(c.r << 16 | c.g << 8 | c.b));
        }
    }
    return static_cast<int>(colours.size());
}

// The window's size in the compositor's logical units, as the game last asked
// for it (its viewport's destination), from the requests on its standard error
std::string askedSize(GameSession& game) {
    const std::string err = game.gameStderr();
    const std::string request = ".set_destination(";
    const auto at = err.rfind(request);
    if (at == std::string::npos)
        return "none";
    const auto from = at + request.size();
    return err.substr(from, err.find(')', from) - from);
}

// At 150 % the window is the picture at 1x, 960 x 540 device pixels: 640 x 360
// in the compositor's units, the game's buffer at the output's scale, each game
// pixel one device pixel and nothing enlarged by the compositor. F11 shows it at
// 2x on the 1920 x 1080 output, and back. The pointer's device pixel is the
// game pixel under it
TEST(FractionalScale, WindowAtOneTimesInDevicePixelsFullscreenAndBackThenEscape) {
    if (underWine())
        GTEST_SKIP() << "the Windows build is no Wayland client";
    constexpr int width = 1920, height = 1080;
    GameOptions options;
    options.screen = std::to_string(width) + "x" + std::to_string(height);
    options.waylandScale = 1.5;
    options.compositor = GameOptions::Compositor::KWin;
    options.env = {{"WAYLAND_DEBUG", "client"}};
    GameSession game(options);
    game.start();
    game.settle();
    Screenshot frame = game.screenshot();
    ASSERT_EQ(frame.width(), 960);
    ASSERT_EQ(frame.height(), 540);
    // KWin's scale in 120ths, as it tells the window
    EXPECT_NE(game.gameStderr().find(".preferred_scale(180)"), std::string::npos)
        << "KWin never told the game its scale of 1.5";

    const auto window = awaitWindowed(game, frame, 1, std::nullopt, "window");
    if (!window) {
        Screenshot screen = captureScreen(game, "window-again");
        FAIL() << "the screen shows the picture nowhere at 1x: it holds "
               << coloursIn(screen, {0, 0, width, height}) << " colours (with KWin's black), "
               << "the picture " << coloursIn(frame, {0, 0, 960, 540}) << "; the window asked for "
               << askedSize(game);
    }
    EXPECT_EQ(askedSize(game), "640, 360") << "the window is not 960 x 540 device pixels";

    // The pointer on a game pixel's device pixel, the compositor's logical
    // position scaled back: KWin nested in X passes the pointer on in whole
    // logical pixels, 1.5 device pixels each, which a device pixel's left and
    // top edges lie on or half a logical pixel before (two of every three).
    // GLFW passes on no position as the pointer enters the window, only its
    // moves inside it: it enters first
    game.parkPointer();
    game.xdotool({"mousemove", "--window", game.window().id, std::to_string(window->left + 100),
                  std::to_string(window->top + 100)});
    for (const auto& [x, y] : {std::pair{729, 300}, {730, 301}, {733, 303}}) {
        game.moveMouse(window->left + x, window->top + y, x, y);
    }
    game.parkPointer();

    game.tap("F11");
    EXPECT_EQ(awaitFullscreen(game, frame, {2, 0, 0}, std::nullopt, {0, 0, width, height}), 0)
        << "F11 shows no fullscreen picture at 2x";
    EXPECT_EQ(askedSize(game), "1280, 720");
    game.tap("F11");
    EXPECT_TRUE(awaitWindowed(game, frame, 1, std::nullopt, "back"))
        << "after F11 twice the window is not back at 1x";
    EXPECT_EQ(askedSize(game), "640, 360");

    EXPECT_EQ(game.close().code, 0);
    EXPECT_NE(
        game.gameStdout().find("PLATFORM: DESKTOP (GLFW - Wayland): Initialized successfully"),
        std::string::npos)
        << "the game was no Wayland client";
}

// ---------------------------------------------------------------- which window system
struct ChoiceCase {
    const char* name;
    const char* x11Asked; // CELLDASH_X11, unset when null
    const char* platform; // as raylib names it
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowSystem : public ::testing::TestWithParam<ChoiceCase> {};

// A Wayland desktop with Xwayland offers both: the game takes Wayland unless the
// player asks for X11. Without a Wayland desktop every other case shows X11
TEST_P(WindowSystem, WaylandWhereBothAreOfferedX11WhereThePlayerAsks) {
    if (underWine())
        GTEST_SKIP() << "the Windows build is no Wayland client";
    const ChoiceCase& c = GetParam();
    GameOptions options;
    options.waylandScale = 1;
    options.alsoX11 = true;
    if (c.x11Asked != nullptr)
        options.env = {{"CELLDASH_X11", c.x11Asked}};
    GameSession game(options);
    game.start();
    if (std::string(c.platform) == "X11")
        game.focus(game.awaitWindow(GameSession::kTitle, 60s));
    game.settle();
    EXPECT_EQ(game.close().code, 0);
    EXPECT_NE(game.gameStdout().find(std::string("PLATFORM: DESKTOP (GLFW - ") + c.platform +
                                     "): Initialized successfully"),
              std::string::npos)
        << "the game is no " << c.platform << " client";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowSystem,
                         ::testing::Values(ChoiceCase{"both", nullptr, "Wayland"},
                                           ChoiceCase{"both_x11_asked", "1", "X11"},
                                           ChoiceCase{"both_x11_not_asked", "0", "Wayland"}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace e2e
