// The console report of a benchmark program, kept as well, so that the
// program can end with its figure: each measurement beside its reference.
#ifndef MORVEX_BENCH_SUPPORT_FIGURE_REPORTER_H
#define MORVEX_BENCH_SUPPORT_FIGURE_REPORTER_H

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace morvex::bench {

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a piped report stays plain text.
  FigureReporter();
  void ReportRuns(const std::vector<Run>& runs) override;

  // The run registered under that name; when it was repeated, its fastest
  // repetition (the least disturbed by the rest of the machine), else its
  // median.
  const Run* find(const std::string& name) const;
  // Wall-clock seconds per iteration of that run.
  std::optional<double> seconds(const std::string& name) const;
  // A user counter of that run.
  std::optional<double> counter(const std::string& name, const std::string& counter) const;

 private:
  std::map<std::string, Run> runs_;
};

// Adds the fastest repetition to the statistics of a repeated benchmark.
benchmark::internal::Benchmark* with_minimum(benchmark::internal::Benchmark* benchmark);

using FigureSummary = std::function<void(const FigureReporter&, std::ostream&)>;

// Runs the registered benchmarks with the command line's options, then
// prints the summary. Answers the program's exit code.
int run_benchmarks(int argc, char** argv, const FigureSummary& summary);

// "12.3 ms" and the like.
std::string format_seconds(double seconds);
// The ratio to two decimals, or "n/a" when either side is missing.
std::string format_ratio(std::optional<double> subject, std::optional<double> reference);

}  // namespace morvex::bench

#endif
