/*
 * Gathers a report's bytes behind an ostream and gives them back in the order written. Stream
 * output and direct appends both end in Buffer::append, which fills a string until the next bytes
 * would pass kHeldInMemory, then moves everything to a scratch file and goes on there. The readers
 * share each_piece, so they work alike in either state. A short write to the file is only
 * remembered, and makes each_piece answer false later.
 */
#include "report_text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <streambuf>
#include <utility>

#include "platform/scratch_file.h"

namespace morvex::checker {

class ReportText::Buffer final : public std::streambuf {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() override {
    if (file_ != nullptr) std::fclose(file_);
  }

  void append(const char* data, std::size_t size) {
    size_ += size;
    // A report of exactly 65536 bytes stays in memory; one byte more moves it. Where spill gets no
    // file, the next append tries again.
    if (file_ == nullptr && held_.size() + size > kHeldInMemory) spill();
    if (file_ == nullptr) {
      held_.append(data, size);
    } else if (std::fwrite(data, 1, size, file_) != size) {
      failed_ = true;
    }
  }

  std::size_t size() const { return size_; }
  bool spilled() const { return file_ != nullptr; }

  // Hands the report to `sink` piece by piece; false when a piece could not
  // be read back or `sink` refused one.
  bool each_piece(const std::function<bool(const char*, std::size_t)>& sink) const {
    if (file_ == nullptr) return held_.empty() || sink(held_.data(), held_.size());
    // The stream was last written to, so it must be flushed and repositioned before it may be
    // read.
    if (failed_ || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    std::array<char, 1 << 16> piece{};
    std::size_t left = size_;
    while (left > 0) {
      const std::size_t got = std::fread(piece.data(), 1, std::min(left, piece.size()), file_);
      if (got == 0 || !sink(piece.data(), got)) return false;
      left -= got;
    }
    // Back to the end, so that a later append follows the report instead of overwriting it.
    return std::fseek(file_, 0, SEEK_END) == 0;
  }

 protected:
  // No put area is set, so characters put singly come here one by one and size_ is exact at any
  // moment.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char one = traits_type::to_char_type(c);
      append(&one, 1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* from, std::streamsize count) override {
    append(from, static_cast<std::size_t>(count));
    return count;
  }

 private:
  void spill() {
    file_ = open_scratch_file();
    if (file_ == nullptr) return;  // it stays in memory
    if (std::fwrite(held_.data(), 1, held_.size(), file_) != held_.size()) failed_ = true;
    // The swap gives the string's memory back, which clear() need not do.
    std::string().swap(held_);
  }

  std::string held_;
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
  bool failed_ = false;
};

// Buffer and stream both live on the heap, so moving a ReportText leaves the stream's pointer to
// its buffer valid.
ReportText::ReportText()
    : buffer_(std::make_unique<Buffer>()), stream_(std::make_unique<std::ostream>(buffer_.get())) {}
ReportText::~ReportText() = default;
ReportText::ReportText(ReportText&&) noexcept = default;
ReportText& ReportText::operator=(ReportText&&) noexcept = default;

std::ostream& ReportText::stream() { return *stream_; }
void ReportText::append(const char* data, std::size_t size) { buffer_->append(data, size); }
std::size_t ReportText::size() const { return buffer_->size(); }
bool ReportText::spilled() const { return buffer_->spilled(); }

bool ReportText::write_to(std::ostream& out) const {
  return buffer_->each_piece([&](const char* data, std::size_t size) {
    out.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
  });
}

bool ReportText::write_to(std::FILE* out) const {
  return buffer_->each_piece(
      [&](const char* data, std::size_t size) { return std::fwrite(data, 1, size, out) == size; });
}

std::string ReportText::text() const {
  std::string text;
  text.reserve(size());
  buffer_->each_piece([&](const char* data, std::size_t size) {
    text.append(data, size);
    return true;
  });
  return text;
}

}  // namespace morvex::checker
