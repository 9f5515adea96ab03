/*
 * Decodes bytes as code page 936 text, with the Windows API on Windows and CodePage elsewhere;
 * bytes that do not convert give nothing, not partial text.
 */
#include "other_code_page.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "native/code_page.h"
#endif

namespace morvex::checker {

std::optional<std::u16string> read_in_other_code_page(std::string_view bytes) {
  if (bytes.empty()) return std::u16string();
#ifdef _WIN32
  const int size = static_cast<int>(bytes.size());
  // Without a buffer the call only measures: it returns the length in UTF-16 units, or 0 for an
  // invalid byte, which the flag turns into a failure.
  const int length =
      MultiByteToWideChar(kOtherCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kOtherCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(),
                      length);
  return std::u16string(text.begin(), text.end());
#else
  CodePage code_page(kOtherCodePage);
  if (!code_page.is_available()) return std::nullopt;
  std::u16string text = code_page.from_ansi(bytes);
  // A byte that is no character comes back as "?".
  if (text.find(u'?') != std::u16string::npos && bytes.find('?') == std::string_view::npos) {
    return std::nullopt;
  }
  return text;
#endif
}

}  // namespace morvex::checker
