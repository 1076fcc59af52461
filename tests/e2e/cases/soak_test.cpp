// A monkey plays the real game: random keys (movement, E, P, F12), pointer
// moves and clicks of every button, at human and at inhuman rates, for a minute
// by default. Built into the sanitizer build only, where a bad memory access or
// undefined behaviour ends the game with a report. Passes when the game is still
// running at the end, no sanitizer has spoken, Escape ends it with exit code 0,
// and the memory it holds stayed flat after its first passes: the game
// allocates nothing while it runs. What it holds is its resident memory less
// the pages of the files it maps (its code and libraries, some 70 MiB), which
// the memory pressure of a busy machine takes away and brings back. It is
// judged by the game's passes, not by seconds, and the monkey plays on past
// its time until the game has run the passes judged: a busy machine makes the
// game's warm-up take longer, not look like growth.
//
// CELLDASH_SOAK_SECONDS sets the length (scripts/soak runs it for half an hour),
// CELLDASH_SOAK_SEED replays the input of an earlier run.
#include "harness/game_session.h"
#include "harness/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

long envNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

// One burst of random input as a single xdotool command chain; every key and
// button pressed in it is released in it too
class Monkey {
  public:
    // The window's top-left corner on the X screen, for the pointer moves
    Monkey(unsigned seed, int originX, int originY)
        : random_(seed), originX_(originX), originY_(originY) {}

    std::vector<std::string> burst(int* events) {
        std::vector<std::string> chain;
        int actions = pick(5, 25);
        for (int i = 0; i < actions; ++i) {
            int what = pick(0, 99);
            if (what < 40) {
                holdKeys(chain, events);
            } else if (what < 60) {
                move(chain, events);
            } else if (what < 80) {
                clickButton(chain, events);
            } else if (what < 85) {
                // A screenshot now and then
                chain.insert(chain.end(),
                             {"keydown", "F12", "sleep", pause(40, 80), "keyup", "F12"});
                *events += 2;
            } else if (what < 90) {
                // A storm of clicks, faster than the frames
                chain.insert(chain.end(),
                             {"click", "--repeat", std::to_string(pick(2, 12)), "--delay",
                              std::to_string(pick(1, 30)), std::to_string(pick(1, 3))});
                *events += 2;
            } else {
                chain.insert(chain.end(), {"sleep", pause(0, 400)});
            }
        }
        return chain;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::string pause(int lowMs, int highMs) { return secondsText(pick(lowMs, highMs) / 1000.0); }
    // Short holds fall inside one frame; long ones walk across the yard
    std::string holdTime() {
        switch (pick(0, 3)) {
        case 0:
            return pause(0, 10);
        case 1:
            return pause(10, 100);
        case 2:
            return pause(100, 600);
        default:
            return pause(600, 2000);
        }
    }

    void holdKeys(std::vector<std::string>& chain, int* events) {
        static const char* const keys[] = {"Left", "Right", "Up", "Down", "w", "a",
                                           "s",    "d",     "e",  "p",    "E", "P"};
        int count = pick(1, 3);
        std::vector<std::string> held;
        for (int i = 0; i < count; ++i) {
            held.push_back(keys[pick(0, 11)]);
            chain.insert(chain.end(), {"keydown", held.back()});
        }
        chain.insert(chain.end(), {"sleep", holdTime()});
        std::shuffle(held.begin(), held.end(), random_);
        for (const std::string& k : held) {
            chain.insert(chain.end(), {"keyup", k});
        }
        *events += 2 * count;
    }

    void move(std::vector<std::string>& chain, int* events) {
        // Anywhere in the window, now and then on its left or right edge, and
        // often onto the hover box of Play or Continue, so that the monkey
        // gets past the menus
        int x = pick(0, 959), y = pick(0, 539);
        switch (pick(0, 9)) {
        case 0:
            x = pick(0, 1) * 959;
            break;
        case 1:
        case 2:
            x = pick(230, 730), y = pick(271, 354);
            break;
        case 3:
            x = pick(300, 600), y = pick(355, 405);
            break;
        default:
            break;
        }
        chain.insert(chain.end(),
                     {"mousemove", std::to_string(originX_ + x), std::to_string(originY_ + y)});
        *events += 1;
    }

    void clickButton(std::vector<std::string>& chain, int* events) {
        int button = pick(0, 5) == 0 ? pick(2, 3) : 1;
        chain.insert(chain.end(), {"mousedown", std::to_string(button), "sleep", pause(0, 120),
                                   "mouseup", std::to_string(button)});
        *events += 2;
    }

    std::mt19937 random_;
    int originX_, originY_;
};

// Which screens the F12 presses of the monkey caught, as a figure of how far it
// got: the title and game-over screens are cleared to RAYWHITE, the game screen
// is covered by its floor, and only the game-over screen has red in the middle
// of its "Game Over!" line
std::string screensSeen(const std::filesystem::path& folder) {
    int title = 0, playing = 0, over = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        Screenshot shot(entry.path());
        bool cleared = countColour(shot, kRaywhite, {0, 0, 20, 20}) == 400;
        // The G of "Game Over!", where the title screen has nothing
        bool red = countColour(shot, kRed, {250, 190, 40, 40}) > 50;
        (cleared ? (red ? over : title) : playing) += 1;
    }
    return std::to_string(title) + " title, " + std::to_string(playing) + " game and " +
           std::to_string(over) + " game-over screens";
}

