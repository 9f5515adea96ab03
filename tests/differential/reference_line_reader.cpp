#include "reference_line_reader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "common/text.h"

namespace morvex::reference {
namespace {

constexpr std::size_t kBlock = 64 * 1024;
const std::string kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

bool ReferenceLineReader::open(const std::u16string& download_path) {
  read_failed_ = too_large_ = utf8_ = false;
  lines_.clear();
  next_ = 0;
  const std::optional<std::string> narrow = platform_.to_ansi(download_path);
  if (!narrow || narrow->find('\0') != std::string::npos) return false;
  // A path the code page cannot hold may name another file.
  if (platform_.from_ansi(*narrow) != download_path) return false;
  std::unique_ptr<SequentialFile> file = platform_.open_for_reading(download_path);
  if (!file) return false;
  const std::optional<std::uint64_t> size = file->size();
  if (size && *size > kReferenceLargest) {
    too_large_ = true;
    return false;
  }

  std::string text = read_text(*file);
  if (text.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) {
    utf8_ = true;
    text.erase(0, kUtf8Mark.size());
  }
  std::size_t begin = 0;
  for (std::size_t feed = text.find('\n'); feed != std::string::npos;
       feed = text.find('\n', begin)) {
    std::string line = text.substr(begin, feed - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
    begin = feed + 1;
  }
  // What follows the last line feed is a line of its own, unless a read cut
  // it short.
  if (begin < text.size() && !read_failed_ && !too_large_) lines_.push_back(text.substr(begin));
  return true;
}

std::string ReferenceLineReader::read_text(SequentialFile& file) {
  std::string bytes;
  std::string block(kBlock, '\0');
  // Whether a block read so far held the 0x1A byte: each block is looked at
  // once, so that a file read a byte at a time is not searched again whole
  // after every byte.
  bool end_byte_read = false;
  for (;;) {
    const bool first_block = bytes.size() < kUtf8Mark.size();
    const std::size_t asked = first_block ? kBlock - bytes.size() : kBlock;
    const std::optional<std::size_t> got = file.read(block.data(), asked);
    if (!got) {
      read_failed_ = true;
      if (first_block) bytes.clear();
      break;
    }
    if (*got == 0) break;
    const std::size_t taken = *got < asked ? *got : asked;
    if (bytes.size() + taken > kReferenceLargest) {
      too_large_ = true;
      break;
    }
    bytes.append(block, 0, taken);
    end_byte_read = end_byte_read ||
                    std::string_view(block.data(), taken).find('\x1A') != std::string_view::npos;
    // The text ends at a 0x1A byte; no read follows the block that holds it.
    if (bytes.size() >= kUtf8Mark.size() && end_byte_read) break;
  }
  return bytes.substr(0, bytes.find('\x1A'));
}

std::u16string ReferenceLineReader::converted(std::string line_bytes) const {
  // The line ends at its first zero byte, as a C string of it would.
  line_bytes.resize(std::min(line_bytes.size(), line_bytes.find('\0')));
  return trim(utf8_ ? platform_.from_utf8(line_bytes) : platform_.from_ansi(line_bytes));
}

bool ReferenceLineReader::next_line(std::u16string& line) {
  if (next_ == lines_.size()) return false;
  line = converted(lines_[next_++]);
  return true;
}

}  // namespace morvex::reference
