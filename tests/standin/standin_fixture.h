// A fresh stand-in session in a scratch folder for each test.
#ifndef MORVEX_TESTS_STANDIN_STANDIN_FIXTURE_H
#define MORVEX_TESTS_STANDIN_STANDIN_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/nx_open.h"
#include "scratch_folder.h"
#include "standin_control.h"

namespace morvex::standin::testing {

namespace fs = std::filesystem;

// Releases a load-status record's arrays as the plug-in does.
inline void release(UF_PART_load_status_t& status) {
  // The count has to be read before the struct is cleared, so the reset comes last. After it no
  // pointer to freed memory is left in the caller's record.
  UF_free_string_array(status.n_parts, status.file_names);
  UF_free(status.statuses);
  status = UF_PART_load_status_t{};
}

inline void release(UF_CLONE_naming_failures_t& failures) {
  // Both name arrays run to the same n_failures, so the count must stay untouched until the second
  // one is freed.
  UF_free_string_array(failures.n_failures, failures.input_names);
  UF_free_string_array(failures.n_failures, failures.output_names);
  UF_free(failures.statuses);
  failures = UF_CLONE_naming_failures_t{};
}

class StandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    scratch_.emplace("morvex-standin");
    root = scratch_->root();
    // A failed assertion here skips the test body, but gtest still runs TearDown.
    ASSERT_EQ(UF_initialize(), 0);
  }
  void TearDown() override {
    UF_terminate();
    // Counted after UF_terminate and before reset(), so that it sees what the test itself left.
    // EXPECT rather than ASSERT lets the clean-up below go on.
    EXPECT_EQ(allocation_counts().unfreed, 0) << "a test leaves host memory behind";
    reset();
    scratch_.reset();
  }

  fs::path write(const std::string& relative, const std::string& text) const {
    return scratch_->write(relative, text);
  }
  std::string text_of(const std::string& relative) const { return scratch_->read(relative); }
  nlohmann::json json_of(const std::string& relative) const {
    // A file that cannot be read gives an empty text, which parse() rejects by throwing.
    return nlohmann::json::parse(text_of(relative));
  }
  // The Windows form in which the plug-in names a file here.
  std::string windows(const std::string& relative) const {
#ifdef _WIN32
    return (root / relative).make_preferred().string();
#else
    // For example, /tmp/x/a.prt becomes Z:\tmp\x\a.prt.
    std::string out = "Z:";
    for (char c : (root / relative).string()) out.push_back(c == '/' ? '\\' : c);
    return out;
#endif
  }
  // Opens a part as the plug-in does; 0 when it failed.
  tag_t open(const std::string& relative) {
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status{};
    UF_PART_open(windows(relative).c_str(), &part, &status);
    // The status arrays are released whether or not the part opened; otherwise TearDown would
    // count them as unfreed.
    release(status);
    return part;
  }

  // The console's answers to the dialogs, one a line, then end of input.
  void answer(std::deque<std::optional<std::string>> lines) {
    answers = std::move(lines);
    set_line_source([this]() -> std::optional<std::string> {
      if (answers.empty()) return std::nullopt;
      std::optional<std::string> line = answers.front();
      answers.pop_front();
      return line;
    });
  }

  fs::path root;
  std::deque<std::optional<std::string>> answers;

 private:
  std::optional<::morvex::testing::ScratchFolder> scratch_;
};

// Part file texts.
inline std::string part_with_expressions(const std::string& expressions) {
  // The argument goes unescaped between the brackets, so it must be JSON list items separated by
  // commas; an empty string makes an empty list.
  return R"({"expressions": [)" + expressions + R"(], "attributes": [], "components": []})";
}

}  // namespace morvex::standin::testing

#endif
