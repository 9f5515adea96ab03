#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/nx_open_host.h"
#include "memory_platform.h"

namespace morvex {
namespace {

// What the host's message call was handed, a null pointer as nothing.
std::vector<std::optional<std::string>> shown;

int record_message(const char* message, int) {
  shown.push_back(message != nullptr ? std::optional<std::string>(message) : std::nullopt);
  return 0;
}

class CodePageWithoutConversion : public testing::MemoryPlatform {
 public:
  std::optional<std::string> to_ansi(std::u16string_view) override { return std::nullopt; }
};

TEST(NxOpenHostMessage, ATextTheCodePageCannotConvertStillReachesTheDesigner) {
  NxOpenCalls calls;
  calls.uc1601 = &record_message;
  testing::MemoryPlatform converting;
  CodePageWithoutConversion failing;
  shown.clear();
  make_nx_open_host(calls, converting)->message(u"Cannot read: C:\\\u00C9t\u00E9\\\u4E2D.dat");
  make_nx_open_host(calls, failing)->message(u"Cannot read: C:\\\u00C9t\u00E9\\\u4E2D.dat");
  ASSERT_EQ(shown.size(), 2u);
  // As the code page converts it, and where it cannot: ASCII, "?" for the rest.
  EXPECT_EQ(shown[0], "Cannot read: C:\\\xC9t\xE9\\?.dat");
  EXPECT_EQ(shown[1], "Cannot read: C:\\?t?\\?.dat");
}

}  // namespace
}  // namespace morvex
