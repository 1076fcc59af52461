// A Wayland desktop of the test's own at a fractional scale: KWin, nested in the
// case's X server as one X window that shows its output, as weston is (weston.h).
// Weston offers whole output scales only; KWin tells a client the output's
// fractional scale (wp_fractional_scale_v1) and takes its buffer at that many
// device pixels a logical one (wp_viewporter). The game is a Wayland client of
// it, played through that window's X input and seen through a capture of the X
// screen, where KWin's output lies at the screen's corner. KWin draws no
// background: where no window is, the output is black
#pragma once

#include "process.h"

#include <filesystem>
#include <string>

namespace e2e {

class KWin {
  public:
    KWin() = default;
    // Starts KWin on the X display with an output of this many device pixels at
    // this scale (its logical size the device size divided by the scale, whole),
    // and waits for its socket and its X window. Its files (the socket's folder,
    // its configuration and caches, the log) go into the folder
    void start(const std::filesystem::path& folder, const std::string& xDisplay, int width,
               int height, double scale, Millis timeout = 30s);
    ~KWin();
    void stop();

    // What a client needs in its environment to reach this KWin
    std::string socket() const { return socket_; }
    const std::filesystem::path& runtimeDir() const { return runtimeDir_; }
    // KWin's window on the X server: its keys reach the game
    const std::string& windowId() const { return windowId_; }

  private:
    Child kwin_;
    std::filesystem::path runtimeDir_;
    std::string socket_ = "wayland-e2e";
    std::string windowId_;
};

} // namespace e2e
