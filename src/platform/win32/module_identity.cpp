#include "platform/win32/module_identity.h"

#include <vector>

namespace morvex::win32 {

HMODULE this_module() {
  HMODULE module = nullptr;
  // Any function of ours names the module; this one is as good as any.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&this_module), &module)) {
    return nullptr;
  }
  return module;
}

std::u16string this_module_title() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameW(this_module(), buffer.data(), size);
    if (length == 0) return u"";
    if (length < size) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);  // the name was cut: try a larger buffer
  }
  std::u16string path(reinterpret_cast<const char16_t*>(buffer.data()), buffer.size());
  const std::size_t folder_end = path.find_last_of(u"\\/");
  std::u16string name = folder_end == std::u16string::npos ? path : path.substr(folder_end + 1);
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace morvex::win32
