#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "native/line_source.h"
#include "platform_test_support.h"

namespace morvex {
namespace {

// Standard input read from a file for the length of a test.
class StdinFromFile {
 public:
  explicit StdinFromFile(const std::string& path) : saved_(dup(STDIN_FILENO)) {
    const int file = open(path.c_str(), O_RDONLY);
    dup2(file, STDIN_FILENO);
    close(file);
    clearerr(stdin);
  }
  ~StdinFromFile() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    clearerr(stdin);
  }
  StdinFromFile(const StdinFromFile&) = delete;
  StdinFromFile& operator=(const StdinFromFile&) = delete;

 private:
  int saved_;
};

TEST(StdinLineSource, SharesStandardInputLineByLineWithTheHost) {
  testing::TempFolder folder;
  folder.write_file("answers.txt", "first\r\nfor the host\n\nlast without line feed");
  StdinFromFile redirect(folder / "answers.txt");
  std::unique_ptr<LineSource> answers = make_stdin_line_source();
  EXPECT_FALSE(answers->is_terminal());
  EXPECT_EQ(answers->next_line(), "first");
  // The host reads the next line itself with C stdio: nothing was read ahead
  // out of its reach.
  char host_line[64] = {};
  ASSERT_NE(std::fgets(host_line, sizeof host_line, stdin), nullptr);
  EXPECT_STREQ(host_line, "for the host\n");
  EXPECT_EQ(answers->next_line(), "");
  EXPECT_EQ(answers->next_line(), "last without line feed");
  EXPECT_EQ(answers->next_line(), std::nullopt);
  EXPECT_EQ(answers->next_line(), std::nullopt);
}

}  // namespace
}  // namespace morvex
