// The game's window as the X server sees it: title, size, what F12 saves, and
// the exit code when Escape closes it.
#include "game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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

TEST(Window, OpensTitledAtItsSizeSavesF12AndEndsOnEscape) {
    GameSession game;
    // No F12 before this test's own
    game.start(30s, false);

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

    // The game writes nothing of its own: only raylib's screenshot joined the
    // resources in its working directory
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(game.workDir())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"resources", "screenshot000.png"}));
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
