// What both benchmark programs share: a scratch folder removed at exit, and
// a console reporter that remembers each benchmark's time so the program can
// print ratios after the run. Nothing here asserts a time.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velora::bench {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Console output as usual, plus the real and CPU time per iteration of every
// run. On a busy machine the CPU ratio is the steadier of the two.
class RememberingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median of them stands for the benchmark.
      if (run.run_type == Run::RT_Iteration || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) {
        times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(),
                                               benchmark::GetTimeUnitString(run.time_unit)};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints "ratio <name> / <baseline>: real x (a ms / b ms)" when both ran
  // (in the benchmarks' time unit):
  // for work spread over threads or child processes the CPU time of the
  // benchmark's own thread says nothing.
  void print_real_ratio(const std::string& name, const std::string& baseline) const {
    const auto a = times_.find(name);
    const auto b = times_.find(baseline);
    if (a == times_.end() || b == times_.end() || b->second.real <= 0) return;
    std::printf("ratio %s / %s: real %.2f (%.1f %s / %.1f %s)\n", name.c_str(), baseline.c_str(),
                a->second.real / b->second.real, a->second.real, a->second.unit, b->second.real, b->second.unit);
  }

  // Prints "ratio <name> / <baseline>: real x (a ms / b ms), cpu y (c ms / d
  // ms)" when both ran: the ratio beside the two figures it comes from.
  void print_ratio(const std::string& name, const std::string& baseline) const {
    const auto a = times_.find(name);
    const auto b = times_.find(baseline);
    if (a == times_.end() || b == times_.end() || b->second.real <= 0 || b->second.cpu <= 0) return;
    std::printf("ratio %s / %s: real %.2f (%.1f %s / %.1f %s), cpu %.2f (%.1f %s / %.1f %s)\n", name.c_str(),
                baseline.c_str(), a->second.real / b->second.real, a->second.real, a->second.unit, b->second.real,
                b->second.unit, a->second.cpu / b->second.cpu, a->second.cpu, a->second.unit, b->second.cpu,
                b->second.unit);
  }

 private:
  struct Times {
    double real = 0;
    double cpu = 0;
    const char* unit = "";
  };
  std::map<std::string, Times> times_;
};

}  // namespace velora::bench
