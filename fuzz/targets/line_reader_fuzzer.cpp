// The bytes of a download file through the line reader, in one of three
// code pages (1252, 936, 65001) and in differently sized reads. Checks the lines against the
// reading rules (UTF-8 mark, 0x1A, CR LF, zero bytes, no phantom line, trimming), that the size of
// the reads changes nothing, that a long line in front changes no other line, and that a failing
// read stops the reading and is reported. The input chooses the code page, the read sizes and
// whether the lines go into strings or into a kept list, so that one run reads the file a few
// times rather than in every way.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "download/download_line_reader.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "memory_platform.h"
#include "reference_text.h"

namespace morvex::fuzz {
namespace {

using testing::MemoryPlatform;
const std::u16string kDownloadPath = u"Z:\\catalogue\\item.dat";

using Lines = std::vector<std::u16string>;

// How the reader is driven: into strings of its own, or into a list that
// keeps the lines where they stand, as the driver reads them into the
// record.
enum class Delivery { strings, kept_list };

// The code page's table, learnt once a process for each code page: it does
// not depend on the input, and learning it takes more conversions than a
// short input's reading.
LearntCodePage& learnt_code_page(int code_page) {
  static std::map<int, LearntCodePage> learnt;
  return learnt[code_page];
}

Lines read_all(MemoryPlatform& platform, LearntCodePage& learnt, Delivery delivery,
               bool* read_failed = nullptr) {
  Lines lines;
  {
    DownloadLineReader reader(platform, &learnt);
    FUZZ_CHECK(reader.open(kDownloadPath));
    NextLine next = false;
    if (delivery == Delivery::strings) {
      std::u16string line;
      for (next = reader.next_line(line); next; next = reader.next_line(line)) {
        lines.push_back(line);
      }
    } else {
      LineList kept;
      std::u16string_view line;
      for (next = reader.next_line(kept, line); next; next = reader.next_line(kept, line)) {
        kept.push_back(line);
      }
      for (std::size_t i = 0; i < kept.size(); ++i) lines.emplace_back(kept[i]);
    }
    if (read_failed != nullptr) {
      *read_failed = !next.ended() && next.ended().failure() == ReadingFault::unreadable;
    }
    reader.close();
  }
  FUZZ_CHECK(platform.open_files == 0);
  return lines;
}

// The lines a text-mode reading delivers, converted line by line.
Lines expected_lines(std::string_view bytes, Platform& platform) {
  const std::string_view utf8_mark = "\xEF\xBB\xBF";
  const bool utf8 = bytes.substr(0, 3) == utf8_mark;
  if (utf8) bytes.remove_prefix(3);
  bytes = bytes.substr(0, bytes.find('\x1A'));
  Lines lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view raw = bytes.substr(0, end);
    if (end != std::string_view::npos && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    raw = raw.substr(0, raw.find('\0'));  // the line ends at its first zero byte
    lines.push_back(trimmed(utf8 ? platform.from_utf8(raw) : platform.from_ansi(raw)));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

void check_code_page(std::string_view bytes, int code_page, std::uint32_t seed) {
  MemoryPlatform platform(code_page);
  LearntCodePage& learnt = learnt_code_page(code_page);
  platform.add_file(kDownloadPath, std::string(bytes));

  // The whole reading, both ways; the readings below take one way each,
  // chosen by the input, and must give the same lines.
  const Lines whole = read_all(platform, learnt, Delivery::strings);
  FUZZ_CHECK(whole == expected_lines(bytes, platform));
  FUZZ_CHECK(read_all(platform, learnt, Delivery::kept_list) == whole);
  for (const std::u16string& line : whole) {
    FUZZ_CHECK(line.find(u'\n') == std::u16string::npos);
    FUZZ_CHECK(line == trimmed(line));
  }
  const auto delivery = [&seed] {
    const Delivery chosen = seed % 2 == 0 ? Delivery::strings : Delivery::kept_list;
    seed /= 2;
    return chosen;
  };

  // Reads of one byte, or of sizes that put the boundaries elsewhere.
  if (seed % 4 == 0) {
    platform.read_sizes = {1};
  } else {
    platform.read_sizes = {1 + seed % 7, 2, 255, 3, 4096, 1};
  }
  seed /= 4;
  FUZZ_CHECK(read_all(platform, learnt, delivery()) == whole);
  platform.read_sizes.clear();

  // Then one of two readings, as the input chooses. A long line in front
  // is delivered whole and moves nothing else.
  const bool long_line_in_front = seed % 2 == 0;
  seed /= 2;
  if (long_line_in_front && bytes.substr(0, 3) != "\xEF\xBB\xBF") {
    // Around the sizes a reader might keep in a buffer; the largest seldom,
    // as they are slow to check.
    static constexpr std::size_t kLengths[] = {253,  254,  255,  256,   1023,  1024, 1025,
                                               4095, 4096, 4097, 65535, 65536, 65537};
    const std::size_t count = sizeof kLengths / sizeof kLengths[0];
    const std::size_t length = kLengths[seed % (seed % 16 == 0 ? count : count - 3)];
    platform.add_file(kDownloadPath, std::string(length, 'L') + "\n" + std::string(bytes));
    Lines longer = read_all(platform, learnt, delivery());
    FUZZ_CHECK(!longer.empty() && longer.front() == std::u16string(length, u'L'));
    longer.erase(longer.begin());
    FUZZ_CHECK(longer == whole);
    return;
  }

  // A read that fails ends the reading and is reported (unless a 0x1A ended
  // the file before it); what came before it was delivered as it stands in
  // the whole reading.
  platform.failing_reads[kDownloadPath] = seed % (bytes.size() + 1);
  platform.read_sizes = {1 + (seed >> 8) % 300};
  bool read_failed = false;
  const Lines cut = read_all(platform, learnt, delivery(), &read_failed);
  FUZZ_CHECK(read_failed || bytes.find('\x1A') != std::string_view::npos);
  FUZZ_CHECK(cut.size() <= whole.size() + 1);
  for (std::size_t i = 0; i + 1 < cut.size(); ++i) FUZZ_CHECK(cut[i] == whole[i]);
}

}  // namespace
}  // namespace morvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex::fuzz;
  const std::string_view bytes = as_text(data, size);
  const std::uint32_t seed = digest(bytes);
  static constexpr int kCodePages[] = {1252, 936, 65001};
  check_code_page(bytes, kCodePages[seed % 3], seed / 3);
  return 0;
}
