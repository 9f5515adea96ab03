// Sets the thread's ANSI code page for the tables, the way each flavour
// takes it, and asks the system itself where it can be asked.
#ifndef MORVEX_TESTS_CROSSPLATFORM_THREAD_CODE_PAGE_H
#define MORVEX_TESTS_CROSSPLATFORM_THREAD_CODE_PAGE_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex::testing {

// While it lives, platforms made by make_platform() convert with this code
// page (1252 or 936). Windows: the thread's locale; Linux: MORVEX_CODEPAGE.
class ThreadCodePage {
 public:
  explicit ThreadCodePage(unsigned code_page);
  ~ThreadCodePage();
  ThreadCodePage(const ThreadCodePage&) = delete;
  ThreadCodePage& operator=(const ThreadCodePage&) = delete;

 private:
  unsigned long saved_ = 0;
  std::optional<std::string> saved_setting_;
};

// The system's own conversions of the code page, with no flags, where the
// system has them (Windows); nothing elsewhere.
std::optional<std::u16string> system_from_code_page(unsigned code_page, std::string_view bytes);
std::optional<std::string> system_to_code_page(unsigned code_page, std::u16string_view text);

}  // namespace morvex::testing

#endif
