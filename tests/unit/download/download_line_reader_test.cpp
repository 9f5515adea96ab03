#include "download/download_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "memory_platform.h"

namespace morvex {
namespace {

using testing::MemoryPlatform;
using namespace std::string_literals;

const std::u16string kPath = u"C:\\Cat\\item.dat";
constexpr std::size_t kWholeReads = std::numeric_limits<std::size_t>::max();

// Hands out at most `limit` bytes per read, so that every line end, CR LF
// pair and byte-order mark can be made to fall across two reads.
class TrickleFile : public SequentialFile {
 public:
  // Takes ownership of the file, which must not be null, since read and size call it unchecked.
  TrickleFile(std::unique_ptr<SequentialFile> file, std::size_t limit)
      : file_(std::move(file)), limit_(limit) {}
  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    return file_->read(buffer, std::min(size, limit_));
  }
  std::optional<std::uint64_t> size() override { return file_->size(); }

 private:
  std::unique_ptr<SequentialFile> file_;
  std::size_t limit_;
};

// A device without a size that never ends: lines of 1 MiB, without end.
class EndlessFile : public SequentialFile {
 public:
  // Refers to a counter owned by the platform, so a test can read the total after the reader has
  // destroyed this file. The platform must outlive it.
  explicit EndlessFile(std::uint64_t& bytes_read) : bytes_read_(bytes_read) {}
  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    constexpr std::uint64_t kLine = 1u << 20;
    for (std::size_t i = 0; i < size; ++i) {
      // Line ends depend on the position in the whole stream, not in this buffer: byte 1048575 is
      // the first line feed however the reads are cut. So the counter may grow only after the
      // loop.
      buffer[i] = (bytes_read_ + i) % kLine == kLine - 1 ? '\n' : 'x';
    }
    bytes_read_ += size;
    return size;
  }
  std::optional<std::uint64_t> size() override { return std::nullopt; }

 private:
  std::uint64_t& bytes_read_;
};

class ReaderPlatform : public MemoryPlatform {
 public:
  using MemoryPlatform::MemoryPlatform;
  std::size_t read_limit = kWholeReads;
  bool conversion_fails = false;
  bool endless = false;
  std::uint64_t endless_bytes_read = 0;

  std::unique_ptr<SequentialFile> open_for_reading(const std::u16string& path) override {
    if (endless) return std::make_unique<EndlessFile>(endless_bytes_read);
    std::unique_ptr<SequentialFile> file = MemoryPlatform::open_for_reading(path);
    if (!file || read_limit == kWholeReads) return file;
    return std::make_unique<TrickleFile>(std::move(file), read_limit);
  }
  std::optional<std::string> to_ansi(std::u16string_view text) override {
    if (conversion_fails) return std::nullopt;
    return MemoryPlatform::to_ansi(text);
  }
};

struct Reading {
  bool opened = false;
  std::vector<std::u16string> lines;
  // As the opening answered it, or the call that brought no line.
  std::optional<ReadingFault> fault;
};

std::optional<ReadingFault> fault_of(const ReadingStatus& status) {
  if (status.ok()) return std::nullopt;
  return status.failure();
}

Reading read_all(ReaderPlatform& platform) {
  Reading reading;
  DownloadLineReader reader(platform);
  const ReadingStatus opened = reader.open(kPath);
  reading.opened = opened.ok();
  std::u16string line;
  NextLine next = reader.next_line(line);
  for (; next; next = reader.next_line(line)) reading.lines.push_back(line);
  reading.fault = fault_of(opened.ok() ? next.ended() : opened);
  if (opened.ok()) {
    // Once over, the reading stays over, for the same reason.
    const NextLine again = reader.next_line(line);
    EXPECT_FALSE(again);
    EXPECT_EQ(fault_of(again.ended()), reading.fault);
  }
  return reading;
}

Reading read_bytes(const std::string& bytes, std::size_t read_limit = kWholeReads) {
  ReaderPlatform platform;
  platform.read_limit = read_limit;
  platform.add_file(kPath, bytes);
  return read_all(platform);
}

using Lines = std::vector<std::u16string>;

