// morvex.dll as built, read back: its exports, its manifest and its version
// resource, and a load that runs its attach notification.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"

namespace morvex {
namespace {

// morvex.dll lies beside the test programs (bin/).
std::wstring plugin_path() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"morvex.dll";
}

// The names the export directory lists, read from the file as it lies on
// disk, without the loader.
std::vector<std::string> exported_names(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto at = [&](std::size_t offset, std::size_t size) {
    if (offset + size > image.size()) throw std::runtime_error("truncated image");
    return image.data() + offset;
  };
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, at(0, sizeof dos), sizeof dos);
  IMAGE_NT_HEADERS64 nt;
  std::memcpy(&nt, at(dos.e_lfanew, sizeof nt), sizeof nt);
  const std::size_t sections_at = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                                  nt.FileHeader.SizeOfOptionalHeader;
  auto file_offset = [&](DWORD rva) -> std::size_t {
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER section;
      std::memcpy(&section, at(sections_at + i * sizeof section, sizeof section), sizeof section);
      if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData) {
        return rva - section.VirtualAddress + section.PointerToRawData;
      }
    }
    throw std::runtime_error("address outside every section");
  };
  const IMAGE_DATA_DIRECTORY directory =
      nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<std::string> names;
  if (directory.Size == 0) return names;
  IMAGE_EXPORT_DIRECTORY exports;
  std::memcpy(&exports, at(file_offset(directory.VirtualAddress), sizeof exports), sizeof exports);
  for (DWORD i = 0; i < exports.NumberOfNames; ++i) {
    DWORD name_rva;
    std::memcpy(&name_rva, at(file_offset(exports.AddressOfNames) + 4 * i, 4), 4);
    names.emplace_back(at(file_offset(name_rva), 1));
  }
  // Every exported function must be reachable by one of those names.
  EXPECT_EQ(exports.NumberOfFunctions, exports.NumberOfNames);
  return names;
}

// The library mapped as data, for its resources.
class ResourceModule {
 public:
  explicit ResourceModule(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ResourceModule() {
    if (module_) FreeLibrary(module_);
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

BOOL CALLBACK collect_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  auto& ids = *reinterpret_cast<std::vector<std::string>*>(names);
  ids.push_back(IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                     : to_utf8(reinterpret_cast<const char16_t*>(name)));
  return TRUE;
}

TEST(MorvexDll, ExportsTheTwoEntryPointsUnderTheirPlainNamesAndNothingElse) {
  EXPECT_THAT(exported_names(plugin_path()),
              ::testing::UnorderedElementsAre("ufusr", "ufusr_ask_unload"));
}

TEST(MorvexDll, CarriesAManifestAsResourceTwoAskingForAsInvokerOnly) {
  ResourceModule module(plugin_path());
  ASSERT_TRUE(module.get());
  std::vector<std::string> ids;
  EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(24), collect_name,
                     reinterpret_cast<LONG_PTR>(&ids));  // 24: RT_MANIFEST
  EXPECT_THAT(ids, ::testing::ElementsAre("2"));

  const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));
  ASSERT_TRUE(found);
  const char* data = static_cast<const char*>(LockResource(LoadResource(module.get(), found)));
  const std::string manifest(data, SizeofResource(module.get(), found));

  std::set<std::string> elements;
  const std::regex element("<([A-Za-z][A-Za-z0-9:]*)");
  for (std::sregex_iterator it(manifest.begin(), manifest.end(), element), end; it != end; ++it) {
    elements.insert((*it)[1]);
  }
  EXPECT_THAT(elements,
              ::testing::UnorderedElementsAre("assembly", "trustInfo", "security",
                                              "requestedPrivileges", "requestedExecutionLevel"));
  EXPECT_THAT(manifest, ::testing::HasSubstr("<requestedExecutionLevel level=\"asInvoker\"/>"));
}

std::string version_string(const std::vector<char>& info, const std::string& name) {
  struct Translation {
    WORD language;
    WORD code_page;
  }* translation = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &size) ||
      size < sizeof *translation) {
    return "(no translation)";
  }
  wchar_t key[128];
  swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%hs", translation->language,
           translation->code_page, name.c_str());
  wchar_t* value = nullptr;
  if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &size)) return "(none)";
  return to_utf8(reinterpret_cast<const char16_t*>(value));
}

TEST(MorvexDll, HasFileAndProductVersion2_00_0000) {
  const std::wstring path = plugin_path();
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);  // 2.0 ...
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);           // ... .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(version_string(info, "FileVersion"), "2.00.0000");
  EXPECT_EQ(version_string(info, "ProductVersion"), "2.00.0000");
}

TEST(MorvexDll, LoadsAsTheHostLoadsItAndAsksToBeUnloaded) {
  const HMODULE plugin = LoadLibraryW(plugin_path().c_str());
  ASSERT_TRUE(plugin) << "the attach notification refused the load, error " << GetLastError();
  EXPECT_TRUE(GetProcAddress(plugin, "ufusr"));
  const auto ask_unload = reinterpret_cast<int (*)()>(
      reinterpret_cast<void*>(GetProcAddress(plugin, "ufusr_ask_unload")));
  ASSERT_TRUE(ask_unload);
  EXPECT_EQ(ask_unload(), 1);
  EXPECT_TRUE(FreeLibrary(plugin));
}

// <build>/nx/morvex, the folder an NX installation is told about.
TEST(MorvexDll, IsLaidOutAsAnNxCustomDirectoryWithItsMenuFile) {
  const std::filesystem::path bin = std::filesystem::path(plugin_path()).parent_path();
  const std::filesystem::path custom = bin.parent_path() / "nx" / "morvex";
  std::ifstream built(std::filesystem::path(plugin_path()), std::ios::binary);
  std::ifstream installed(custom / "application" / "morvex.dll", std::ios::binary);
  ASSERT_TRUE(installed);
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(built), std::istreambuf_iterator<char>(),
                         std::istreambuf_iterator<char>(installed),
                         std::istreambuf_iterator<char>()));
  std::ifstream menu(custom / "startup" / "morvex.men");
  const std::string text((std::istreambuf_iterator<char>(menu)), std::istreambuf_iterator<char>());
  EXPECT_THAT(text, ::testing::HasSubstr("ACTIONS morvex.dll"));
}

}  // namespace
}  // namespace morvex
