// The reference that the differential test holds the product's line reader
// against: the reading as its contract states it, written as plainly as it
// can be and sharing nothing with the product's reader. It takes the whole
// file first, then splits it into lines, so that no block, carried line or
// scan of the product's reader stands behind its answers. Not built into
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
//
// The reads are those the product makes, since a failing read ends what
// is delivered: reads of a 64 KiB block, the first block read on until it
// holds the three bytes of a byte-order mark (or the file ends). Every
// line whose line feed came in a block read whole is delivered; a read
// that fails loses the line it interrupted, and a failure within the
// first block loses the block.
#ifndef MORVEX_TESTS_DIFFERENTIAL_REFERENCE_LINE_READER_H
#define MORVEX_TESTS_DIFFERENTIAL_REFERENCE_LINE_READER_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvex::reference {

// The largest download file that is read: 64 MiB.
inline constexpr std::uint64_t kReferenceLargest = std::uint64_t{64} * 1024 * 1024;

class ReferenceLineReader {
 public:
  explicit ReferenceLineReader(Platform& platform) : platform_(platform) {}

  // Opens the file and reads it whole; false when it cannot be opened or
  // is too large by its size.
  bool open(const std::u16string& download_path);

  // Answers false once every line was delivered; otherwise true with the
  // next line (possibly empty).
  bool next_line(std::u16string& line);

  // Whether a read failed; the reading then stopped short of the end.
  bool read_failed() const { return read_failed_; }

  // Whether the file is larger than kReferenceLargest, by its size or by
  // what its reading brought.
  bool too_large() const { return too_large_; }

 private:
  // The file's bytes as the reads brought them, up to the end of its text.
  std::string read_text(SequentialFile& file);
  std::u16string converted(std::string line_bytes) const;

  Platform& platform_;
  bool read_failed_ = false;
  bool too_large_ = false;
  bool utf8_ = false;
  std::vector<std::string> lines_;  // each line's bytes, as the file has them
  std::size_t next_ = 0;
};

}  // namespace morvex::reference

#endif
