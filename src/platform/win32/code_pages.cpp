// Narrow text in the thread's ANSI code page, and UTF-8.
#include <windows.h>

#include <climits>

#include "common/text.h"
#include "platform/win32/win32_platform.h"

namespace morvex {
namespace {

// Converts in two passes: the first call, without a buffer, asks how many UTF-16 units are needed,
// and the second must write exactly that many. Empty input is answered beforehand, because the
// system call reports a length of zero as an error. Lengths are passed as int, hence the INT_MAX
// limit.
std::optional<std::u16string> to_utf16(UINT code_page, std::string_view bytes) {
  if (bytes.empty()) return std::u16string();
  if (bytes.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::u16string text(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(code_page, 0, bytes.data(), length,
                          reinterpret_cast<wchar_t*>(text.data()), units) != units) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

// Sizes and fills in two passes like to_utf16. With no flags and no used-default pointer, a
// character the code page lacks is replaced without notice, so a result does not prove that the
// text survives a round trip.
std::optional<std::string> Win32Platform::to_ansi(std::u16string_view text) {
  if (text.empty()) return std::string();
  if (text.size() > INT_MAX) return std::nullopt;
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_THREAD_ACP, 0, units, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_THREAD_ACP, 0, units, length, bytes.data(), size, nullptr, nullptr) !=
      size) {
    return std::nullopt;
  }
  return bytes;
}

// Callers get empty text where to_utf16 gives nothing, as for input longer than INT_MAX.
std::u16string Win32Platform::from_ansi(std::string_view bytes) {
  // With no flags the conversion takes every byte; nothing is left to fail.
  return to_utf16(CP_THREAD_ACP, bytes).value_or(std::u16string());
}

std::u16string Win32Platform::from_utf8(std::string_view bytes) { return decode_utf8(bytes); }

}  // namespace morvex
