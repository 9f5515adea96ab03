// The line reader as it was before it widened whole blocks into the
// record: kept, unchanged but for its name, as the reference that the
// differential test holds the product's reader against. Not built into
// the product.
//
// Delivers the lines of a download file, converted to UTF-16 and trimmed.
//
// The bytes are read as a text-mode stream on every flavour: CR LF becomes LF,
// a lone CR stays, and a 0x1A byte ends the file. A line of any length is
// delivered whole; a final line feed delivers no extra empty line and an
// empty file delivers none. A line ends at its first zero byte: the rest of
// it, up to the line feed, is dropped. A file that begins with the UTF-8
// byte-order mark is read as UTF-8 (the mark skipped), any other as the
// thread's ANSI code page.
#ifndef MORVEX_TESTS_DIFFERENTIAL_REFERENCE_LINE_READER_H
#define MORVEX_TESTS_DIFFERENTIAL_REFERENCE_LINE_READER_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace morvex::reference {

// The largest download file that is read: 64 MiB.
inline constexpr std::uint64_t kReferenceLargest = std::uint64_t{64} * 1024 * 1024;

class ReferenceLineReader {
 public:
  explicit ReferenceLineReader(Platform& platform);
  ~ReferenceLineReader();
  ReferenceLineReader(const ReferenceLineReader&) = delete;
  ReferenceLineReader& operator=(const ReferenceLineReader&) = delete;

  // Opens the file for reading; false when it cannot be opened or is too
  // large.
  bool open(const std::u16string& download_path);

  // Answers false at the end of the file or after a read error; otherwise
  // true with the next line (possibly empty).
  bool next_line(std::u16string& line);

  // Whether a read failed; the reading then stopped short of the end.
  bool read_failed() const { return read_failed_; }

  // Whether the file is larger than kReferenceLargest. It is then not
  // opened, or, when its size could not be learnt before, its reading
  // stops once more than that was read.
  bool too_large() const { return too_large_; }

  // Closes the file; also done by the destructor.
  void close();

 private:
  // Reads the next block into block_; false at the end of the file (or of
  // its text, at a 0x1A byte) and after a read error.
  bool fill();
  // Converts one line's bytes and trims the result into line.
  void deliver(std::string_view bytes, bool ended_by_feed, std::u16string& line);

  Platform& platform_;
  std::unique_ptr<SequentialFile> file_;
  std::string block_;  // the bytes of the current block
  std::size_t block_length_ = 0;
  std::size_t position_ = 0;  // the next unread byte of block_
  std::string line_bytes_;    // a line that runs over the end of a block
  bool source_done_ = false;  // no further read is to be made
  bool read_failed_ = false;
  bool too_large_ = false;
  std::uint64_t bytes_read_ = 0;
  bool first_block_ = true;
  bool utf8_ = false;
};

}  // namespace morvex::reference

#endif
