// The game's own cost of one frame of the game screen, on the machine: the
// game's code runs unchanged against the raylib stand-in of the tests, which
// records every draw instead of rasterising it. One iteration is one whole frame
// pass - screen choice, drawing calls, the play turn with every active cop's
// update, vision and capture test, the HUD.
//
// The scene is staged (stage_world.h) at levels 1, 10, 50 and 104 (0, 8, 46 and
// 100 active cops), once with every cop wandering and once with every cop
// chasing. Every 64 frames, with the timer stopped, the scene is staged afresh:
// in 64 frames no cop gets near enough to the prisoner to see or catch him, so
// every frame measured does the same kind of work.
//
// StandInDraws replays the draw calls of one such frame straight into the
// stand-in: what recording the draws costs, which a real raylib does not pay.
#include "app/frame_pass.h"
#include "app/start_up.h"
#include "app/world.h"
#include "raylib_double.h"
#include "rules/level_layout.h"
#include "stage_world.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int restageEvery = 64; // frames

void buildOnce() {
    static bool built = false;
    if (built)
        return;
    rldouble::reset();
    buildWorld();
    built = true;
}

CopMode modeOf(const benchmark::State& state) {
    return state.range(1) != 0 ? CopMode::Chasing : CopMode::Wandering;
}

void GameFrame(benchmark::State& state) {
    buildOnce();
    const int stagedLevel = static_cast<int>(state.range(0));
    stageWorld(stagedLevel, modeOf(state));
    int sinceStaging = 0;
    std::size_t drawsPerFrame = 0;
    for (auto _ : state) {
        framePass();
        drawsPerFrame = rldouble::draws().size();
        rldouble::clearDraws();
        if (++sinceStaging == restageEvery) {
            state.PauseTiming();
            stageWorld(stagedLevel, modeOf(state));
            sinceStaging = 0;
            state.ResumeTiming();
        }
    }
    if (lives != startLives || level != stagedLevel)
        state.SkipWithError("the staged scene changed: a capture or a level change happened");
    state.counters["cops"] = activeCopCount(stagedLevel);
    state.counters["draws"] = static_cast<double>(drawsPerFrame);
}

void StandInDraws(benchmark::State& state) {
    buildOnce();
    stageWorld(static_cast<int>(state.range(0)), modeOf(state));
    rldouble::clearDraws();
    framePass();
    const std::vector<rldouble::Draw> frame = rldouble::draws();
    rldouble::clearDraws();
    for (auto _ : state) {
        for (const rldouble::Draw& d : frame) {
            if (d.kind == rldouble::Draw::Texture) {
                Texture2D t{};
                t.id = d.textureId;
                DrawTextureRec(t, d.source, d.position, d.tint);
            } else {
                DrawText(d.text.c_str(), d.x, d.y, d.size, d.color);
            }
        }
        rldouble::clearDraws();
    }
    state.counters["cops"] = activeCopCount(static_cast<int>(state.range(0)));
    state.counters["draws"] = static_cast<double>(frame.size());
}

void scenes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"level", "chasing"});
    b->Args({1, 0});
    for (int lvl : {10, 50, 104})
        for (int chasing : {0, 1})
            b->Args({lvl, chasing});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(GameFrame)->Apply(scenes);
BENCHMARK(StandInDraws)->Apply(scenes);

} // namespace

BENCHMARK_MAIN();
