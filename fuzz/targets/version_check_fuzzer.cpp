// The version check with a scripted answer at the prompt. Input: the answer
// ("update", "later", "fail" or anything else), the version line and the
// update address, one per line, in UTF-8. Checks when the prompt shows and
// that only an http:// or https:// address ever reaches the shell, in
// ASCII: as written when it was ASCII.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/case_rule.h"
#include "download/version_check.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "memory_platform.h"
#include "recording_host.h"
#include "reference_text.h"

namespace morvex::fuzz {
namespace {

int prompt_answer_of(std::string_view answer) {
  if (answer == "update") return kIdOk;
  if (answer == "later") return kIdCancel;
  if (answer == "fail") return 0;
  return static_cast<int>(digest(answer) % 4);  // 0, IDOK, IDCANCEL or another value
}

bool is_ascii(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

bool has_web_scheme(const std::u16string& address) {
  return starts_with_ignoring_case(address, u"http://") ||
         starts_with_ignoring_case(address, u"https://");
}

}  // namespace
}  // namespace morvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvex;
  using namespace morvex::fuzz;
  const std::vector<std::string_view> fields = split_fields(as_text(data, size), 3);
  const std::string_view answer = fields.size() > 0 ? fields[0] : std::string_view();
  const std::u16string version = fields.size() > 1 ? utf8(fields[1]) : u"";
  const std::u16string update_url = fields.size() > 2 ? utf8(fields[2]) : u"";

  testing::MemoryPlatform platform(1252);
  const int prompt_answer = prompt_answer_of(answer);
  platform.prompt_answers.push_back(prompt_answer);
  RecordingHost host;
  const ReadVerdict verdict = check_version(platform, host, version, update_url);

  const bool differs = version != kProgramVersion;
  FUZZ_CHECK(platform.prompts.size() == (differs ? 1u : 0u));
  const bool update_chosen = differs && prompt_answer == kIdOk;
  FUZZ_CHECK(verdict == (update_chosen ? ReadVerdict::end_import : ReadVerdict::continue_reading));
  FUZZ_CHECK(platform.opened_addresses.size() <= 1);
  if (!platform.opened_addresses.empty()) {
    FUZZ_CHECK(update_chosen);
    const std::u16string& opened = platform.opened_addresses.front();
    FUZZ_CHECK(web_address_for_shell(update_url) == opened);
    FUZZ_CHECK(is_ascii(opened));
    FUZZ_CHECK(!is_ascii(update_url) || opened == update_url);
    // What the shell was handed is a web address handed on as it is.
    FUZZ_CHECK(web_address_for_shell(opened) == opened);
    FUZZ_CHECK(has_web_scheme(update_url));
    FUZZ_CHECK(is_web_address(update_url));
    FUZZ_CHECK(host.messages.empty());
  } else if (update_chosen) {
    // Not opened: the user is told, and it was not a web address.
    FUZZ_CHECK(host.messages.size() == 1);
    FUZZ_CHECK(!is_web_address(update_url));
  } else {
    FUZZ_CHECK(host.messages.empty());
  }
  FUZZ_CHECK(is_web_address(update_url) <= has_web_scheme(update_url));
  return 0;
}
