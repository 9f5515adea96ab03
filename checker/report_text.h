// A file's report as it is written: held in memory while it is short and
// moved to a temporary file once it grows past kHeldInMemory, so that the
// report of a download file of a million lines (every expression sent is
// in it) never sits in memory whole while it waits for its turn.
#ifndef MORVEX_CHECKER_REPORT_TEXT_H
#define MORVEX_CHECKER_REPORT_TEXT_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace morvex::checker {

class ReportText {
 public:
  static constexpr std::size_t kHeldInMemory = std::size_t{64} * 1024;

  ReportText();
  ~ReportText();
  ReportText(ReportText&&) noexcept;
  ReportText& operator=(ReportText&&) noexcept;
  ReportText(const ReportText&) = delete;
  ReportText& operator=(const ReportText&) = delete;

  // Where the report is written.
  std::ostream& stream();
  void append(const char* data, std::size_t size);

  std::size_t size() const;
  // Whether it went to a temporary file (where none can be made, it stays
  // in memory).
  bool spilled() const;

  // The report whole, in the order written. False when the temporary file
  // could not be read back or the output refused it.
  bool write_to(std::ostream& out) const;
  bool write_to(std::FILE* out) const;
  std::string text() const;

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

}  // namespace morvex::checker

#endif
