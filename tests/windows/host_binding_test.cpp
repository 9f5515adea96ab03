// morvex.dll from the add-on's archive finding NX's calls, run in this
// process: the stand-in's libraries under NX's names lie beside this
// program, as NX's own lie in its program folder. What the process has not
// loaded the binding loads by its bare name, and releases after the
// invocation; a library already loaded keeps its reference count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window_probe.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

const wchar_t* const kNxLibraries[] = {L"libufun.dll", L"libugopenint.dll"};

fs::path plugin_path() {
  return (fs::u8path(MORVEX_UNPACKED_ARCHIVE) / "morvex" / "application" / "morvex.dll")
      .make_preferred();
}

bool is_loaded(const wchar_t* library) { return GetModuleHandleW(library) != nullptr; }

// Runs one invocation of the plug-in. Answers whether it went without the
// message box that names a call it could not find (the box is closed).
bool run_invocation(HMODULE plugin) {
  using UserFunction = void (*)(char*, int*, int);
  const auto ufusr =
      reinterpret_cast<UserFunction>(reinterpret_cast<void*>(GetProcAddress(plugin, "ufusr")));
  if (!ufusr) return false;
  std::atomic<bool> returned{false};
  std::atomic<bool> missing_call{false};
  testing::DialogHelper helper([&](DWORD main_thread) {
    return testing::wait_until([&] {
      if (returned) return true;
      const HWND box = testing::wait_for_window(main_thread, u"morvex", 0);
      if (box) {
        missing_call = true;
        testing::press(GetDlgItem(box, IDOK));
      }
      return box != nullptr;
    });
  });
  char param[] = "";
  int code = 0;
  ufusr(param, &code, 0);
  returned = true;
  helper.join();
  return !missing_call;
}

TEST(HostBinding, LoadsWhatTheProcessLacksAndReleasesItAfterTheInvocation) {
  // What the host has loaded before the plug-in runs.
  const std::vector<std::vector<const wchar_t*>> cases = {
      {}, {L"libufun.dll"}, {L"libufun.dll", L"libugopenint.dll"}};
  for (const std::vector<const wchar_t*>& preloaded : cases) {
    SCOPED_TRACE(std::to_string(preloaded.size()) + " of NX's libraries loaded by the host");
    for (const wchar_t* library : kNxLibraries) ASSERT_FALSE(is_loaded(library));
    std::vector<HMODULE> host_modules;
    for (const wchar_t* library : preloaded) host_modules.push_back(LoadLibraryW(library));
    ASSERT_THAT(host_modules, ::testing::Each(::testing::NotNull()));

    const HMODULE plugin = LoadLibraryW(plugin_path().wstring().c_str());
    ASSERT_TRUE(plugin);
    EXPECT_TRUE(run_invocation(plugin)) << "a call was not found";
    FreeLibrary(plugin);
    for (const wchar_t* library : kNxLibraries) {
      const bool host_has_it =
          std::find(preloaded.begin(), preloaded.end(), library) != preloaded.end();
      EXPECT_EQ(is_loaded(library), host_has_it) << "after the invocation";
    }
    // One release each undoes the host's own load: the plug-in's were
    // released.
    for (HMODULE module : host_modules) FreeLibrary(module);
    for (const wchar_t* library : kNxLibraries) EXPECT_FALSE(is_loaded(library));
  }
}

std::string lower_case(std::string bytes) {
  std::transform(bytes.begin(), bytes.end(), bytes.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return bytes;
}

// A name as the library holds it in UTF-16.
std::string wide_bytes(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

// The stand-in's library is found only under NX's names: the shipped library
// does not name it.
TEST(HostBinding, TheShippedLibraryNamesNoLibraryOfTheStandIn) {
  std::ifstream file(plugin_path(), std::ios::binary);
  const std::string image = lower_case(
      std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  ASSERT_NE(image.find(wide_bytes("libugopenint.dll")), std::string::npos) << "NX's names";
  EXPECT_EQ(image.find("nxstandin"), std::string::npos);
  EXPECT_EQ(image.find(wide_bytes("nxstandin")), std::string::npos);
}

}  // namespace
}  // namespace morvex
