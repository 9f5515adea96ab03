#include "download/download_line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/text.h"
#include "download/line_scan.h"
#include "platform/code_page_round_trip.h"

namespace morvex {
namespace {

constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
// The least block made for a file of known size: a small file gets no more
// room than it needs (the positions take four times the block).
constexpr std::size_t kSmallestBlock = 4096;
// What a block's scan may write past its positions.
constexpr std::size_t kPositionSlack = 64;
constexpr std::size_t kUtf8MarkSize = sizeof(kUtf8Mark) - 1;

// is_wide_space, without the call for ASCII, which lines mostly begin and
// end with.
bool is_space(char16_t unit) {
  if (unit < 0x80) return unit == 0x20 || (unit >= 0x09 && unit <= 0x0D);
  return is_wide_space(unit);
}

// The text without the run of white space at its end, then at its start.
inline std::u16string_view trimmed(const char16_t* text, std::size_t length) {
  // Most lines: printable at both ends, or with the CR of a CR LF.
  const auto printable = [](char16_t unit) { return unit > 0x20 && unit < 0x7F; };
  if (length >= 2 && printable(text[0])) {
    if (printable(text[length - 1])) return std::u16string_view(text, length);
    if (text[length - 1] == u'\r' && printable(text[length - 2])) {
      return std::u16string_view(text, length - 1);
    }
  }
  std::size_t end = length;
  while (end > 0 && is_space(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && is_space(text[begin])) ++begin;
  return std::u16string_view(text + begin, end - begin);
}

}  // namespace

std::u16string unreadable_download_message(const std::u16string& download_path) {
  return u"Cannot read the download file: " + download_path;
}

std::u16string too_large_download_message(const std::u16string& download_path) {
  return u"The download file is too large: " + download_path;
}

DownloadLineReader::DownloadLineReader(Platform& platform, LearntCodePage* learnt)
    : platform_(platform), learnt_code_page_(learnt != nullptr ? *learnt : own_code_page_) {}

DownloadLineReader::~DownloadLineReader() { close(); }

ReadingStatus DownloadLineReader::open(const std::u16string& download_path) {
  close();
  block_length_ = 0;
  position_ = 0;
  source_done_ = false;
  fault_.reset();
  bytes_read_ = 0;
  size_.reset();
  room_reserved_ = false;
  first_block_ = true;
  utf8_ = false;
  line_cut_ = false;
  unit_base_ = 0;
  line_begin_ = 0;
  stop_count_ = high_count_ = next_stop_ = next_high_ = 0;
  list_ = nullptr;

  // The system reads the path up to a zero, which would name another file.
  if (download_path.find(u'\0') != std::u16string::npos) return ReadingFault::unreadable;
  // A path the code page cannot hold comes back with stand-ins (or, on
  // Windows, best-fit look-alikes) that may name another file: refuse it.
  if (!survives_code_page(platform_, download_path)) return ReadingFault::unreadable;
  file_ = platform_.open_for_reading(download_path);
  if (!file_) return ReadingFault::unreadable;
  // Judged before anything is read; a file without a known size is judged
  // by what its reading brings (see fill).
  size_ = file_->size();
  if (size_ && *size_ > kLargestDownloadFile) {
    fault_ = ReadingFault::too_large;
    close();
    return ReadingFault::too_large;
  }
  // One more byte than the file holds, so that its end is seen in the
  // first block; a file that grows meanwhile is read in further blocks.
  const std::size_t block = size_ ? std::clamp<std::size_t>(static_cast<std::size_t>(*size_) + 1,
                                                            kSmallestBlock, kBlockSize)
                                  : kBlockSize;
  block_.resize(block);
  if (!stops_ || position_room_ < block) {
    // Left uninitialised, as the room is.
    stops_.reset(new std::uint32_t[block + kPositionSlack]);
    highs_.reset(new std::uint32_t[block + kPositionSlack]);
    position_room_ = block;
  }
  return Done{};
}

void DownloadLineReader::close() { file_.reset(); }

bool DownloadLineReader::fill(LineList& lines) {
  if (!file_ || source_done_) return false;
  std::size_t length = 0;
  // The first block must hold at least the three bytes of a byte-order mark
  // unless the file is shorter, however little each read brings.
  do {
    const std::optional<std::size_t> got =
        file_->read(block_.data() + length, block_.size() - length);
    if (!got) {
      fault_ = ReadingFault::unreadable;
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
      fault_ = ReadingFault::too_large;
      source_done_ = true;
      return false;
    }
    length += taken;
  } while (first_block_ && length < kUtf8MarkSize);

  position_ = 0;
  if (first_block_) {
    first_block_ = false;
    if (length >= kUtf8MarkSize && std::memcmp(block_.data(), kUtf8Mark, kUtf8MarkSize) == 0) {
      utf8_ = true;
      position_ = kUtf8MarkSize;
    }
  }

  // The units of the line that runs on into this block move down to the
  // room's start, and the block's follow them.
  const std::size_t carried = unit_base_ + block_length_ - line_begin_;
  const std::size_t room_begin = lines.room_begin();
  const std::size_t keep = std::max(room_begin, line_begin_ + carried);
  char16_t* text = lines.buffer(keep, std::max(keep, room_begin + carried + length));
  if (carried > 0 && line_begin_ != room_begin) {
    std::memmove(text + room_begin, text + line_begin_, carried * sizeof(char16_t));
  }
  line_begin_ = room_begin;
  unit_base_ = room_begin + carried;
  block_length_ = length;
  list_ = &lines;
  list_buffer_ = text;
  if (carried == 0) line_begin_ = unit_base_ + position_;  // behind a byte-order mark

  const BlockScan scan = scan_block(block_.data(), position_, length, text + unit_base_,
                                    high_table(), stops_.get(), highs_.get());
  if (scan.end < length) {
    // A 0x1A byte ends the text; nothing after it is read, as in a Windows
    // text-mode stream.
    block_length_ = scan.end;
    source_done_ = true;
  }
  stop_count_ = scan.stops;
  high_count_ = scan.highs;
  next_stop_ = 0;
  next_high_ = 0;
  if (high_count_ > 0 && !utf8_ && code_page_kind_ == CodePageKind::unknown && learn_code_page()) {
    for (std::size_t i = 0; i < high_count_; ++i) {
      const std::size_t at = highs_[i];
      text[unit_base_ + at] = table_[static_cast<unsigned char>(block_[at])];
    }
    high_count_ = 0;
  }
  return true;
}

bool DownloadLineReader::learn_code_page() {
  const SingleByteTable* table = learnt_code_page_.table(platform_);
  code_page_kind_ = table != nullptr ? CodePageKind::single_byte : CodePageKind::other;
  if (table != nullptr) table_ = *table;
  return table != nullptr;
}

const char16_t* DownloadLineReader::high_table() const {
  return !utf8_ && code_page_kind_ == CodePageKind::single_byte ? table_.data() : nullptr;
}

bool DownloadLineReader::in_step_with(const LineList& lines) const {
  return (lines.room_begin() == list_room_begin_ || lines.room_begin() == delivered_end_) &&
         list_ == &lines && lines.buffer() == list_buffer_;
}

void DownloadLineReader::rewiden(LineList& lines) {
  const std::size_t rest = block_length_ - position_;
  const std::size_t room_begin = lines.room_begin();
  char16_t* out = lines.buffer(room_begin, room_begin + rest) + room_begin;
  const char16_t* table = high_table();
  for (std::size_t i = 0; i < rest; ++i) {
    const unsigned char byte = static_cast<unsigned char>(block_[position_ + i]);
    out[i] = byte >= 0x80 && table != nullptr ? table[byte] : byte;
  }
  unit_base_ = room_begin - position_;
  line_begin_ = room_begin;
  list_ = &lines;
  list_buffer_ = lines.buffer();
  list_room_begin_ = room_begin;
  delivered_end_ = room_begin;
}

NextLine DownloadLineReader::next_line(LineList& lines, std::u16string_view& line) {
  if (!room_reserved_ && file_) {
    room_reserved_ = true;
    // No line takes more units than it has bytes (a conversion of a line's
    // bytes never makes more), so the room for the file's size is all the
    // reading needs, unless the file grows while it is read. Lines are
    // rarely shorter than 16 bytes; pages reserved and not needed are
    // never touched.
    if (size_) {
      const std::size_t size = static_cast<std::size_t>(*size_);
      lines.reserve_room(size + 1, size / 16);
    }
  }
  return read_line(lines, line);
}

NextLine DownloadLineReader::next_line(std::u16string& line) {
  std::u16string_view view;
  const NextLine next = read_line(scratch_, view);
  if (next) line.assign(view.data(), view.size());
  return next;
}

NextLine DownloadLineReader::read_line(LineList& lines, std::u16string_view& line) {
  if (fault_) return *fault_;
  if (!file_) return false;
  if (!in_step_with(lines)) rewiden(lines);
  std::size_t length = 0;  // the units of the line's text, once a zero byte ended it
  bool high = false;       // whether its text holds a byte of 0x80 or above
  bool cut = false;        // whether a zero byte ended its text before its end
  for (;;) {
    while (next_stop_ < stop_count_) {
      const std::size_t at = stops_[next_stop_++];
      if (next_high_ < high_count_ && highs_[next_high_] < at) {
        high = high || !cut;
        do {
          ++next_high_;
        } while (next_high_ < high_count_ && highs_[next_high_] < at);
      }
      const std::size_t end = unit_base_ + at;
      if (block_[at] == '\n') {
        if (!cut) length = end - line_begin_;
        position_ = at + 1;
        if (high && high_table() == nullptr) {
          line = deliver(lines, length, end - line_begin_, high, cut, true);
        } else {
          // The common line: its units are the delivered line, trimmed.
          line = trimmed(lines.buffer() + line_begin_, length);
          list_room_begin_ = lines.room_begin();
          delivered_end_ = static_cast<std::size_t>(line.data() + line.size() - lines.buffer());
        }
        line_begin_ = end + 1;
        line_cut_ = cut;
        return true;
      }
      // The line ends at its first zero byte; the rest of it up to the line
      // feed is dropped, as a C string of the line would have it.
      if (!cut) length = end - line_begin_;
      cut = true;
    }
    // The line runs on to the block's end, and maybe into the next.
    high = high || (next_high_ < high_count_ && !cut);
    next_high_ = high_count_;
    position_ = block_length_;
    const std::size_t raw = unit_base_ + block_length_ - line_begin_;
    if (!fill(lines)) {
      // A read error loses the line it interrupted, as does a file found too
      // large. Nothing after the last line feed means no further line: a
      // final line feed adds none.
      if (fault_) return *fault_;
      if (raw == 0) return false;
      line = deliver(lines, cut ? length : raw, raw, high, cut, false);
      line_begin_ += raw;  // nothing is left for a further line
      line_cut_ = cut;
      return true;
    }
  }
}

std::u16string_view DownloadLineReader::deliver(LineList& lines, std::size_t length,
                                                std::size_t raw, bool high, bool cut,
                                                bool ended_by_feed) {
  std::u16string_view text(lines.buffer() + line_begin_, length);
  if (high && high_table() == nullptr) text = convert(lines, length, raw, cut, ended_by_feed);
  // A CR before the line feed goes with the white space: it is one.
  const std::u16string_view line = trimmed(text.data(), text.size());
  list_ = &lines;
  list_buffer_ = lines.buffer();
  list_room_begin_ = lines.room_begin();
  delivered_end_ = static_cast<std::size_t>(line.data() + line.size() - list_buffer_);
  return line;
}

std::u16string_view DownloadLineReader::convert(LineList& lines, std::size_t length,
                                                std::size_t raw, bool cut, bool ended_by_feed) {
  // The units are the bytes themselves: the conversion gets them as they
  // stood in the file. CR LF reads as LF; a CR before anything else stays.
  const char16_t* units = lines.buffer() + line_begin_;
  narrow_.resize(length);
  for (std::size_t i = 0; i < length; ++i) narrow_[i] = static_cast<char>(units[i]);
  if (ended_by_feed && !cut && !narrow_.empty() && narrow_.back() == '\r') narrow_.pop_back();
  const std::u16string converted =
      utf8_ ? platform_.from_utf8(narrow_) : platform_.from_ansi(narrow_);
  // In the line's own units, or, should it come out longer, behind all
  // that the block put into the room.
  std::size_t at = line_begin_;
  if (converted.size() > raw) at = std::max(unit_base_ + block_length_, line_begin_ + raw);
  char16_t* text = lines.buffer(std::max(at, line_begin_ + raw), at + converted.size());
  std::copy(converted.begin(), converted.end(), text + at);
  return std::u16string_view(text + at, converted.size());
}

}  // namespace morvex
