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
// character, through a table taken from the platform once per reader (or
// once for all the readers given the same LearntCodePage).
#ifndef MORVEX_DOWNLOAD_DOWNLOAD_LINE_READER_H
#define MORVEX_DOWNLOAD_DOWNLOAD_LINE_READER_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/outcome.h"
#include "download/line_list.h"
#include "download/single_byte_table.h"
#include "platform/platform.h"

namespace morvex {

// The bytes of the UTF-8 byte-order mark, which makes a file read as UTF-8.
inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The largest download file that is read: 64 MiB.
inline constexpr std::uint64_t kLargestDownloadFile = std::uint64_t{64} * 1024 * 1024;

// Why a download file was not read to its end.
enum class ReadingFault {
  unreadable,  // it could not be opened, or a read failed
  too_large,   // it is larger than kLargestDownloadFile
};

// What the user is told when the download file cannot be read, and when it
// is larger than kLargestDownloadFile.
std::u16string unreadable_download_message(const std::u16string& download_path);
std::u16string too_large_download_message(const std::u16string& download_path);

// Whether the reading of a download file went (or goes) on, or why not.
using ReadingStatus = Outcome<Done, ReadingFault>;

// What a call of DownloadLineReader::next_line brought: a line, or none,
// and then how the reading ended: at the file's end (or that of its text),
// or short of it for a fault.
class [[nodiscard]] NextLine {
 public:
  // A line, or (false) the end of the file.
  NextLine(bool delivered) : delivered_(delivered) {}
  NextLine(ReadingFault fault) : ended_(fault) {}

  // Whether a line was delivered.
  explicit operator bool() const { return delivered_; }
  // Not ok once the reading stopped for a fault.
  const ReadingStatus& ended() const { return ended_; }

 private:
  bool delivered_ = false;
  ReadingStatus ended_ = Done{};
};

class DownloadLineReader {
 public:
  // learnt: where the code page's table is kept for other readers of the
  // same platform; none: this reader learns it for itself.
  explicit DownloadLineReader(Platform& platform, LearntCodePage* learnt = nullptr);
  ~DownloadLineReader();
  DownloadLineReader(const DownloadLineReader&) = delete;
  DownloadLineReader& operator=(const DownloadLineReader&) = delete;

  // Opens the file for reading; the fault when it cannot be opened or is
  // too large.
  ReadingStatus open(const std::u16string& download_path);

  // Answers a line, the next (possibly empty) in `line`, or none: at the
  // end of the file, or, with its fault, once a read failed (the reading
  // then stopped short of the end) or the file proved larger than
  // kLargestDownloadFile (when its size was not known at opening, its
  // reading stops once more than that was read); so again on every later
  // call. The line is written into the room of `lines` (see
  // LineList::room), where `line` views it until the next call or until
  // `lines` grows; lines.push_back(line) keeps it there without a copy.
  // The room is reserved for the whole file.
  NextLine next_line(LineList& lines, std::u16string_view& line);
  // The same, the line copied into a string.
  NextLine next_line(std::u16string& line);

  // Whether the file began with the UTF-8 byte-order mark and is read as
  // UTF-8 (known once the first line was read).
  bool reads_utf8() const { return utf8_; }

  // Whether a zero byte ended the text of the last line delivered before
  // the line's end.
  bool line_cut() const { return line_cut_; }

  // Closes the file; also done by the destructor.
  void close();

 private:
  NextLine read_line(LineList& lines, std::u16string_view& line);
  // Reads the next block into block_ and widens it into the room of lines,
  // behind the units of the line that runs on into it; false at the end of
  // the file (or of its text, at a 0x1A byte) and after a read error.
  bool fill(LineList& lines);
  // Whether lines is as the last call left it (or kept the line delivered),
  // so that the rest of the block stands in its room.
  bool in_step_with(const LineList& lines) const;
  // Widens the rest of the block anew, into the room of lines.
  void rewiden(LineList& lines);
  // The delivered line of the line that begins at line_begin_ with
  // `length` units of text and `raw` units up to its end: converted where
  // its text holds a byte of 0x80 or above that no table has converted,
  // and trimmed.
  std::u16string_view deliver(LineList& lines, std::size_t length, std::size_t raw, bool high,
                              bool cut, bool ended_by_feed);
  // Converts such a line through the platform into the buffer; answers
  // where the result begins and how long it is.
  std::u16string_view convert(LineList& lines, std::size_t length, std::size_t raw, bool cut,
                              bool ended_by_feed);
  // The table for the bytes of 0x80 and above, or null while they are
  // converted by the platform.
  const char16_t* high_table() const;
  // Learns whether the code page is one of single bytes; answers whether
  // so.
  bool learn_code_page();

  Platform& platform_;
  LearntCodePage own_code_page_;
  LearntCodePage& learnt_code_page_;
  std::unique_ptr<SequentialFile> file_;
  std::string block_;  // the bytes of the current block
  std::size_t block_length_ = 0;
  std::size_t position_ = 0;  // the next unread byte of block_
  bool source_done_ = false;  // no further read is to be made
  // Set when a read failed or the file proved too large; the reading is
  // then over.
  std::optional<ReadingFault> fault_;
  std::uint64_t bytes_read_ = 0;
  std::optional<std::uint64_t> size_;  // as the file reported it at opening
  bool room_reserved_ = false;
  bool first_block_ = true;
  bool utf8_ = false;
  bool line_cut_ = false;

  // Where the block's bytes stand as units in the buffer of the list being
  // filled: byte i of the block is unit unit_base_ + i (counted modulo
  // 2^64, as the bytes before position_ may lie before the buffer's start).
  std::size_t unit_base_ = 0;
  std::size_t line_begin_ = 0;  // the unit where the current line begins
  // The positions in the block of its line feeds and zero bytes, and of its
  // bytes of 0x80 and above while the platform converts them; the next of
  // each to be looked at.
  std::unique_ptr<std::uint32_t[]> stops_;
  std::unique_ptr<std::uint32_t[]> highs_;
  std::size_t position_room_ = 0;  // the block size stops_ and highs_ hold
  std::size_t stop_count_ = 0;
  std::size_t high_count_ = 0;
  std::size_t next_stop_ = 0;
  std::size_t next_high_ = 0;
  // The list as the last call left it: its buffer, where its room began,
  // and where the line delivered ends.
  const LineList* list_ = nullptr;
  const char16_t* list_buffer_ = nullptr;
  std::size_t list_room_begin_ = 0;
  std::size_t delivered_end_ = 0;

  // The code page's table, learnt at the first byte of 0x80 and above.
  enum class CodePageKind { unknown, single_byte, other };
  CodePageKind code_page_kind_ = CodePageKind::unknown;
  SingleByteTable table_{};
  std::string narrow_;  // a line's bytes for the platform's conversion
  LineList scratch_;    // where lines for next_line(std::u16string&) are written
};

}  // namespace morvex

#endif
