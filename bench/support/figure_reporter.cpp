/*
 * Prints benchmark results as they arrive and keeps a copy of each successful one by name, so that
 * a summary can look up times and counters afterwards. run_benchmarks fixes the order: the summary
 * runs only after all benchmarks have filled the reporter. A benchmark that failed or did not run
 * is simply absent, which the lookups turn into an empty optional and format_ratio into "n/a".
 */
#include "figure_reporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace morvex::bench {

FigureReporter::FigureReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // The function name leaves out the arguments, so runs of one function with different arguments
    // share a key and the last one reported stays.
    const std::string& name = run.run_name.function_name;
    if (run.run_type == Run::RT_Iteration) {
      runs_.insert_or_assign(name, run);
    } else if (run.aggregate_name == "median" || run.aggregate_name == "min") {
      runs_.insert_or_assign(name + "_" + run.aggregate_name, run);
    }
  }
}

const benchmark::BenchmarkReporter::Run* FigureReporter::find(const std::string& name) const {
  // For a repeated benchmark "parse" this tries "parse_min", then "parse_median", and only then
  // the plain "parse", which holds its last reported repetition. The "_min" entry exists only if
  // the benchmark was registered through with_minimum.
  for (const char* aggregate : {"_min", "_median"}) {
    auto found = runs_.find(name + aggregate);
    if (found != runs_.end()) return &found->second;
  }
  auto single = runs_.find(name);
  return single == runs_.end() ? nullptr : &single->second;
}

std::optional<double> FigureReporter::seconds(const std::string& name) const {
  const Run* run = find(name);
  if (run == nullptr || run->iterations == 0) return std::nullopt;
  // A median keeps the iterations of one repetition beside its time.
  return run->real_accumulated_time / static_cast<double>(run->iterations);
}

std::optional<double> FigureReporter::counter(const std::string& name,
                                              const std::string& counter) const {
  const Run* run = find(name);
  if (run == nullptr) return std::nullopt;
  auto found = run->counters.find(counter);
  if (found == run->counters.end()) return std::nullopt;
  return found->second.value;
}

benchmark::internal::Benchmark* with_minimum(benchmark::internal::Benchmark* benchmark) {
  return benchmark->ComputeStatistics("min", [](const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
  });
}

int run_benchmarks(int argc, char** argv, const FigureSummary& summary) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the options it knows from argv, so whatever is left is an error, and
  // nothing is run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::cout << '\n';
  summary(reporter, std::cout);
  std::cout.flush();
  benchmark::Shutdown();
  return 0;
}

std::string format_seconds(double seconds) {
  char text[32];
  if (seconds >= 1.0) {
    std::snprintf(text, sizeof text, "%.3f s", seconds);
  } else if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.3f ns", seconds * 1e9);
  }
  return text;
}

std::string format_ratio(std::optional<double> subject, std::optional<double> reference) {
  // A reference of zero is refused too, since the division below would give no usable ratio.
  if (!subject || !reference || *reference <= 0.0) return "n/a";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *subject / *reference);
  return text;
}

}  // namespace morvex::bench
