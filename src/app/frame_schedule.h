// The game's own pace where the display's refresh calls the frame loop (the
// browser): which display frames run a game pass, so that the game keeps its
// passes a second on a display of any rate
#pragma once

class FrameSchedule {
  public:
    explicit FrameSchedule(int passesPerSecond);
    // Asked once per display frame with the frame's time in milliseconds: true
    // when a game pass is due in it. One pass at most, so that a display slower
    // than the schedule runs a pass in every frame and the game slows with it
    bool passDue(double nowMs);

  private:
    double periodMs;       // ms between two passes
    double nextPassMs = 0; // ms; when the next pass is due
    bool started = false;  // a pass has run: nextPassMs holds
};
