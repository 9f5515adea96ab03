#include "download/download_line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/text.h"
#include "download/line_scan.h"

namespace morvex {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr std::size_t kUtf8MarkSize = sizeof(kUtf8Mark) - 1;

// is_wide_space, sparing the call for the printable ASCII that lines
// mostly begin and end with.
bool is_space(char16_t unit) { return (unit <= 0x20 || unit >= 0x7F) && is_wide_space(unit); }

}  // namespace

std::u16string unreadable_download_message(const std::u16string& download_path) {
  return u"Cannot read the download file: " + download_path;
}

std::u16string too_large_download_message(const std::u16string& download_path) {
  return u"The download file is too large: " + download_path;
}

DownloadLineReader::DownloadLineReader(Platform& platform) : platform_(platform) {}

DownloadLineReader::~DownloadLineReader() { close(); }

bool DownloadLineReader::open(const std::u16string& download_path) {
  close();
  block_length_ = 0;
  position_ = 0;
  source_done_ = false;
  read_failed_ = false;
  too_large_ = false;
  bytes_read_ = 0;
  size_.reset();
  room_reserved_ = false;
  first_block_ = true;
  utf8_ = false;

  const std::optional<std::string> narrow = platform_.to_ansi(download_path);
  if (!narrow || narrow->find('\0') != std::string::npos) return false;
  // A path the code page cannot hold comes back with stand-ins (or, on
  // Windows, best-fit look-alikes) that may name another file: refuse it.
  if (platform_.from_ansi(*narrow) != download_path) return false;
  file_ = platform_.open_for_reading(narrow->c_str());
  if (!file_) return false;
  // Judged before anything is read; a file without a known size is judged
  // by what its reading brings (see fill).
  size_ = file_->size();
  if (size_ && *size_ > kLargestDownloadFile) {
    too_large_ = true;
    close();
    return false;
  }
  block_.resize(kBlockSize);
  return true;
}

void DownloadLineReader::close() { file_.reset(); }

bool DownloadLineReader::fill() {
  if (!file_ || source_done_) return false;
  std::size_t length = 0;
  // The first block must hold at least the three bytes of a byte-order mark
  // unless the file is shorter, however little each read brings.
  do {
    const std::optional<std::size_t> got =
        file_->read(block_.data() + length, block_.size() - length);
    if (!got) {
      read_failed_ = true;
      source_done_ = true;
      return false;
    }
    if (*got == 0) {
      source_done_ = true;
      break;
    }
    const std::size_t taken = std::min(*got, block_.size() - length);
    bytes_read_ += taken;
    if (bytes_read_ > kLargestDownloadFile) {
      too_large_ = true;
      source_done_ = true;
      return false;
    }
    length += taken;
  } while (first_block_ && length < kUtf8MarkSize);

  // A 0x1A byte is found by the line scan, which ends the text there.
  position_ = 0;
  if (first_block_) {
    first_block_ = false;
    if (length >= kUtf8MarkSize && std::memcmp(block_.data(), kUtf8Mark, kUtf8MarkSize) == 0) {
      utf8_ = true;
      position_ = kUtf8MarkSize;
    }
  }
  block_length_ = length;
  return true;
}

bool DownloadLineReader::next_line(LineList& lines, std::u16string_view& line) {
  if (!room_reserved_ && file_) {
    room_reserved_ = true;
    // No line takes more units than it has bytes (a conversion of a line's
    // bytes never makes more), so the room for the file's size is all the
    // reading needs, unless the file grows while it is read.
    if (size_) lines.reserve_room(static_cast<std::size_t>(*size_) + 1);
  }
  return read_line(lines, line);
}

bool DownloadLineReader::next_line(std::u16string& line) {
  std::u16string_view view;
  if (!read_line(scratch_, view)) return false;
  line.assign(view.data(), view.size());
  return true;
}

bool DownloadLineReader::read_line(LineList& lines, std::u16string_view& line) {
  if (!file_ || read_failed_ || too_large_) return false;
  std::size_t written = 0;  // the line's units in the room, one for each byte of its text
  bool high = false;        // whether its text holds a byte of 0x80 or above
  bool cut = false;         // whether a zero byte ended its text before its end
  bool any_byte = false;    // whether the line has a byte, its text or after it
  for (;;) {
    if (position_ < block_length_) {
      const char* begin = block_.data() + position_;
      const std::size_t available = block_length_ - position_;
      // After a zero byte the rest of the line is only scanned for its end;
      // what the scan writes then lies beyond the line's text.
      char16_t* room = lines.room(written, available);
      const LineScan scan =
          scan_line(begin, available, room + written, cut ? nullptr : high_table());
      position_ += scan.length;
      any_byte = any_byte || scan.length > 0 || scan.stop == ScanStop::zero;
      if (!cut) {
        written += scan.length;
        high = high || scan.high;
      }
      switch (scan.stop) {
        case ScanStop::line_feed:
          ++position_;
          line = deliver(lines, written, high, cut, true);
          return true;
        case ScanStop::zero:
          // The line ends at its first zero byte; the rest of it up to the
          // line feed is dropped, as a C string of the line would have it.
          ++position_;
          cut = true;
          continue;
        case ScanStop::end_of_text:
          // Nothing after it is read, as in a Windows text-mode stream.
          block_length_ = position_;
          source_done_ = true;
          break;
        case ScanStop::block_end:
          break;
      }
    }
    if (!fill()) {
      // A read error loses the line it interrupted, as does a file found too
      // large. Nothing after the last line feed means no further line: a
      // final line feed adds none.
      if (read_failed_ || too_large_ || !any_byte) return false;
      line = deliver(lines, written, high, cut, false);
      return true;
    }
  }
}

const char16_t* DownloadLineReader::high_table() const {
  return !utf8_ && code_page_kind_ == CodePageKind::single_byte ? table_.data() : nullptr;
}

std::u16string_view DownloadLineReader::deliver(LineList& lines, std::size_t written, bool high,
                                                bool cut, bool ended_by_feed) {
  char16_t* units = lines.room(written, 0);
  if (high && high_table() == nullptr) {
    // Learnt once, at the first line that needs it.
    if (!utf8_ && code_page_kind_ == CodePageKind::unknown) {
      const std::optional<SingleByteTable> table = single_byte_table(platform_);
      code_page_kind_ = table ? CodePageKind::single_byte : CodePageKind::other;
      if (table) table_ = *table;
    }
    if (const char16_t* table = high_table()) {
      // The units are still the bytes themselves.
      for (std::size_t i = 0; i < written; ++i) {
        if (units[i] >= 0x80) units[i] = table[units[i]];
      }
    } else {
      // The units are the bytes themselves: the conversion gets them as they
      // stood in the file. CR LF reads as LF; a CR before anything else stays.
      narrow_.resize(written);
      for (std::size_t i = 0; i < written; ++i) narrow_[i] = static_cast<char>(units[i]);
      if (ended_by_feed && !cut && !narrow_.empty() && narrow_.back() == '\r') narrow_.pop_back();
      const std::u16string converted =
          utf8_ ? platform_.from_utf8(narrow_) : platform_.from_ansi(narrow_);
      written = converted.size();
      units = lines.room(0, written);
      std::copy(converted.begin(), converted.end(), units);
    }
  }
  // A CR before the line feed goes with the white space: it is one.
  std::size_t end = written;
  while (end > 0 && is_space(units[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && is_space(units[begin])) ++begin;
  return std::u16string_view(units + begin, end - begin);
}

}  // namespace morvex
