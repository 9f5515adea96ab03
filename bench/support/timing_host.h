// A Host that hands every call to another and adds up the time spent in
// them: with NxOpenHost inside, the host's own share of an import (the
// stand-in's work and the text conversion for it). A clone counts as one
// call.
#ifndef MORVEX_BENCH_SUPPORT_TIMING_HOST_H
#define MORVEX_BENCH_SUPPORT_TIMING_HOST_H

#include <chrono>

#include "host_wrapper.h"

namespace morvex::bench {

class TimingHost final : public testing::HostWrapper {
 public:
  explicit TimingHost(Host& inner) : HostWrapper(inner) {}

  // Time inside the calls, and their number, since construction.
  std::chrono::nanoseconds time_in_calls() const { return time_in_calls_; }
  long calls() const { return calls_; }

  // The caller's step inside the clone is the plug-in's own work: its time
  // is left out.
  bool clone(const CloneRequest& request, CloneStep& step) override {
    struct Untimed final : CloneStep {
      TimingHost& host;
      CloneStep& step;
      Untimed(TimingHost& timing_host, CloneStep& inner) : host(timing_host), step(inner) {}
      bool before_directory() override {
        host.time_in_calls_ += std::chrono::steady_clock::now() - host.start_;
        struct Resume {
          TimingHost& host;
          ~Resume() { host.start_ = std::chrono::steady_clock::now(); }
        } resume{host};
        return step.before_directory();
      }
    } untimed(*this, step);
    return HostWrapper::clone(request, untimed);
  }

 private:
  void entering_call() override { start_ = std::chrono::steady_clock::now(); }
  void leaving_call() override {
    time_in_calls_ += std::chrono::steady_clock::now() - start_;
    ++calls_;
  }

  std::chrono::steady_clock::time_point start_;
  std::chrono::nanoseconds time_in_calls_{0};
  long calls_ = 0;
};

}  // namespace morvex::bench

#endif
