// The tests' own X servers: one Xvfb per case, so that cases run side by side
#pragma once

#include "process.h"

#include <filesystem>
#include <string>

namespace e2e {

// An Xvfb server on the first free display number from a per-process start point
class XServer {
  public:
    XServer() = default;
    // screen: the X screen's size in pixels, "WIDTHxHEIGHT"
    void start(const std::filesystem::path& logFile, Millis timeout = 15s,
               const std::string& screen = "1280x720");
    ~XServer();
    void stop();
    int display() const { return display_; }
    std::string name() const { return ":" + std::to_string(display_); }

  private:
    Child server_;
    int display_ = -1;
};

// A display number that no X server answers on (no lock file, no socket)
int unusedDisplayNumber();

} // namespace e2e
