// The line reader held against the reference (the whole file read first,
// then split into lines; no reading code shared with the reader): the same
// lines, the same end, the same read failure, on the reader's own cases and
// on random files in every code page this system has, read in random
// pieces through a file whose reads may fail. Both readers convert through
// the same real platform of each code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text.h"
#include "download/download_line_reader.h"
#include "download/line_classifier.h"
#include "memory_platform.h"
#include "platform/make_platform.h"
#include "reference_line_reader.h"

namespace morvex {
namespace {

using namespace std::string_literals;

const std::u16string kPath = u"C:\\catalogue\\item.dat";

// How the file double hands out its bytes: each read brings at most the
// next of `pieces` (cycled; none: as much as asked), and the read that
// would pass `fail_at` fails. Both readers ask for the same blocks, so the
// same plan gives both the same reads.
struct ReadPlan {
  std::vector<std::size_t> pieces;
  std::optional<std::size_t> fail_at;
  bool size_known = true;
};

class PlannedFile : public SequentialFile {
 public:
  PlannedFile(const std::string& bytes, const ReadPlan& plan) : bytes_(bytes), plan_(plan) {}
  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    std::size_t n = std::min(size, bytes_.size() - offset_);
    if (!plan_.pieces.empty()) n = std::min(n, plan_.pieces[reads_++ % plan_.pieces.size()]);
    if (plan_.fail_at && offset_ + n > *plan_.fail_at) return std::nullopt;
    std::copy_n(bytes_.data() + offset_, n, buffer);
    offset_ += n;
    return n;
  }
  std::optional<std::uint64_t> size() override {
    if (!plan_.size_known) return std::nullopt;
    return bytes_.size();
  }

 private:
  const std::string& bytes_;
  const ReadPlan& plan_;
  std::size_t offset_ = 0;
  std::size_t reads_ = 0;
};

// The in-memory platform for everything but the conversions, which are the
// real platform's of one code page, and the file, which is the double.
class CodePagePlatform : public testing::MemoryPlatform {
 public:
  explicit CodePagePlatform(std::unique_ptr<Platform> real) : real_(std::move(real)) {}
  std::string bytes;
  ReadPlan plan;

  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string&) override {
    return std::make_unique<PlannedFile>(bytes, plan);
  }
  std::optional<std::string> to_ansi(std::u16string_view text) override {
    return real_->to_ansi(text);
  }
  std::u16string from_ansi(std::string_view text) override { return real_->from_ansi(text); }
  std::u16string from_utf8(std::string_view text) override { return real_->from_utf8(text); }

 private:
  std::unique_ptr<Platform> real_;
};

struct Reading {
  bool opened = false;
  std::vector<std::u16string> lines;
  bool read_failed = false;
  bool too_large = false;
  friend bool operator==(const Reading& a, const Reading& b) {
    return a.opened == b.opened && a.lines == b.lines && a.read_failed == b.read_failed &&
           a.too_large == b.too_large;
  }
};

std::ostream& operator<<(std::ostream& out, const Reading& reading) {
  out << "opened " << reading.opened << ", failed " << reading.read_failed << ", too large "
      << reading.too_large << ", " << reading.lines.size() << " lines:";
  for (const std::u16string& line : reading.lines) out << " \"" << to_utf8(line) << "\"";
  return out;
}

// The product's reader answers its fault where it stops: at the opening, or
// at the call that brings no line. The reference reader's flags say the
// same of a file that was opened, and say nothing of one that was not.
void note_fault(const ReadingStatus& opened, const NextLine& last, Reading& reading) {
  const ReadingStatus& ended = opened.ok() ? last.ended() : opened;
  if (ended.ok() || (!opened.ok() && ended.failure() == ReadingFault::unreadable)) return;
  reading.read_failed = ended.failure() == ReadingFault::unreadable;
  reading.too_large = ended.failure() == ReadingFault::too_large;
}

Reading read_by_reference(Platform& platform) {
  Reading reading;
  reference::ReferenceLineReader reader(platform);
  reading.opened = reader.open(kPath);
  std::u16string line;
  while (reader.next_line(line)) reading.lines.push_back(line);
  reading.read_failed = reader.read_failed();
  reading.too_large = reader.too_large();
  return reading;
}

// The product's reader, a string a line.
Reading read_into_strings(Platform& platform) {
  Reading reading;
  DownloadLineReader reader(platform);
  const ReadingStatus opened = reader.open(kPath);
  reading.opened = opened.ok();
  std::u16string line;
  NextLine next = reader.next_line(line);
  for (; next; next = reader.next_line(line)) reading.lines.push_back(line);
  note_fault(opened, next, reading);
  return reading;
}

