// The game's own pace where the display's refresh calls the frame loop (the
// browser): how many game passes each display frame runs, so that the game
// keeps its passes a second on a display of any rate
#pragma once

class FrameSchedule {
  public:
    // Most passes one display frame runs: two keep 60 passes a second on a
    // display down to 30 Hz (iOS in Low Power Mode, WebKit's frames from
    // another site until clicked, 50 Hz screens); a slower display slows the game
    static constexpr int maxPassesPerFrame = 2;

    explicit FrameSchedule(int passesPerSecond);
    // Asked once per display frame with the frame's time in milliseconds: the
    // game passes due in it, none up to maxPassesPerFrame
    int passesDue(double nowMs);

  private:
    double periodMs;       // ms between two passes
    double nextPassMs = 0; // ms; when the next pass is due
    bool started = false;  // a pass has run: nextPassMs holds
};
