// Runs the real cell-dash binary on an Xvfb display of its own and plays it
// through real X input events (xdotool), reading back what it shows through
// its F12 screenshots. Every wait is bounded: a hung game or X server fails the
// test with an exception instead of hanging the run. Only processes started
// here are ever signalled, each through its own process group. A run's folder
// (the game's working directory with its screenshots, and the logs) is kept
// when the test fails, or always with CELLDASH_E2E_KEEP=1.
#pragma once

#include "build_under_test.h"
#include "kwin.h"
#include "passes.h"
#include "process.h"
#include "screenshot.h"
#include "weston.h"
#include "x_server.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct GameOptions {
    // Name of the game's working directory (UTF-8), inside the session's folder
    std::string folderName = "run";
    enum class Resources { Copy, Missing } resources = Resources::Copy;
    // Paths relative to the working directory that are removed after the copy
    std::vector<std::string> removeFiles;
    // Files written into the working directory after the copy: path and bytes
    std::vector<std::pair<std::string, std::string>> writeFiles;
    // When set, the game's calendar clock stands still at this UTC time ("YYYY-MM-DD
    // hh:mm:ss"), however long its window takes to open, while its monotonic clock,
    // and so the frame pacing, stays real
    std::optional<std::string> fakeStart;
    // false: DISPLAY names a display on which no X server runs
    bool withDisplay = true;
    // false: the game is meant to fail before its window opens, and start
    // returns as soon as it runs
    bool windowOpens = true;
    // The X screen's size, "WIDTHxHEIGHT" pixels
    std::string screen = "1280x720";
    // When set, the game plays on a Wayland desktop at this scale: a weston (or
    // KWin) of the session's own, nested in the X server as one window the
    // screen's size, whose output is the screen's device pixels. The game's
    // environment names the desktop's socket (WAYLAND_DISPLAY) and no X display;
    // window() is the desktop's X window, which has the keyboard focus before
    // the game starts
    std::optional<double> waylandScale;
    // Which desktop: weston takes whole scales only, KWin fractional ones too
    enum class Compositor { Weston, KWin } compositor = Compositor::Weston;
    // With waylandScale: the environment names the X display too, as a Wayland
    // desktop that runs Xwayland gives it
    bool alsoX11 = false;
    // The X server's resources before the game starts, as xrdb would load them
    // ("Xft.dpi: 192", the desktop's scale); none when empty
    std::string xResources;
    // Extra environment for the game (sanitizer options, for example), over the
    // build's own
    std::vector<std::pair<std::string, std::string>> env;
    // Another build of the game to run in place of the one under test
    std::optional<std::filesystem::path> binary;
    // Under wine: started from a console in a terminal of its own, as Windows
    // starts a GUI program from cmd; its outputs are then the terminal's
    bool fromConsole = false;
};

struct WindowInfo {
    std::string id;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0; // position on the X screen
};

class GameSession {
  public:
    // The game's window title, as the game is built with it
    static constexpr const char* kTitle = CELLDASH_WINDOW_TITLE;

