#include <cstdlib>
#include <string>

#include "thread_code_page.h"

namespace morvex::testing {
namespace {

constexpr const char* kSetting = "MORVEX_CODEPAGE";

}  // namespace

// The Linux flavour reads its code page from the environment.
ThreadCodePage::ThreadCodePage(unsigned code_page) {
  if (const char* value = std::getenv(kSetting)) saved_setting_ = value;
  setenv(kSetting, std::to_string(code_page).c_str(), 1);
}

ThreadCodePage::~ThreadCodePage() {
  if (saved_setting_) {
    setenv(kSetting, saved_setting_->c_str(), 1);
  } else {
    unsetenv(kSetting);
  }
}

std::optional<std::u16string> system_from_code_page(unsigned, std::string_view) {
  return std::nullopt;
}

std::optional<std::string> system_to_code_page(unsigned, std::u16string_view) {
  return std::nullopt;
}

}  // namespace morvex::testing
