// Figure 2: composing parameter_list and cutting it into attribute chunks,
// from a thousand to ten million UTF-16 units, against copying the same
// units once and walking them in steps of a chunk; and the whole attribute
// stage, onto a host that discards the calls and onto the stand-in host.
// The time per unit must stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "bench_files.h"
#include "discarding_host.h"
#include "download/parameter_list.h"
#include "download_file_maker.h"
#include "figure_reporter.h"
#include "host/linked_nx_open_calls.h"
#include "host/nx_open_host.h"
#include "partgen/catalogue_attributes.h"
#include "platform/make_platform.h"
#include "standin_control.h"

namespace morvex::bench {
namespace {

// Sizes asked of make_record. The list composed from a record may differ in length, so each
// benchmark reports its real length in the units counter.
constexpr std::array<std::size_t, 5> kUnits = {1000, 10000, 100000, 1000000, 10000000};

// Each record is built once and shared by the four series, ahead of their timed loops. References
// to it stay valid while other sizes are added, as a map does not move its entries.
const DownloadRecord& record_of(std::size_t units) {
  static std::map<std::size_t, DownloadRecord> records;
  auto found = records.find(units);
  if (found == records.end()) found = records.emplace(units, make_record(units)).first;
  return found->second;
}

std::size_t composed_length(const DownloadRecord& record) {
  const std::optional<std::u16string> list = compose_parameter_list(record);
  return list ? list->size() : 0;
}

// The library multiplies the counter by the iterations, divides by the time and inverts the
// result. For 1000 units, 10 iterations and 20 us in all: 1e-6 * 10 / 2e-5 = 0.5, inverted 2 ns a
// unit.
void set_units(benchmark::State& state, std::size_t units) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * units));
  state.counters["units"] = static_cast<double>(units);
  state.counters["ns_per_unit"] = benchmark::Counter(
      static_cast<double>(units) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Composes the list anew in each pass, so its allocation is part of the time, and then cuts it.
// The callback only adds up lengths, which keeps the cost of using a chunk out of the figure.
void compose_and_chunk(benchmark::State& state, std::size_t target) {
  const DownloadRecord& record = record_of(target);
  std::size_t units = 0;
  for (auto _ : state) {
    const std::optional<std::u16string> list = compose_parameter_list(record);
    if (!list) {
      state.SkipWithError("compose_parameter_list refused the record");
      break;
    }
    std::size_t seen = 0;
    const int chunks = for_each_parameter_chunk(
        *list, [&seen](int, std::u16string_view chunk) { seen += chunk.size(); });
    benchmark::DoNotOptimize(chunks);
    benchmark::DoNotOptimize(seen);
    // Taken from the list itself; it stays 0 if the record is refused in the first pass.
    units = list->size();
  }
  set_units(state, units);
}

// The whole attribute stage onto a host that discards the calls: what the
// chunks cost once titles are composed and each chunk is handed over.
void write_attributes(benchmark::State& state, std::size_t target) {
  // List and tail fields are made once before the loop, so composing is not measured here, unlike
  // in compose_and_chunk.
  const DownloadRecord& record = record_of(target);
  const std::optional<std::u16string> list = compose_parameter_list(record);
  const TailFields tail = copy_tail_fields(record);
  DiscardingHost host;
  for (auto _ : state) {
    // The second argument is the part's tag. It is a fixed number here, as no part is opened in
    // this benchmark.
    write_catalogue_attributes(host, 2, record.order_code, *list, tail);
    benchmark::DoNotOptimize(host.value_units);
  }
  set_units(state, list->size());
}

// The attribute stage onto the stand-in host through NxOpenHost, as in an
// import: before each pass, untimed, a fresh session with a new part open
// that has no attributes yet.
void write_attributes_standin(benchmark::State& state, std::size_t target) {
  const DownloadRecord& record = record_of(target);
  const std::optional<std::u16string> list = compose_parameter_list(record);
  const TailFields tail = copy_tail_fields(record);
  const testing::ScratchFolder folder("morvex-bench-attributes");
  const std::filesystem::path part_file = folder.root() / "new_part.prt";
  write_file(part_file, "{}\n");
  const std::unique_ptr<Platform> platform = make_platform();
  const NxOpenCalls calls = linked_nx_open_calls();
  // The host works on the platform passed to it by reference, so the platform is declared first
  // and outlives it.
  const std::unique_ptr<Host> host_owner = make_nx_open_host(calls, *platform);
  Host& host = *host_owner;
  for (auto _ : state) {
    state.PauseTiming();
    standin::reset();
    const std::optional<std::string> problem = standin::open_work_part(part_file.string());
    // The work part is asked for only once the session has opened; a failed initialize gives
    // NULL_TAG and ends in the same error as a missing part.
    const tag_t part = host.initialize() == 0 ? host.ask_work_part() : NULL_TAG;
    state.ResumeTiming();
    if (problem || part == NULL_TAG) {
      state.SkipWithError("the stand-in did not open the part");
      break;
    }
    write_catalogue_attributes(host, part, record.order_code, *list, tail);
  }
  // Every chunk is on the part: one numbered title each, then the count.
  const std::optional<std::string> saved = standin::save_work_part();
  // Read after the save above, so the text holds the attributes of the last pass.
  const std::string text = read_file(part_file);
  std::size_t chunk_titles = 0;
  for (std::size_t at = text.find("\"Zu_ParaList_"); at != std::string::npos;
       at = text.find("\"Zu_ParaList_", at + 1)) {
    ++chunk_titles;
  }
  // Rounds up, as a last, shorter chunk has a title too. Were the chunk length 240, a list of 500
  // units would give (500 + 239) / 240 = 3.
  const std::size_t chunks = (list->size() + kParameterChunkLength - 1) / kParameterChunkLength;
  if (saved || chunk_titles != chunks) {
    state.SkipWithError("the stand-in does not hold every chunk");
  }
  // Closes off the session whose part lies in this function's scratch folder, so nothing of it is
  // carried into the next benchmark.
  standin::reset();
  set_units(state, list->size());
}

// The least work that yields the same text: each unit copied once into a
// reserved string, then the string walked in steps of a chunk.
void copy_and_walk(benchmark::State& state, std::size_t target) {
  // Builds the text by hand in the form %Type=EJP;D=6;L=100;AddinType=0%, here for type code EJP
  // and two expression lines.
  const DownloadRecord& record = record_of(target);
  const std::size_t units = composed_length(record);
  // The last kMinimumParameterLines lines of a record are not expressions and stay out of the
  // list. The subtraction is unsigned, so the record must have at least that many lines.
  const std::size_t expression_lines = record.parameter_lines.size() - kMinimumParameterLines;
  for (auto _ : state) {
    std::u16string list;
    // The exact length is known beforehand, so the string is allocated once and never grows while
    // it is filled.
    list.reserve(units);
    list += u"%Type=";
    list += record.type_code;
    for (std::size_t k = 0; k < expression_lines; ++k) {
      list += u';';
      list += record.parameter_lines[k];
    }
    list += u";AddinType=0%";
    std::size_t seen = 0;
    const std::u16string_view whole = list;
    for (std::size_t at = 0; at < whole.size(); at += kParameterChunkLength) {
      // substr stops at the end of the text, so the last step may be shorter than a chunk.
      seen += whole.substr(at, kParameterChunkLength).size();
      // Inside the loop on purpose: without it the compiler could replace the whole walk by the
      // length of the string.
      benchmark::DoNotOptimize(seen);
    }
    benchmark::DoNotOptimize(list.data());
  }
  set_units(state, units);
}

// Used both to register and to look up the results, so the two cannot drift apart.
std::string name(const char* what, std::size_t units) {
  return std::string(what) + "/" + std::to_string(units);
}

void register_benchmarks() {
  for (std::size_t units : kUnits) {
    with_minimum(
        benchmark::RegisterBenchmark(name("copy_and_walk", units).c_str(), copy_and_walk, units)
            ->Unit(benchmark::kMicrosecond));
    with_minimum(benchmark::RegisterBenchmark(name("compose_and_chunk", units).c_str(),
                                              compose_and_chunk, units)
                     ->Unit(benchmark::kMicrosecond));
    with_minimum(benchmark::RegisterBenchmark(name("write_attributes", units).c_str(),
                                              write_attributes, units)
                     ->Unit(benchmark::kMicrosecond));
    // The one series here that asks for real time; the other three keep the library's default.
    with_minimum(benchmark::RegisterBenchmark(name("write_attributes_standin", units).c_str(),
                                              write_attributes_standin, units)
                     ->Unit(benchmark::kMicrosecond)
                     ->UseRealTime());
  }
}

// Prints one row for each size and one column for each series, and gathers the extremes of each
// column on the way for the closing max/min row.
void summarise(const FigureReporter& report, std::ostream& out) {
  static constexpr std::array<const char*, 4> kSeries = {
      "compose_and_chunk", "write_attributes", "write_attributes_standin", "copy_and_walk"};
  out << "Figure 2: time per UTF-16 unit of parameter_list (aim: flat within 1.5 across sizes)\n";
  char cell[64];
  std::snprintf(cell, sizeof cell, "%-10s", "units");
  out << cell;
  for (const char* series : kSeries) {
    std::snprintf(cell, sizeof cell, " %25s", series);
    out << cell;
  }
  out << "   (ns per unit)\n";
  std::array<double, kSeries.size()> lowest{}, highest{};
  // Starts so high that the first measurement replaces it. A highest still at 0 after the loop
  // marks a series without results.
  lowest.fill(1e300);
  for (std::size_t target : kUnits) {
    bool any = false;
    std::string row;
    for (std::size_t s = 0; s < kSeries.size(); ++s) {
      const auto seconds = report.seconds(name(kSeries[s], target));
      const auto units = report.counter(name(kSeries[s], target), "units");
      // A run that was skipped may report 0 units, which must not become a divisor.
      if (seconds && units && *units > 0) {
        // Divides by the reported units, not by the target: 0.002 s for 1,000,000 units are 2 ns
        // each.
        const double per_unit = *seconds / *units * 1e9;
        lowest[s] = std::min(lowest[s], per_unit);
        highest[s] = std::max(highest[s], per_unit);
        std::snprintf(cell, sizeof cell, " %25.3f", per_unit);
        any = true;
      } else {
        std::snprintf(cell, sizeof cell, " %25s", "n/a");
      }
      row += cell;
    }
    // The cells are collected in row first, because only after the last series is it known whether
    // this size was measured at all.
    if (!any) continue;
    std::snprintf(cell, sizeof cell, "%-10zu", target);
    out << cell << row << '\n';
  }
  std::snprintf(cell, sizeof cell, "%-10s", "max/min");
  out << cell;
  for (std::size_t s = 0; s < kSeries.size(); ++s) {
    if (highest[s] > 0) {
      // With 2.0 ns as the lowest and 2.6 ns as the highest value this shows 1.30, within the aim
      // of 1.5.
      std::snprintf(cell, sizeof cell, " %25.2f", highest[s] / lowest[s]);
    } else {
      std::snprintf(cell, sizeof cell, " %25s", "n/a");
    }
    out << cell;
  }
  out << '\n';
}

}  // namespace
}  // namespace morvex::bench

int main(int argc, char** argv) {
  morvex::bench::register_benchmarks();
  return morvex::bench::run_benchmarks(argc, argv, morvex::bench::summarise);
}
