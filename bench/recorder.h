#pragma once

// The console report, keeping each benchmark's time per iteration (the
// median when repeated) under its name and arguments, for the ratios a
// program prints after the table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const std::string& args = r.run_name.args;
      times_[r.run_name.function_name + (args.empty() ? "" : "/" + args)] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // a's time over b's; 0 when either did not run.
  double ratio(const std::string& a, const std::string& b) const {
    const double x = time(a), y = time(b);
    return x > 0 && y > 0 ? x / y : 0;
  }
  // Its time per iteration, in its own unit; 0 when it did not run.
  double time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace bench