TEST(DownloadLineReader, DeliversTextModeLinesConvertedAndTrimmed) {
  const std::string long_line(100000, 'x');
  const struct {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"LF ends", "Version_Start\n2.00.0000\n", {u"Version_Start", u"2.00.0000"}},
      {"CR LF ends", "Version_Start\r\n2.00.0000\r\n", {u"Version_Start", u"2.00.0000"}},
      {"empty CR LF lines", "\r\n\r\nx\r\n", {u"", u"", u"x"}},
      {"lone CR stays", "a\rb\nc\r\rd\r\n", {u"a\rb", u"c\r\rd"}},
      {"0x1A ends the file",
       "a\nb\x1A"
       "c\nd\n",
       {u"a", u"b"}},
      {"0x1A first",
       "\x1A"
       "a\n",
       {}},
      {"lone CR before 0x1A", "a\r\x1A\n", {u"a"}},
      {"empty file", "", {}},
      {"only a line feed", "\n", {u""}},
      {"final line feed adds nothing", "a\nb\n", {u"a", u"b"}},
      {"last line without line feed", "a\nb", {u"a", u"b"}},
      {"empty last line kept", "a\n\n", {u"a", u""}},
      {"blank lines", " \t \n\t\n", {u"", u""}},
      {"outer white space", "  Version_Start\t\n", {u"Version_Start"}},
      {"inner white space kept", " a \t b \n", {u"a \t b"}},
      {"no-break space", "\xA0value\xA0\n", {u"value"}},
      {"code page without mark", "Gr\xFC\xDF\n\xC3\xBC\n", {u"Gr\u00FC\u00DF", u"\u00C3\u00BC"}},
      {"UTF-8 mark",
       "\xEF\xBB\xBFVersion_Start\nGr\xC3\xBC\xC3\x9F\n",
       {u"Version_Start", u"Gr\u00FC\u00DF"}},
      {"UTF-8 spaces trimmed", "\xEF\xBB\xBF\xE3\x80\x80x\xE2\x80\xA8\n", {u"x"}},
      {"mark alone", "\xEF\xBB\xBF", {}},
      {"mark cut short", "\xEF\xBBx\n", {u"\u00EF\u00BBx"}},
      {"mark later in the file", "a\n\xEF\xBB\xBFz\n", {u"a", u"\u00EF\u00BB\u00BFz"}},
      {"a zero byte ends the line",
       "QuorinVozi_Start\0junk\nnext\n"s,
       {u"QuorinVozi_Start", u"next"}},
      {"a zero byte first", "\0abc\r\nx"s, {u"", u"x"}},
      {"white space before a zero byte", " a \0 b\r\n"s, {u"a"}},
      {"a zero byte in a line without line feed", "a\nb\0c"s, {u"a", u"b"}},
      {"a zero byte in a UTF-8 file", "\xEF\xBB\xBFGr\xC3\xBC\0\xC3\x9F\n"s, {u"Gr\u00FC"}},
      {"300-byte line", std::string(300, 'y') + "\nz\n", {std::u16string(300, u'y'), u"z"}},
      {"100 000-byte line", long_line + "\r\n", {std::u16string(100000, u'x')}},
  };
  // Whole reads, and reads so short that every CR LF, line and mark is split.
  for (std::size_t read_limit : {kWholeReads, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", read limit " + std::to_string(read_limit));
      const Reading reading = read_bytes(c.bytes, read_limit);
      EXPECT_TRUE(reading.opened);
      EXPECT_EQ(reading.lines, c.lines);
      EXPECT_EQ(reading.fault, std::nullopt);
    }
  }
}

// Readers that share what they learnt of the code page: the second learns
// nothing more, and both read as a reader of its own does, in a code page
// of single bytes and in one of two-byte characters.
TEST(DownloadLineReader, ReadersSharingALearntCodePageLearnItOnce) {
  class CountingPlatform : public ReaderPlatform {
   public:
    using ReaderPlatform::ReaderPlatform;
    std::size_t conversions = 0;
    std::u16string from_ansi(std::string_view bytes) override {
      ++conversions;
      return ReaderPlatform::from_ansi(bytes);
    }
  };
  const std::string bytes = "Gr\xFC\xDF\n\x81\x41\xC4\xE3\n";
  for (const int code_page : {1252, 936}) {
    SCOPED_TRACE(code_page);
    CountingPlatform platform(code_page);
    platform.add_file(kPath, bytes);
    const Lines alone = read_all(platform).lines;
    const auto read_sharing = [&platform](LearntCodePage& learnt) {
      DownloadLineReader reader(platform, &learnt);
      EXPECT_TRUE(reader.open(kPath));
      Lines lines;
      std::u16string line;
      while (reader.next_line(line)) lines.push_back(line);
      return lines;
    };
    LearntCodePage learnt;
    platform.conversions = 0;
    EXPECT_EQ(read_sharing(learnt), alone);
    const std::size_t first = platform.conversions;
    platform.conversions = 0;
    EXPECT_EQ(read_sharing(learnt), alone);
    EXPECT_LT(platform.conversions, first);
  }
}

