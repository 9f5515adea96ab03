#include "reference_line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/text.h"

namespace morvex::reference {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr char kEndOfText = 0x1A;  // ends the file, as in a Windows text-mode stream
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr std::size_t kUtf8MarkSize = sizeof(kUtf8Mark) - 1;

// Bytes below 0x80 are the same characters in every ANSI code page and in
// UTF-8, so a line made only of them is widened here, into the capacity the
// caller's line already has, without a conversion call or a new string.
// Answers false, with line unspecified, when the line holds another byte.
bool widen_ascii(std::string_view bytes, std::u16string& line) {
  line.resize(bytes.size());
  char16_t* out = &line[0];
  unsigned char any = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    any |= byte;
    out[i] = byte;
  }
  return any < 0x80;
}

// trim() in place, sparing the common line without outer white space a copy.
void trim_in_place(std::u16string& line) {
  if (line.empty() || (!is_wide_space(line.front()) && !is_wide_space(line.back()))) return;
  line = trim(line);
}

}  // namespace

ReferenceLineReader::ReferenceLineReader(Platform& platform) : platform_(platform) {}

ReferenceLineReader::~ReferenceLineReader() { close(); }

bool ReferenceLineReader::open(const std::u16string& download_path) {
  close();
  block_length_ = 0;
  position_ = 0;
  line_bytes_.clear();
  source_done_ = false;
  read_failed_ = false;
  too_large_ = false;
  bytes_read_ = 0;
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
  const std::optional<std::uint64_t> size = file_->size();
  if (size && *size > kReferenceLargest) {
    too_large_ = true;
    close();
    return false;
  }
  block_.resize(kBlockSize);
  return true;
}

void ReferenceLineReader::close() { file_.reset(); }

bool ReferenceLineReader::fill() {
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
    if (bytes_read_ > kReferenceLargest) {
      too_large_ = true;
      source_done_ = true;
      return false;
    }
    length += taken;
  } while (first_block_ && length < kUtf8MarkSize);

  if (const void* end = std::memchr(block_.data(), kEndOfText, length)) {
    length = static_cast<std::size_t>(static_cast<const char*>(end) - block_.data());
    source_done_ = true;
  }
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

bool ReferenceLineReader::next_line(std::u16string& line) {
  if (!file_ || read_failed_ || too_large_) return false;
  line_bytes_.clear();
  for (;;) {
    if (position_ < block_length_) {
      const char* begin = block_.data() + position_;
      const std::size_t available = block_length_ - position_;
      if (const void* found = std::memchr(begin, '\n', available)) {
        const std::size_t length =
            static_cast<std::size_t>(static_cast<const char*>(found) - begin);
        position_ += length + 1;
        if (line_bytes_.empty()) {
          deliver(std::string_view(begin, length), true, line);
        } else {
          line_bytes_.append(begin, length);
          deliver(line_bytes_, true, line);
        }
        return true;
      }
      line_bytes_.append(begin, available);
      position_ = block_length_;
    }
    if (!fill()) {
      // A read error loses the line it interrupted, as does a file found too
      // large. Nothing after the last line feed means no further line: a
      // final line feed adds none.
      if (read_failed_ || too_large_ || line_bytes_.empty()) return false;
      deliver(line_bytes_, false, line);
      return true;
    }
  }
}

void ReferenceLineReader::deliver(std::string_view bytes, bool ended_by_feed,
                                  std::u16string& line) {
  // CR LF reads as LF; a CR before anything else stays. The CR and its LF
  // may have come in two blocks: the line's bytes are whole here.
  if (ended_by_feed && !bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
  // The line ends at its first zero byte; what follows it on the line is
  // dropped, as a C string of the line would have it.
  if (const void* zero = std::memchr(bytes.data(), '\0', bytes.size())) {
    bytes =
        bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data()));
  }
  if (!widen_ascii(bytes, line)) {
    line = utf8_ ? platform_.from_utf8(bytes) : platform_.from_ansi(bytes);
  }
  trim_in_place(line);
}

}  // namespace morvex::reference
