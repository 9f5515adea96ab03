/*
 * Backs the test helpers with C library calls: a memory stream for output, setenv and unsetenv for
 * variables that are restored on destruction.
 */
#include "platform_test_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace morvex::testing {

std::optional<std::string> ScriptedLines::next_line() {
  if (reads_ != nullptr) ++*reads_;
  if (lines_.empty()) return std::nullopt;
  std::string line = lines_.front();
  lines_.pop_front();
  return line;
}

CapturedOutput::CapturedOutput() : file_(open_memstream(&buffer_, &size_)) {}

CapturedOutput::~CapturedOutput() {
  // The stream closes before the buffer is freed, since closing may still write to it.
  if (file_ != nullptr) std::fclose(file_);
  std::free(buffer_);
}

std::string CapturedOutput::text() {
  // open_memstream brings buffer_ and size_ up to date only on a flush or close.
  std::fflush(file_);
  return std::string(buffer_, size_);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<std::string>& value)
    : name_(name) {
  // Copied at once, because setenv may overwrite what getenv points to.
  if (const char* old = std::getenv(name)) saved_ = old;
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  if (saved_) {
    setenv(name_.c_str(), saved_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace morvex::testing