// The product's reader into a list that keeps every second line where it
// stands, as the classifier keeps the parameter lines; the list must hold
// the kept lines unchanged at the end.
Reading read_into_list(Platform& platform) {
  Reading reading;
  DownloadLineReader reader(platform);
  const ReadingStatus opened = reader.open(kPath);
  reading.opened = opened.ok();
  LineList lines;
  std::vector<std::u16string> kept;
  std::u16string_view line;
  NextLine next = reader.next_line(lines, line);
  for (; next; next = reader.next_line(lines, line)) {
    reading.lines.emplace_back(line);
    if (reading.lines.size() % 2 == 1) {
      lines.push_back(line);
      kept.emplace_back(line);
    }
  }
  EXPECT_EQ(lines, LineList(kept)) << "the kept lines changed while the reading went on";
  note_fault(opened, next, reading);
  return reading;
}

// The driver's reading: classifier and record, lines kept in the record.
DownloadRecord classify(Platform& platform, bool by_reference) {
  DownloadRecord record;
  LineClassifier classifier(record, {});
  if (by_reference) {
    reference::ReferenceLineReader reader(platform);
    if (!reader.open(kPath)) return record;
    std::u16string line;
    while (reader.next_line(line) && classifier.feed(line) == ReadVerdict::continue_reading) {
    }
  } else {
    DownloadLineReader reader(platform);
    if (!reader.open(kPath)) return record;
    std::u16string_view line;
    while (reader.next_line(record.parameter_lines, line) &&
           classifier.feed(line) == ReadVerdict::continue_reading) {
    }
  }
  return record;
}

void expect_same_record(const DownloadRecord& a, const DownloadRecord& b) {
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.update_url, b.update_url);
  EXPECT_EQ(a.type_code, b.type_code);
  EXPECT_EQ(a.order_code, b.order_code);
  EXPECT_EQ(a.template_name, b.template_name);
  EXPECT_EQ(a.parameter_lines, b.parameter_lines);
  EXPECT_EQ(a.product_block_seen, b.product_block_seen);
}

// Both readers on the bytes under the plan; answers whether they agreed.
bool same_reading(CodePagePlatform& platform, const std::string& bytes, const ReadPlan& plan) {
  platform.bytes = bytes;
  platform.plan = plan;
  const Reading expected = read_by_reference(platform);
  const Reading strings = read_into_strings(platform);
  const Reading listed = read_into_list(platform);
  EXPECT_EQ(strings, expected);
  EXPECT_EQ(listed, expected);
  expect_same_record(classify(platform, false), classify(platform, true));
  return strings == expected && listed == expected;
}

// Random download files, from pieces a catalogue writes and pieces it
// should not.
class FileMaker {
 public:
  FileMaker(int code_page, std::uint32_t seed) : code_page_(code_page), random_(seed) {}

  std::string make(std::size_t target) {
    std::string bytes;
    if (code_page_ == 65001 && chance(3)) bytes = "\xEF\xBB\xBF";
    while (bytes.size() < target) add_piece(bytes);
    return bytes;
  }

  ReadPlan plan(std::size_t size) {
    ReadPlan plan;
    if (!chance(4)) {
      const std::size_t count = 1 + below(5);
      for (std::size_t i = 0; i < count; ++i) {
        plan.pieces.push_back(chance(3) ? 1 + below(8) : 1 + below(70000));
      }
    }
    if (chance(3)) plan.fail_at = below(size + 1);
    plan.size_known = !chance(5);
    return plan;
  }

 private:
  bool chance(std::size_t one_in) { return below(one_in) == 0; }
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  char byte(unsigned low, unsigned high) {
    return static_cast<char>(std::uniform_int_distribution<unsigned>(low, high)(random_));
  }

  void add_piece(std::string& bytes) {
    static const char* const kWords[] = {
        "Version_Start", "Version_End", "QuorinVozi_Start", "QuorinVozi_End", "2.00.0000",
        "D=6.5",         "L_1=120",     "EJP-D6-L120-N",    "ejector_pin",    "x"};
    switch (below(16)) {
      case 0:
      case 1:
      case 2:
        bytes += kWords[below(std::size(kWords))];
        break;
      case 3:
        bytes += "\r\n";
        break;
      case 4:
      case 5:
        bytes += '\n';
        break;
      case 6:
        bytes += chance(2) ? ' ' : '\t';
        break;
      case 7:
        bytes += '\r';
        break;
      case 8:
        // Rare: a zero byte, 0x1A, the UTF-8 mark where it is no mark.
        if (chance(8)) bytes += chance(2) ? '\0' : '\x1A';
        if (chance(40)) bytes += "\xEF\xBB\xBF";
        break;
      case 9:
        // Now and then a line longer than a read block.
        if (chance(60)) bytes += std::string(60000 + below(80000), 'w');
        break;
      default:
        add_characters(bytes);
        break;
    }
  }

