// The default run's scene changes, as the runner plays them: the entry
// scene's load, the menu, the loading screen and the open world, on a fresh
// store, then again on the store it left (a later load of the open world, in
// the same process). Every frame (and the entry load) is timed; on a phone at
// 60 fps a frame over 2 ms of this machine's time is a frame at risk. The
// run is the built-in script, whatever it becomes, so long as it reaches the
// open world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/default_script.h"
#include "app/runner.h"
#include "app/script.h"
#include "bench/null_stream.h"
#include "platform/app.h"
#include "platform/headless/prefs.h"
#include "platform/prefs.h"
#include "scenes/registry.h"

namespace {

struct Frame {
  double millis = 0;
  std::string scene;  // active once the frame is done
};

struct Result {
  double slowest = 0, firstGamePlay = -1, laterGamePlay = -1;
  std::string slowestScene;
  std::vector<std::string> loads;  // each scene change, with its frame's time
  bool ready = false;
};
Result g_result;

void BM_DefaultRunSceneLoads(benchmark::State& state) {
  const std::filesystem::path db = std::filesystem::temp_directory_path() /
                                   ("scene_loads_" + std::to_string(::getpid()) + ".db");
  auto removeStore = [&db] {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + end);
  };
  removeStore();
  for (auto _ : state) {
    std::vector<Frame> frames;
    frames.reserve(1 << 17);
    for (int pass = 0; pass < 2; ++pass) {
      runner::PlayConfig config;
      config.scenes = &scenes::registry();
      config.prefs = platform::headless::openSqliteStore(db.string());
      config.around = [&frames](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        frames.push_back({std::chrono::duration<double, std::milli>(end - start).count(),
                          platform::SceneManager::activeSceneName()});
      };
      bench::NullBuffer sink;
      std::ostream out(&sink);
      std::ostringstream err;
      runner::Trace trace(out);
      const int code =
          runner::play(config, runner::parseScript(runner::kDefaultScript).lines, trace, err);
      if (code != runner::kExitOk) {
        state.SkipWithError(("the default run failed: " + err.str()).c_str());
        removeStore();
        return;
      }
      if (pass == 0) frames.push_back({0, ""});  // the runs apart
    }
    Result r;
    std::string scene;
    bool inGamePlay = false;
    for (const Frame& f : frames) {
      if (f.millis > r.slowest) {
        r.slowest = f.millis;
        r.slowestScene = f.scene;
      }
      // The frame after a load starts the scene's components.
      if (inGamePlay) (r.firstGamePlay < 0 ? r.firstGamePlay : r.laterGamePlay) = f.millis;
      if (f.scene.empty()) {
        r.loads.push_back("| the store it left:");
        scene.clear();
        inGamePlay = false;
      } else if (f.scene != scene) {
        char line[128];
        std::snprintf(line, sizeof line, "%s (%.3f ms)", f.scene.c_str(), f.millis);
        r.loads.push_back(line);
        inGamePlay = f.scene == "GamePlay";
        scene = f.scene;
      } else {
        inGamePlay = false;
      }
    }
    r.ready = true;
    g_result = r;
    state.SetIterationTime(r.slowest / 1e3);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["first_gameplay_ms"] = r.firstGamePlay;
    state.counters["later_gameplay_ms"] = r.laterGamePlay;
  }
  removeStore();
}
BENCHMARK(BM_DefaultRunSceneLoads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_result.ready) return 0;
  std::printf("\nscene changes:");
  for (const std::string& l : g_result.loads) std::printf(" %s;", l.c_str());
  std::printf("\nslowest frame in %s; a later GamePlay's first frame %.3f ms\n",
              g_result.slowestScene.c_str(), g_result.laterGamePlay);
  std::printf("scene_loads: slowest frame %.3f ms, first GamePlay frame %.3f ms (target <= 2)\n",
              g_result.slowest, g_result.firstGamePlay);
  return 0;
}