TEST(DownloadLineReader, JoinsCarriageReturnAndLineFeedAcrossBlocks) {
  // Whatever the block size, one of these puts the CR at the end of a block
  // and its LF at the start of the next.
  for (std::size_t length = 1023; length < 300000; length = length * 2 + 1) {
    // The lengths run 1023, 2047 and so on to 262143, each one less than a power of two. For a
    // block of 65536 bytes, length 65535 puts the CR at index 65535, the last of the block, and
    // the LF at index 65536.
    SCOPED_TRACE(length);
    const Reading reading = read_bytes(std::string(length, 'x') + "\r\nnext\r\n");
    ASSERT_EQ(reading.lines.size(), 2u);
    // A CR left over from a split pair would make the line one character longer.
    EXPECT_EQ(reading.lines[0].size(), length);
    EXPECT_EQ(reading.lines[0].back(), u'x');
    EXPECT_EQ(reading.lines[1], u"next");
  }
}

TEST(DownloadLineReader, AReadErrorEndsTheReading) {
  // The error strikes inside a line that runs over the first block.
  const std::string bytes = "first\n" + std::string(200000, 'x') + "\nlast\n";
  for (std::size_t read_limit : {kWholeReads, std::size_t{4096}}) {
    ReaderPlatform platform;
    platform.read_limit = read_limit;
    platform.add_file(kPath, bytes);
    platform.failing_reads[kPath] = 150000;
    const Reading reading = read_all(platform);
    EXPECT_TRUE(reading.opened);
    EXPECT_EQ(reading.lines, Lines{u"first"});
    EXPECT_EQ(reading.fault, ReadingFault::unreadable);
    EXPECT_EQ(platform.open_files, 0);
  }
}

TEST(DownloadLineReader, AFileThatCannotBeOpenedDeliversNothing) {
  const struct {
    const char* name;
    std::u16string existing;
    bool conversion_fails;
  } cases[] = {
      {"missing", u"C:\\Cat\\other.dat", false},
      {"conversion failed", kPath, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderPlatform platform;
    platform.add_file(c.existing, "Version_Start\n");
    platform.conversion_fails = c.conversion_fails;
    const Reading reading = read_all(platform);
    EXPECT_FALSE(reading.opened);
    EXPECT_TRUE(reading.lines.empty());
    EXPECT_EQ(reading.fault, ReadingFault::unreadable);
  }
}

// The narrow path names another file that stands there: the reader must
// not read it. Each row checks that its path does so in its code page.
TEST(DownloadLineReader, APathThatWouldNameAnotherFileIsNotOpened) {
  // The reader is given chosen, while other is the file that exists. The embedded-zero row states
  // its length of 17, which is 12 characters up to .dat, the zero and .txt, because a plain
  // literal would stop at the zero.
  const struct {
    const char* name;
    int code_page;
    std::u16string chosen;
    std::u16string other;
  } cases[] = {
      // A character the code page lacks becomes "?".
      {"not in the code page", 1252, u"C:\\Cat\\\u4E2D.dat", u"C:\\Cat\\?.dat"},
      // Or, where Windows has one, its best-fit look-alike.
      {"best fit: a with macron", 1252, u"C:\\Cat\\\u0101.dat", u"C:\\Cat\\a.dat"},
      {"best fit: feminine ordinal", 936, u"C:\\Cat\\\u00AA.dat", u"C:\\Cat\\a.dat"},
      // A look-alike of the separator puts the name into another folder.
      {"best fit: set minus", 1252, u"C:\\Cat\u2216item.dat", u"C:\\Cat\\item.dat"},
      // The narrow path would end at the zero.
      {"embedded zero", 1252, std::u16string(u"C:\\Cat\\a.dat\0.txt", 17), u"C:\\Cat\\a.dat"},
  };
  int rows_that_name_another_file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderPlatform platform(c.code_page);
    const std::optional<std::string> chosen = platform.to_ansi(c.chosen);
    // The conversion has to succeed, so that the refusal below cannot be put down to a failed one.
    ASSERT_TRUE(chosen.has_value());
    // A best fit this system's conversion lacks (Wine has fewer than
    // Windows) names no other file here: nothing to show with that row.
    if (chosen->substr(0, chosen->find('\0')) != platform.to_ansi(c.other)) continue;
    ++rows_that_name_another_file;
    // Only the other file exists, so a reader that went by the narrow path alone would open it.
    platform.add_file(c.other, "QuorinVozi_Start\n");
    DownloadLineReader reader(platform);
    EXPECT_FALSE(reader.open(c.chosen));
    EXPECT_EQ(platform.open_files, 0);
  }
  // Rows can be skipped without failing, so this keeps the test from passing with hardly a row
  // tried.
  EXPECT_GE(rows_that_name_another_file, 3);
}

