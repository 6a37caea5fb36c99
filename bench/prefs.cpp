// What a store write costs on the game thread: the mean and the slowest of
// 100,000 writes to a file store (the checkpoints run on their own thread),
// on a store of a few keys and on one that also holds a 100 MB string.
#include "platform/prefs.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless/prefs.h"

namespace {

std::string g_figures;  // printed after the table

// The string put in the store before the writes, in bytes (argument 0).
void StoreWrite(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("rudeza-bench-prefs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string keys[] = {"Bucks", "Sound", "Slot3", "CarForSlot3", "FisrtLaunch"};
  double total = 0, slowest = 0;
  long long writes = 0, overMs = 0;
  {
    auto store = platform::headless::openSqliteStore((dir / "prefs.db").string());
    if (state.range(0) > 0)
      store->setString("Junk", std::string(static_cast<size_t>(state.range(0)), 'j'));
    for (auto _ : state) {
      const auto begin = std::chrono::steady_clock::now();
      store->setInt(keys[writes % 5], static_cast<int>(writes));
      const std::chrono::duration<double, std::micro> took =
          std::chrono::steady_clock::now() - begin;
      total += took.count();
      slowest = std::max(slowest, took.count());
      overMs += took.count() > 1000;
      ++writes;
    }
  }
  fs::remove_all(dir);
  const double mean = total / static_cast<double>(writes);
  state.counters["mean_us"] = mean;
  state.counters["max_us"] = slowest;
  state.counters["over_1ms"] = static_cast<double>(overMs);
  char line[200];
  std::snprintf(line, sizeof line,
                "%lld writes%s: mean %.2f us, slowest %.1f us, %lld over 1 ms "
                "(targets: mean <= 15 us, none over 1 ms)\n",
                writes, state.range(0) > 0 ? " beside a 100 MB string" : "", mean, slowest, overMs);
  g_figures += line;
}
BENCHMARK(StoreWrite)->Arg(0)->Arg(100 << 20)->Iterations(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fputs(g_figures.c_str(), stdout);
  return 0;
}
