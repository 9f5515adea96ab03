// A file of another platform, counted as open until it is let go of, whose
// reads can be made to fail once so many bytes were read: for doubles over
// the real files that watch what Morvex leaves open.
#ifndef MORVEX_TESTS_SUPPORT_WATCHED_FILE_H
#define MORVEX_TESTS_SUPPORT_WATCHED_FILE_H

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/platform.h"

namespace morvex::testing {

// When the reads of a watched file fail.
struct ReadFault {
  // Reads fail once this many bytes were read (the read that would pass it
  // stops there); negative: never.
  long after = -1;
  // Only that one read fails and the next goes on.
  bool once = false;
};

class WatchedFile final : public SequentialFile {
 public:
  // open_files is counted up now and down when the file goes; failed is
  // set when a read was failed. Both must outlive the file.
  WatchedFile(std::unique_ptr<SequentialFile> inner, int& open_files, ReadFault fault, bool& failed)
      : inner_(std::move(inner)), open_files_(open_files), fault_(fault), failed_(failed) {
    ++open_files_;
  }
  ~WatchedFile() override { --open_files_; }
  WatchedFile(const WatchedFile&) = delete;
  WatchedFile& operator=(const WatchedFile&) = delete;

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    const bool armed = fault_.after >= 0 && !(fault_.once && failed_once_);
    if (armed && read_ >= fault_.after) {
      failed_once_ = failed_ = true;
      return std::nullopt;
    }
    if (armed) size = std::min<std::size_t>(size, fault_.after - read_);
    const std::optional<std::size_t> got = inner_->read(buffer, size);
    if (got) read_ += static_cast<long>(*got);
    return got;
  }
  std::optional<std::uint64_t> size() override { return inner_->size(); }

 private:
  std::unique_ptr<SequentialFile> inner_;
  int& open_files_;
  ReadFault fault_;
  bool& failed_;
  bool failed_once_ = false;
  long read_ = 0;
};

}  // namespace morvex::testing

#endif