TEST(DownloadLineReader, AFileLargerThanTheLimitIsNotRead) {
  const struct {
    const char* name;
    std::optional<std::uint64_t> size;
    bool read;
  } cases[] = {
      {"one byte over", kLargestDownloadFile + 1, false},
      {"far over", std::uint64_t{1} << 40, false},
      {"exactly the limit", kLargestDownloadFile, true},
      {"no size known", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderPlatform platform;
    platform.add_file(kPath, "Version_Start\n");
    platform.reported_sizes[kPath] = c.size;
    const Reading reading = read_all(platform);
    EXPECT_EQ(reading.opened, c.read);
    EXPECT_EQ(reading.fault, c.read ? std::nullopt : std::optional{ReadingFault::too_large});
    EXPECT_EQ(reading.lines, c.read ? Lines{u"Version_Start"} : Lines{});
    EXPECT_EQ(platform.open_files, 0);
  }
}

// A file that grew after its size was taken (or reports too little) is read
// to its end, in more blocks than its size asked for, with lines across them.
TEST(DownloadLineReader, AFileLongerThanItsSizeIsReadWhole) {
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 400; ++i) {
    const std::string line = "line " + std::to_string(i) + " \xE9" + std::string(i % 97, 'x');
    bytes += line + "\r\n";
    expected.push_back(u"line " + from_ascii(std::to_string(i)) + u" \u00E9" +
                       std::u16string(i % 97, u'x'));
  }
  for (const std::optional<std::uint64_t> size :
       {std::optional<std::uint64_t>{10}, std::optional<std::uint64_t>{5000}}) {
    SCOPED_TRACE(*size);
    ReaderPlatform platform;
    platform.add_file(kPath, bytes);
    platform.reported_sizes[kPath] = size;
    const Reading reading = read_all(platform);
    EXPECT_TRUE(reading.opened);
    EXPECT_EQ(reading.fault, std::nullopt);
    EXPECT_EQ(reading.lines, expected);
  }
}

TEST(DownloadLineReader, AFileWithoutASizeIsReadNoFurtherThanTheLimit) {
  ReaderPlatform platform;
  platform.endless = true;
  const Reading reading = read_all(platform);
  EXPECT_TRUE(reading.opened);
  EXPECT_EQ(reading.fault, ReadingFault::too_large);
  EXPECT_LE(reading.lines.size(), kLargestDownloadFile >> 20);
  EXPECT_LT(platform.endless_bytes_read, kLargestDownloadFile + (1u << 20));
}

TEST(DownloadLineReader, CloseIsIdempotentAndTheDestructorCloses) {
  ReaderPlatform platform;
  platform.add_file(kPath, "a\nb\n");
  {
    DownloadLineReader reader(platform);
    ASSERT_TRUE(reader.open(kPath));
    EXPECT_EQ(platform.open_files, 1);
    std::u16string line;
    ASSERT_TRUE(reader.next_line(line));
    reader.close();
    reader.close();
    EXPECT_EQ(platform.open_files, 0);
    // Line b is still unread, yet a closed reader delivers nothing.
    EXPECT_FALSE(reader.next_line(line));
    // The same reader can be opened again. It stays open here, so that the end of the scope has to
    // close it.
    ASSERT_TRUE(reader.open(kPath));
  }
  EXPECT_EQ(platform.open_files, 0);
}

}  // namespace
}  // namespace morvex
