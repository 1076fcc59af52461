// The game's own record of its passes (CELLDASH_PASS_LOG, written by the entry
// before each pass of the frame loop): how many passes it has run, when on its
// frame clock, and what input each one saw. The cases count passes with it
// rather than milliseconds, so that a busy machine's slower frames make a case
// take longer, never see less.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Pass {
    long number = 0;
    double time = 0.0; // seconds on the game's frame clock
    int pointerX = 0, pointerY = 0;
    std::vector<int> keys;    // raylib key codes held down
    std::vector<int> buttons; // raylib mouse buttons held down
    bool keyDown(int key) const;
    bool buttonDown(int button) const;
};

// Follows the file as the game writes it; a line not yet ended waits for its end
class PassRecord {
  public:
    explicit PassRecord(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads whatever the game has written since the last call
    void update();
    const std::vector<Pass>& passes() const { return passes_; }
    // The seed of rand the game's layouts follow, once the game has written it
    std::optional<unsigned> seed() const { return seed_; }

  private:
    void parse(const std::string& line);

    std::filesystem::path file_;
    long long offset_ = 0;
    std::string partial_;
    std::vector<Pass> passes_;
    std::optional<unsigned> seed_;
};

// The raylib code of a key as xdotool names it, for the keys the cases press
int raylibKey(const std::string& xdotoolName);

} // namespace e2e