    explicit GameSession(GameOptions options = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Starts the X server and the game; with a display, waits for the window
    // and, unless told not to, for the frame loop's first pass. The timeouts
    // here are guards against a hung game, long enough for a busy machine
    void start(Millis timeout = 60s, bool awaitFrames = true);
    // Waits for the game to end by itself (used when it is meant to fail)
    ExitStatus waitExit(Millis timeout = 60s);
    // Presses Escape and waits for the game to end
    ExitStatus close(Millis timeout = 60s);
    // Clicks the window's close button, as a window manager would pass it on,
    // and waits for the game to end
    ExitStatus closeByButton(Millis timeout = 60s);

    const WindowInfo& window() const { return window_; }
    // The id of a shown window with exactly this title, once one is there
    // within the timeout; fails when the game ends first
    std::string awaitWindow(const std::string& title, Millis timeout);
    // Gives a window the keyboard focus, as a window manager would
    void focus(const std::string& windowId, Millis timeout = 10s);
    // Asks the X server for the game window's current title and size
    WindowInfo queryWindow();

    // The game's passes, from its own record. Every wait below counts passes: a
    // busy machine makes it longer, never shorter for the game. A wait fails when
    // the game ends, when it runs this many passes without what is waited for,
    // or when it runs none at all for kStalled (a hung game)
    static constexpr long kMostPasses = 1800;
    static constexpr Millis kStalled = 60s;
    // The passes begun so far, each with the input it saw
    const std::vector<Pass>& passes();
    // The first pass from this number on that meets the test
    Pass awaitPass(long from, const std::function<bool(const Pass&)>& test, const std::string& what,
                   long most = kMostPasses);
    // Lets the game run this many more passes
    void awaitPasses(long count);
    // The seed of rand that the run's layouts follow, as the game says
    unsigned seed();
    // The file of the game's record, for a PassRecord of another thread's own
    std::filesystem::path passLogFile() const { return root_ / "passes.log"; }

    // Real input through the XTEST extension, never sent to a window directly.
    // Pointer positions are window pixels. Each waits until the game has seen it:
    // the pointer where it was moved to, a key or button down in as many passes
    // as asked and then up again. Keys and buttons go in while the game stands
    // stopped: a key is held for the passes asked and those the test took to
    // see them, never for the passes xdotool took to start on a busy machine
    void moveMouse(int x, int y);
    // The same where the window's pixels are not the game's (an enlarged
    // picture): waits until the game sees the pointer on game pixel (gameX, gameY)
    void moveMouse(int x, int y, int gameX, int gameY);
    void click(int button = 1, Millis hold = 60ms);
    // Holds a key for this many passes and says in how many the game saw it held
    // (a release that comes late on a busy machine makes more)
    int hold(const std::string& key, int passes);
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // A click or a key's tap whose press and release both come between the
    // same two passes, as a touchpad's tap may: both are sent while the game
    // stands stopped. Says in how many passes the game saw it down, a pass at
    // least, once the game has seen it up again
    int quickClick(int button = 1);
    int quickTap(const std::string& key);
    // A key held for as many passes as the time gives at 60 a second
    void tap(const std::string& key, Millis hold = 60ms);
    // A key held for 60 ms on the wall clock, seen or not: for a game that ends
    // on its press, or a message box, which runs no passes
    void press(const std::string& key);
    // A raw xdotool command chain (for the monkey): runs as one xdotool process
    void xdotool(const std::vector<std::string>& args, Millis timeout = 30s);
    // Lets the game run for as many passes as the time gives at 60 a second
    void settle(Millis duration = 120ms);
    // The pointer to the screen's corner. On Wayland weston's pointer follows the
    // X pointer's steps, and stops at its output's corner, where it then stands
    // as the X pointer does: a pointer moved after it stands where it was moved
    void parkPointer();

    // Presses F12 and reads back the screenshot the game saves: the picture of
    // the pass before the first that shows the key down
    Screenshot screenshot();

    bool running() { return game_.running(); }
    pid_t pid() const { return game_.pid(); }

    const std::filesystem::path& workDir() const { return workDir_; }
    std::string gameStdout() const;
    std::string gameStderr() const;
    std::string displayName() const { return display_; }

  private:
    std::vector<std::pair<std::string, std::string>> toolEnv() const;
    void requireRunning(const char* what);
    // waitExit, naming what should have ended the game ("" or " of Escape") on a timeout
    ExitStatus waitExitAfter(Millis timeout, const std::string& cause);
    void prepareWorkDir();
    // The pass log's path as the game under test opens it
    std::string passLogPath() const;
    // Runs an xdotool command chain while the game stands stopped: however long
    // xdotool takes to start on a busy machine, the game runs no pass meanwhile
    void xdotoolWhileStopped(const std::vector<std::string>& action);
    // Sends a key or button down or up while the game stands stopped, then
    // waits for the first pass that shows it so
    Pass inputSeen(const std::vector<std::string>& action, const std::string& what,
                   const std::function<bool(const Pass&)>& down, bool wantDown);
    // Holds a key or button through an action's two halves for this many passes
    // and says in how many the game saw it held
    int holdFor(const std::vector<std::string>& downAction,
                const std::vector<std::string>& upAction, const std::string& what,
                const std::function<bool(const Pass&)>& down, int passes);

    // Sends both halves of an action in one go while the game stands stopped
    int betweenTwoPasses(const std::vector<std::string>& action, const std::string& what,
                         const std::function<bool(const Pass&)>& down);

    GameOptions options_;
    std::filesystem::path root_;    // temporary folder of this session
    std::filesystem::path workDir_; // the game's working directory inside it
    XServer x_;
    Weston weston_;
    KWin kwin_;
    std::string display_;
    Child game_;
    PassRecord record_{std::filesystem::path{}};
    WindowInfo window_;
};

} // namespace e2e
