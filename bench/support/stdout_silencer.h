// Sends standard output to /dev/null while it lives (and standard input
// from it, when asked), so that what the console dialogs and the stand-in
// print during a timed loop does not mix with the report. Both are put back
// afterwards.
#ifndef MORVEX_BENCH_SUPPORT_STDOUT_SILENCER_H
#define MORVEX_BENCH_SUPPORT_STDOUT_SILENCER_H

namespace morvex::bench {

class StdoutSilencer {
 public:
  explicit StdoutSilencer(bool empty_stdin = false);
  ~StdoutSilencer();
  StdoutSilencer(const StdoutSilencer&) = delete;
  StdoutSilencer& operator=(const StdoutSilencer&) = delete;

 private:
  int saved_stdout_ = -1;
  int saved_stdin_ = -1;
};

}  // namespace morvex::bench

#endif
