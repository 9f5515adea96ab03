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
// Each read block is scanned once: line ends, 0x1A, zero bytes and bytes of
// 0x80 and above are found while the bytes are widened straight into the
// room of the LineList that is to keep the lines. A line of such bytes is
// then converted by the platform, or, for a code page of one byte a
// character, through a table taken from the platform once per reader.
#ifndef MORVEX_DOWNLOAD_DOWNLOAD_LINE_READER_H
#define MORVEX_DOWNLOAD_DOWNLOAD_LINE_READER_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "download/line_list.h"
#include "download/single_byte_table.h"
#include "platform/platform.h"

namespace morvex {

// The largest download file that is read: 64 MiB.
inline constexpr std::uint64_t kLargestDownloadFile = std::uint64_t{64} * 1024 * 1024;

// What the user is told when the download file cannot be read, and when it
// is larger than kLargestDownloadFile.
std::u16string unreadable_download_message(const std::u16string& download_path);
std::u16string too_large_download_message(const std::u16string& download_path);

class DownloadLineReader {
 public:
  explicit DownloadLineReader(Platform& platform);
  ~DownloadLineReader();
  DownloadLineReader(const DownloadLineReader&) = delete;
  DownloadLineReader& operator=(const DownloadLineReader&) = delete;

  // Opens the file for reading; false when it cannot be opened or is too
  // large.
  bool open(const std::u16string& download_path);

  // Answers false at the end of the file or after a read error; otherwise
  // true with the next line (possibly empty) in `line`. The line is written
  // into the room of `lines` (see LineList::room), where `line` views it
  // until the next call or until `lines` grows; lines.push_back(line) keeps
  // it there without a copy. The room is reserved for the whole file.
  bool next_line(LineList& lines, std::u16string_view& line);
  // The same, the line copied into a string.
  bool next_line(std::u16string& line);

  // Whether a read failed; the reading then stopped short of the end.
  bool read_failed() const { return read_failed_; }

  // Whether the file is larger than kLargestDownloadFile. It is then not
  // opened, or, when its size could not be learnt before, its reading
  // stops once more than that was read.
  bool too_large() const { return too_large_; }

  // Closes the file; also done by the destructor.
  void close();

 private:
  bool read_line(LineList& lines, std::u16string_view& line);
  // Reads the next block into block_; false at the end of the file and
  // after a read error.
  bool fill();
  // The line's `written` units in the room of lines, one for each byte of
  // its text, made its delivered line: converted where they hold a byte of
  // 0x80 or above that no table has converted, and trimmed.
  std::u16string_view deliver(LineList& lines, std::size_t written, bool high, bool cut,
                              bool ended_by_feed);
  // The table for the bytes of 0x80 and above of the current file, or null
  // when they are converted by the platform.
  const char16_t* high_table() const;

  Platform& platform_;
  std::unique_ptr<SequentialFile> file_;
  std::string block_;  // the bytes of the current block
  std::size_t block_length_ = 0;
  std::size_t position_ = 0;  // the next unread byte of block_
  bool source_done_ = false;  // no further read is to be made
  bool read_failed_ = false;
  bool too_large_ = false;
  std::uint64_t bytes_read_ = 0;
  std::optional<std::uint64_t> size_;  // as the file reported it at opening
  bool room_reserved_ = false;
  bool first_block_ = true;
  bool utf8_ = false;
  // The code page's table, learnt at the first line that needs it.
  enum class CodePageKind { unknown, single_byte, other };
  CodePageKind code_page_kind_ = CodePageKind::unknown;
  SingleByteTable table_{};
  std::string narrow_;  // a line's bytes for the platform's conversion
  LineList scratch_;    // where lines for next_line(std::u16string&) are written
};

}  // namespace morvex

#endif