  // Characters of the code page, and bytes that are none.
  void add_characters(std::string& bytes) {
    switch (code_page_) {
      case 932:
        // A lead byte and a trail byte, or a lone one of either.
        bytes += chance(3) ? byte(0x81, 0x9F) : byte(0xE0, 0xFC);
        if (!chance(6)) bytes += chance(2) ? byte(0x40, 0x7E) : byte(0x80, 0xFC);
        if (chance(4)) bytes += byte(0xA1, 0xDF);  // half-width katakana
        break;
      case 936:
        bytes += byte(0x81, 0xFE);
        if (!chance(6)) bytes += chance(3) ? byte(0x40, 0x7E) : byte(0x80, 0xFE);
        break;
      case 65001:
        switch (below(5)) {
          case 0:
            bytes += "Gr\xC3\xBC\xC3\x9F";
            break;
          case 1:
            bytes += "\xE4\xB8\xAD\xE2\x80\xA8\xE3\x80\x80";  // a letter, two spaces
            break;
          case 2:
            bytes += "\xF0\x9F\x98\x80";
            break;
          case 3:
            bytes += "\xC2\xA0";  // no-break space
            break;
          default:
            bytes += byte(0x80, 0xFF);  // a byte that starts nothing, or a cut sequence
            break;
        }
        break;
      default:
        // Single bytes: letters, the no-break space, the undefined ones.
        bytes += chance(4) ? '\xA0' : byte(0x80, 0xFF);
        break;
    }
  }

  int code_page_;
  std::mt19937 random_;
};

// The reader's own cases, as bytes.
const std::string kCases[] = {
    "Version_Start\n2.00.0000\n",
    "Version_Start\r\n2.00.0000\r\n",
    "\r\n\r\nx\r\n",
    "a\rb\nc\r\rd\r\n",
    "a\nb\x1A"
    "c\nd\n",
    "\x1A"
    "a\n",
    "a\r\x1A\n",
    "",
    "\n",
    "a\nb\n",
    "a\nb",
    "a\n\n",
    " \t \n\t\n",
    "  Version_Start\t\n",
    " a \t b \n",
    "\xA0value\xA0\n",
    "Gr\xFC\xDF\n\xC3\xBC\n",
    "\xEF\xBB\xBFVersion_Start\nGr\xC3\xBC\xC3\x9F\n",
    "\xEF\xBB\xBF\xE3\x80\x80x\xE2\x80\xA8\n",
    "\xEF\xBB\xBF",
    "\xEF\xBBx\n",
    "a\n\xEF\xBB\xBFz\n",
    "QuorinVozi_Start\0junk\nnext\n"s,
    "\0abc\r\nx"s,
    " a \0 b\r\n"s,
    "a\nb\0c"s,
    "\xEF\xBB\xBFGr\xC3\xBC\0\xC3\x9F\n"s,
    std::string(300, 'y') + "\nz\n",
    std::string(100000, 'x') + "\r\n",
    std::string(65535, 'x') + "\r\nnext\r\n",
    std::string(65536, 'x') + "\xE4\r\n\xE4",
};

class LineReaderDifferential : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::unique_ptr<Platform> real = make_platform_for_code_page(GetParam());
    if (!real) GTEST_SKIP() << "this system has no code page " << GetParam();
    platform_ = std::make_unique<CodePagePlatform>(std::move(real));
  }
  std::unique_ptr<CodePagePlatform> platform_;
};

TEST_P(LineReaderDifferential, TheReadersOwnCasesInPiecesOfEverySize) {
  for (const std::string& bytes : kCases) {
    for (std::size_t piece :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}}) {
      ReadPlan plan;
      if (piece > 0) plan.pieces = {piece};
      SCOPED_TRACE(::testing::Message()
                   << "case of " << bytes.size() << " bytes, pieces of " << piece);
      if (!same_reading(*platform_, bytes, plan)) return;
      // And failing at every tenth of the way.
      for (std::size_t fail = 0; fail <= bytes.size(); fail += bytes.size() / 10 + 1) {
        plan.fail_at = fail;
        if (!same_reading(*platform_, bytes, plan)) return;
      }
    }
  }
}

TEST_P(LineReaderDifferential, RandomFilesInRandomPiecesWithFailingReads) {
  for (std::uint32_t seed = 1; seed <= 120; ++seed) {
    FileMaker maker(GetParam(), seed);
    const std::string bytes = maker.make(seed % 20 == 0 ? 150000 : 1 + seed * 23 % 3000);
    for (int plan_number = 0; plan_number < 3; ++plan_number) {
      const ReadPlan plan = maker.plan(bytes.size());
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", plan " << plan_number);
      if (!same_reading(*platform_, bytes, plan)) return;
    }
  }
}

// The file's own code pages: Western, Cyrillic, Greek, Japanese, Chinese,
// and UTF-8 as the code page (with and without its mark); a UTF-8 file with
// its mark is read as UTF-8 whatever the code page.
INSTANTIATE_TEST_SUITE_P(CodePages, LineReaderDifferential,
                         ::testing::Values(1252, 1251, 1253, 932, 936, 65001),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "cp" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace morvex
