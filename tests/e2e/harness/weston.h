// A Wayland desktop of the test's own: weston, nested in the case's X server as
// one X window of the screen's size that shows weston's output. The game is
// then a Wayland client of it, played through that window's X input (weston
// passes the focused window's keys on) and seen through a capture of the X
// screen, where weston's output lies at the screen's corner
#pragma once

#include "process.h"

#include <filesystem>
#include <string>

namespace e2e {

class Weston {
  public:
    // The desktop's background, which no pixel of the game's picture has
    static constexpr unsigned kBackground = 0x336699;

    Weston() = default;
    // Starts weston on the X display with an output of this many device pixels
    // at this scale (its logical size the device size divided by the scale), and
    // waits for its socket and its X window. Its files (the socket's folder, the
    // configuration, the log) go into the folder
    void start(const std::filesystem::path& folder, const std::string& xDisplay, int width,
               int height, int scale, Millis timeout = 30s);
    ~Weston();
    void stop();

    // What a client needs in its environment to reach this weston
    std::string socket() const { return socket_; }
    const std::filesystem::path& runtimeDir() const { return runtimeDir_; }
    // Weston's window on the X server: its keys reach the game
    const std::string& windowId() const { return windowId_; }

  private:
    Child weston_;
    std::filesystem::path runtimeDir_;
    std::string socket_ = "wayland-e2e";
    std::string windowId_;
};

} // namespace e2e
