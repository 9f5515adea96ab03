/*
 * Loads the plug-in through the wide-character Windows calls, converting from and to the UTF-8
 * used elsewhere, so that a path does not depend on the ANSI code page. The library object frees
 * the module when it is destroyed, which ends the use of addresses got from symbol.
 */
#include <windows.h>

#include <string>

#include "common/text.h"
#include "plugin_loader.h"

namespace morvex::standin {
namespace {

// Windows' wide characters are UTF-16 units.
std::wstring wide_of(const std::string& utf8) {
  const std::u16string text = decode_utf8(utf8);
  return std::wstring(text.begin(), text.end());
}

std::string utf8_of(const std::wstring& wide) {
  return to_utf8(std::u16string(wide.begin(), wide.end()));
}

class Win32Library : public PluginLibrary {
 public:
  explicit Win32Library(HMODULE module) : module_(module) {}
  ~Win32Library() override { FreeLibrary(module_); }
  void* symbol(const char* name) override {
    // GetProcAddress returns a function pointer, which does not convert to void* without the cast.
    return reinterpret_cast<void*>(GetProcAddress(module_, name));
  }

 private:
  HMODULE module_;
};

}  // namespace

std::unique_ptr<PluginLibrary> load_plugin(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryW(wide_of(path).c_str());
  if (module == nullptr) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  return std::make_unique<Win32Library>(module);
}

std::string default_plugin_path() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, length);
  const std::size_t slash = path.find_last_of(L"\\/");
  // The separator is cut off here and added again below: C:\nx\morvex-host.exe gives C:\nx and
  // then C:\nx\morvex.dll.
  const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
  return utf8_of(folder) + "\\morvex.dll";
}

}  // namespace morvex::standin
