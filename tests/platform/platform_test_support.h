// Helpers for the tests of the Linux platform: a temporary folder, answers
// fed line by line, captured console output and environment settings that
// are put back afterwards.
#ifndef MORVEX_TESTS_PLATFORM_PLATFORM_TEST_SUPPORT_H
#define MORVEX_TESTS_PLATFORM_PLATFORM_TEST_SUPPORT_H

#include <cstdio>
#include <deque>
#include <optional>
#include <string>

#include "native/line_source.h"
#include "scratch_folder.h"

namespace morvex::testing {

// The shared scratch folder, its paths as native text.
class TempFolder : public ScratchFolder {
 public:
  TempFolder() : ScratchFolder("morvex-platform"), path_(root().string()) {}

  const std::string& path() const { return path_; }
  // The native path of a name inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void write_file(const std::string& name, const std::string& bytes) const { write(name, bytes); }

 private:
  std::string path_;
};

// Answers given in advance; the end of input comes after the last one.
class ScriptedLines final : public LineSource {
 public:
  explicit ScriptedLines(std::deque<std::string> lines, int* reads = nullptr)
      : lines_(std::move(lines)), reads_(reads) {}
  std::optional<std::string> next_line() override;
  bool is_terminal() const override { return false; }

 private:
  std::deque<std::string> lines_;
  int* reads_;
};

// A console that writes into memory.
class CapturedOutput {
 public:
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  std::FILE* file() { return file_; }
  std::string text();

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_ = nullptr;
};

// Sets (or, given nothing, removes) an environment variable for the life
// of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace morvex::testing

#endif
