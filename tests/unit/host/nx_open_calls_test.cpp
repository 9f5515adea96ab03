#include "host/nx_open_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace morvex {
namespace {

// The finder is a plain function: what it lacks and what it was asked for
// live here.
std::set<std::string> absent;
std::vector<std::string> asked;

void stand_in_function() {}

std::vector<std::string> listed_calls() {
#define MORVEX_TEST_CALL_NAME(name) #name,
  return {MORVEX_NX_OPEN_CALLS(MORVEX_TEST_CALL_NAME)};
#undef MORVEX_TEST_CALL_NAME
}

HostFunction find_in_test_host(const char* name) {
  asked.emplace_back(name);
  return absent.count(name) != 0 ? nullptr : &stand_in_function;
}

TEST(NxOpenCalls, AnswersTheFirstMissingCallInTheHeadersOrderAndLooksEveryOneUp) {
  struct Case {
    std::set<std::string> absent;
    const char* first_missing;  // null: all found
  };
  const Case cases[] = {
      {{}, nullptr},
      {{"UF_MODL_update"}, "UF_MODL_update"},
      {{"UF_UI_point_construct", "UF_initialize"}, "UF_initialize"},
      {{"UF_ASSEM_add_part_to_assembly", "UF_PART_open"}, "UF_ASSEM_add_part_to_assembly"},
  };
  for (const Case& c : cases) {
    absent = c.absent;
    asked.clear();
    NxOpenCalls calls;
    const char* missing = bind_nx_open_calls(calls, find_in_test_host);
    if (c.first_missing == nullptr) {
      EXPECT_EQ(missing, nullptr);
    } else {
      EXPECT_STREQ(missing, c.first_missing);
    }
    // Every call of the list, each once and in its order, whatever is
    // missing.
    EXPECT_EQ(asked, listed_calls());
    EXPECT_EQ(calls.UF_MODL_update == nullptr, c.absent.count("UF_MODL_update") != 0);
    EXPECT_EQ(reinterpret_cast<HostFunction>(calls.UF_PART_save), &stand_in_function);
  }
}

TEST(NxOpenCalls, TheMessageNamesTheMissingCall) {
  EXPECT_EQ(missing_host_call_message("UF_MODL_update"),
            u"Morvex cannot run in this NX: the call UF_MODL_update was not found.");
}

}  // namespace
}  // namespace morvex