TEST(Soak, MonkeyInputLeavesNoCrashNoSanitizerReportAndFlatMemory) {
    const long seconds = envNumber("CELLDASH_SOAK_SECONDS", 60);
    const unsigned seed =
        static_cast<unsigned>(envNumber("CELLDASH_SOAK_SEED", std::random_device{}()));
    std::printf("soak: %ld s, seed %u (CELLDASH_SOAK_SEED=%u replays it)\n", seconds, seed, seed);

    GameOptions options;
    // A small quarantine keeps freed memory from piling up in the sanitizer's
    // allocator, so that the memory held shows what the game itself holds
    options.env = {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:quarantine_size_mb=16"},
                   {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}};
    GameSession game(options);
    game.start();

    // Compared: the least memory held in a stretch of passes after a warm-up
    // of one such stretch, and that of the last stretch
    constexpr long kStretch = 600;         // passes: ten seconds of the game's
    constexpr long kJudged = 3 * kStretch; // passes the game must run at least

    // The memory held, its anonymous and shared resident pages, sampled five
    // times a second while the monkey plays, with the passes the game had
    // begun by then, from a record of its own
    struct Sample {
        long passes;
        long kib;
    };
    std::vector<Sample> samples;
    std::mutex samplesLock;
    std::atomic<bool> playing{true};
    const auto begin = Clock::now();
    std::thread sampler([&] {
        PassRecord record(game.passLogFile());
        while (playing) {
            record.update();
            const long begun = static_cast<long>(record.passes().size());
            std::ifstream in("/proc/" + std::to_string(game.pid()) + "/status");
            long kib = 0;
            int parts = 0;
            for (std::string line; std::getline(in, line);) {
                for (const char* part : {"RssAnon:", "RssShmem:"}) {
                    if (line.rfind(part, 0) == 0) {
                        kib += std::atol(line.c_str() + std::strlen(part));
                        ++parts;
                    }
                }
            }
            if (parts == 2) {
                std::lock_guard<std::mutex> hold(samplesLock);
                samples.push_back({begun, kib});
            }
            std::this_thread::sleep_for(200ms);
        }
    });

    Monkey monkey(seed, game.window().x, game.window().y);
    int events = 0;
    bool stillRunning = true;
    const auto end = begin + std::chrono::seconds(seconds);
    long seen = 0;
    try {
        // Past its time while the game has run fewer passes than are judged,
        // and only while it runs passes at all
        auto progress = Clock::now();
        while ((stillRunning = game.running())) {
            const long begun = static_cast<long>(game.passes().size());
            if (Clock::now() >= end && begun >= kJudged) {
                break;
            }
            if (begun != seen) {
                seen = begun;
                progress = Clock::now();
            } else if (Clock::now() - progress > GameSession::kStalled) {
                fail("the game ran no pass for a minute under the monkey, after " +
                     std::to_string(begun) + " passes");
            }
            game.xdotool(monkey.burst(&events), 60s);
        }
        stillRunning = stillRunning && game.running();
    } catch (...) {
        playing = false;
        sampler.join();
        throw;
    }
    playing = false;
    sampler.join();
    ASSERT_TRUE(stillRunning) << "the game ended under the monkey (" << game.waitExit(5s).describe()
                              << ")\n"
                              << game.gameStderr();

    // Screenshots and the like come and go; the least of a stretch of passes
    // is what the game holds
    auto least = [&samples](long from, long to) {
        long kib = 0;
        for (const Sample& s : samples) {
            if (s.passes >= from && s.passes < to && (kib == 0 || s.kib < kib)) {
                kib = s.kib;
            }
        }
        return kib;
    };
    const long total = samples.empty() ? 0 : samples.back().passes;
    long settledKiB = least(kStretch, 2 * kStretch), endKiB = least(total - kStretch, total + 1),
         peakKiB = 0;
    for (const Sample& s : samples) {
        peakKiB = std::max(peakKiB, s.kib);
    }

    const std::chrono::duration<double> played = Clock::now() - begin;
    ExitStatus status = game.close(60s);
    std::printf("soak: %d input events in %.0f s, %ld passes; held %ld KiB after warm-up, %ld KiB "
                "at the end, %ld KiB at the highest (%zu samples)\n",
                events, played.count(), total, settledKiB, endKiB, peakKiB, samples.size());
    ::testing::Test::RecordProperty("input_events", events);
    ::testing::Test::RecordProperty("held_kib_after_warm_up", static_cast<int>(settledKiB));
    ::testing::Test::RecordProperty("held_kib_at_end", static_cast<int>(endKiB));
    std::printf("soak: the monkey's screenshots show %s\n", screensSeen(game.workDir()).c_str());

    EXPECT_TRUE(status.exited) << status.describe();
    EXPECT_EQ(status.code, 0) << status.describe();
    std::string err = game.gameStderr();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
        EXPECT_EQ(err.find(report), std::string::npos) << err;
    }
    // Flat: what it holds grows by less than 4 MiB from the warm-up to the end
    ASSERT_GT(settledKiB, 0) << "a soak of " << total << " passes is too short to judge";
    EXPECT_LT(endKiB - settledKiB, 4 * 1024);
}

} // namespace
} // namespace e2e
