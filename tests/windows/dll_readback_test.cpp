// morvex.dll as it comes out of the add-on's archive, read back: the
// archive's files, the library's exports, imports, manifest and version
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
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/case_rule.h"
#include "common/text.h"
#include "entry/menu_button.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

// The archive as an administrator unpacks it (the test fixture does).
fs::path unpacked_archive() { return fs::u8path(MORVEX_UNPACKED_ARCHIVE).make_preferred(); }

std::wstring plugin_path() {
  return (unpacked_archive() / "morvex" / "application" / "morvex.dll").make_preferred().wstring();
}

// Binary mode keeps every byte, the \r of line ends included, which the checks of the menu and the
// instructions depend on. A file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The library's file as it lies on disk, read without the loader.
class PortableExecutable {
 public:
  // The headers are found in a chain: the DOS header's e_lfanew leads to the NT headers, and the
  // section table follows the optional header, whose size the file itself states. With e_lfanew
  // 128 and an optional header of 240 bytes the table starts at 128 + 24 + 240 = 392. The
  // structures are copied out because an offset in the string need not be aligned for them.
  explicit PortableExecutable(const std::wstring& path) : image_(read_file(fs::path(path))) {
    std::memcpy(&dos_, at(0, sizeof dos_), sizeof dos_);
    std::memcpy(&nt_, at(dos_.e_lfanew, sizeof nt_), sizeof nt_);
    sections_at_ = dos_.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                   nt_.FileHeader.SizeOfOptionalHeader;
  }

  // The names its export directory lists.
  std::vector<std::string> exported_names() const {
    // A directory of size 0 means the library exports nothing, and its address must not be
    // followed.
    const IMAGE_DATA_DIRECTORY directory = this->directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    std::vector<std::string> names;
    if (directory.Size == 0) return names;
    IMAGE_EXPORT_DIRECTORY exports;
    std::memcpy(&exports, at(file_offset(directory.VirtualAddress), sizeof exports),
                sizeof exports);
    for (DWORD i = 0; i < exports.NumberOfNames; ++i) {
      DWORD name_rva;
      // AddressOfNames leads to an array of 4-byte addresses, one for each name, so two
      // translations are needed: one for the array, one for the name it points to.
      std::memcpy(&name_rva, at(file_offset(exports.AddressOfNames) + 4 * i, 4), 4);
      // Only the first byte is checked against the image. The name is read up to its NUL, and the
      // string holding the image ends in one itself, so the read cannot run past it.
      names.emplace_back(at(file_offset(name_rva), 1));
    }
    // Every exported function must be reachable by one of those names.
    EXPECT_EQ(exports.NumberOfFunctions, exports.NumberOfNames);
    return names;
  }

  // The libraries its import directory and its delay-load directory name.
  std::vector<std::string> imported_libraries() const {
    std::vector<std::string> names;
    const IMAGE_DATA_DIRECTORY imports = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    // The table carries no count: an entry without a name ends it. A directory of size 0 skips the
    // loop altogether, and a table lacking its end entry runs into the check in at().
    for (std::size_t at_entry = imports.Size == 0 ? 0 : file_offset(imports.VirtualAddress);
         imports.Size != 0; at_entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      IMAGE_IMPORT_DESCRIPTOR entry;
      std::memcpy(&entry, at(at_entry, sizeof entry), sizeof entry);
      if (entry.Name == 0) break;
      names.emplace_back(at(file_offset(entry.Name), 1));
    }
    // Libraries loaded only at the first call stand in a directory of their own with another entry
    // layout; reading the ordinary imports alone would miss them.
    const IMAGE_DATA_DIRECTORY delayed = directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT);
    for (std::size_t at_entry = delayed.Size == 0 ? 0 : file_offset(delayed.VirtualAddress);
         delayed.Size != 0; at_entry += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
      IMAGE_DELAYLOAD_DESCRIPTOR entry;
      std::memcpy(&entry, at(at_entry, sizeof entry), sizeof entry);
      if (entry.DllNameRVA == 0) break;
      names.emplace_back(at(file_offset(entry.DllNameRVA), 1));
    }
    return names;
  }

 private:
  // Reads of the image start here, so a cut-off or empty file throws and fails the test instead of
  // reading beyond the buffer.
  const char* at(std::size_t offset, std::size_t size) const {
    if (offset + size > image_.size()) throw std::runtime_error("truncated image");
    return image_.data() + offset;
  }
  IMAGE_DATA_DIRECTORY directory(int which) const {
    return nt_.OptionalHeader.DataDirectory[which];
  }
  // Turns an address as it would be in memory into a position in the file, by way of the section
  // that holds it. For a section at 0x2000 whose data lies at 0x600 in the file, 0x2010 becomes
  // 0x2010 - 0x2000 + 0x600 = 0x610.
  std::size_t file_offset(DWORD rva) const {
    for (WORD i = 0; i < nt_.FileHeader.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER section;
      std::memcpy(&section, at(sections_at_ + i * sizeof section, sizeof section), sizeof section);
      // The bound is the size on disk, not the size in memory: the zero-filled tail of a section
      // has no bytes in the file, so an address there ends in the throw below.
      if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData) {
        return rva - section.VirtualAddress + section.PointerToRawData;
      }
    }
    throw std::runtime_error("address outside every section");
  }

  std::string image_;
  IMAGE_DOS_HEADER dos_;
  IMAGE_NT_HEADERS64 nt_;
  std::size_t sections_at_ = 0;
};

// The library mapped as data, for its resources.
class ResourceModule {
 public:
  // Mapping as a data file runs no attach notification and resolves no imports, so the resources
  // can be read even where the library could not be loaded to run. A failure leaves a null handle,
  // which the caller has to check.
  explicit ResourceModule(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ResourceModule() {
    if (module_) FreeLibrary(module_);
  }
  // The object owns the module handle; a copy would free it a second time.
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// Called by EnumResourceNamesW once for each resource; the last parameter carries the address of
// the caller's vector. A numeric id comes disguised as a pointer and is written in decimal, so id
// 2 becomes "2"; a real name is converted from UTF-16, which wchar_t is on Windows. Returning TRUE
// keeps the enumeration going.
BOOL CALLBACK collect_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  auto& ids = *reinterpret_cast<std::vector<std::string>*>(names);
  ids.push_back(IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                     : to_utf8(reinterpret_cast<const char16_t*>(name)));
  return TRUE;
}

TEST(MorvexDll, ExportsTheTwoEntryPointsUnderTheirPlainNamesAndNothingElse) {
  // The match is exact in both directions: a decorated C++ name fails it, and so does a third
  // export.
  EXPECT_THAT(PortableExecutable(plugin_path()).exported_names(),
              ::testing::UnorderedElementsAre("ufusr", "ufusr_ask_unload"));
}

// NX loads it beside no library of ours: it imports Windows alone and finds
// the host's calls in the host process.
TEST(MorvexDll, ImportsOnlyLibrariesOfWindowsItself) {
  const std::set<std::string> windows_libraries = {
      "kernel32.dll", "user32.dll", "shell32.dll",  "ole32.dll",   "oleaut32.dll", "msvcrt.dll",
      "advapi32.dll", "gdi32.dll",  "comdlg32.dll", "shlwapi.dll", "urlmon.dll"};
  const std::vector<std::string> imported = PortableExecutable(plugin_path()).imported_libraries();
  // Without this a reader that found no imports at all would let the loop below pass with nothing
  // checked.
  ASSERT_THAT(imported, ::testing::Contains(::testing::StrCaseEq("kernel32.dll")));
  for (const std::string& library : imported) {
    const bool known = std::any_of(
        windows_libraries.begin(), windows_libraries.end(), [&library](const std::string& name) {
          // Import tables spell the same library in differing case, KERNEL32.dll or kernel32.dll,
          // so a plain lookup in the set would not do.
          return equal_ignoring_case(from_ascii(library), from_ascii(name));
        });
    EXPECT_TRUE(known) << library << " is not part of Windows";
  }
}

TEST(MorvexDll, CarriesAManifestAsResourceTwoAskingForAsInvokerOnly) {
  ResourceModule module(plugin_path());
  ASSERT_TRUE(module.get());
  std::vector<std::string> ids;
  EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(24), collect_name,
                     reinterpret_cast<LONG_PTR>(&ids));  // 24: RT_MANIFEST
  // Exactly one manifest, under 2, the id Windows reserves for the manifest of a DLL; a program's
  // own has 1.
  EXPECT_THAT(ids, ::testing::ElementsAre("2"));

  const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));
  ASSERT_TRUE(found);
  // The data belongs to the mapped module and has no terminating NUL, so the text is copied with
  // the size the resource states.
  const char* data = static_cast<const char*>(LockResource(LoadResource(module.get(), found)));
  const std::string manifest(data, SizeofResource(module.get(), found));

  std::set<std::string> elements;
  // A letter must follow the bracket, so closing tags and the XML declaration do not match and
  // only opening tags are collected. The set drops repeats.
  const std::regex element("<([A-Za-z][A-Za-z0-9:]*)");
  for (std::sregex_iterator it(manifest.begin(), manifest.end(), element), end; it != end; ++it) {
    elements.insert((*it)[1]);
  }
  // As the whole set is compared, an added element, such as a dependency on another assembly,
  // fails the test too.
  EXPECT_THAT(elements,
              ::testing::UnorderedElementsAre("assembly", "trustInfo", "security",
                                              "requestedPrivileges", "requestedExecutionLevel"));
  EXPECT_THAT(manifest, ::testing::HasSubstr("<requestedExecutionLevel level=\"asInvoker\"/>"));
}

// Looks up one string of the version resource in the table of the first language listed. A missing
// entry comes back as a text in parentheses, so the comparison fails and shows what was absent.
std::string version_string(const std::vector<char>& info, const std::string& name) {
  struct Translation {
    WORD language;
    WORD code_page;
  }* translation = nullptr;
  UINT size = 0;
  // The size is checked as well, because an empty translation list would leave nothing to read
  // through the pointer.
  if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &size) ||
      size < sizeof *translation) {
    return "(no translation)";
  }
  wchar_t key[128];
  // The table is named by language and code page as four hex digits each: 0x0409 and 0x04b0 give
  // \StringFileInfo\040904b0\CompanyName. %hs takes the narrow name into the wide text.
  swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%hs", translation->language,
           translation->code_page, name.c_str());
  wchar_t* value = nullptr;
  if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &size)) return "(none)";
  // The value points into info, so it is copied out before the caller's buffer goes.
  return to_utf8(reinterpret_cast<const char16_t*>(value));
}

TEST(MorvexDll, HasFileAndProductVersion2_00_0000AndNamesItsMaker) {
  const std::wstring path = plugin_path();
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  // Size 0 means the file is missing or has no version resource; the later calls would have
  // nothing to work on.
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  // Each half of the version packs two numbers, the first in the high word: 0x00020000 is 2 and 0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);  // 2.0 ...
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);           // ... .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  // The strings are stored apart from the numbers above and can drift from them, so both are
  // checked.
  const std::pair<const char*, const char*> strings[] = {
      {"CompanyName", "Morvex"},
      {"FileDescription", "Morvex catalogue part import for NX"},
      {"FileVersion", "2.00.0000"},
      {"InternalName", "morvex"},
      {"LegalCopyright", "Copyright (C) 2026 Morvex"},
      {"OriginalFilename", "morvex.dll"},
      {"ProductName", "Morvex"},
      {"ProductVersion", "2.00.0000"},
  };
  for (const auto& [name, value] : strings) EXPECT_EQ(version_string(info, name), value) << name;
}

TEST(MorvexDll, LoadsAsTheHostLoadsItAndAsksToBeUnloaded) {
  // An ordinary load, unlike the mapping for resources: imports are resolved and the attach
  // notification runs. If that returns FALSE the handle is null.
  const HMODULE plugin = LoadLibraryW(plugin_path().c_str());
  ASSERT_TRUE(plugin) << "the attach notification refused the load, error " << GetLastError();
  EXPECT_TRUE(GetProcAddress(plugin, "ufusr"));
  const auto ask_unload = reinterpret_cast<int (*)()>(
      reinterpret_cast<void*>(GetProcAddress(plugin, "ufusr_ask_unload")));
  ASSERT_TRUE(ask_unload);
  // The function lives in the library, so it must be called before FreeLibrary below drops the
  // module.
  EXPECT_EQ(ask_unload(), 1);
  EXPECT_TRUE(FreeLibrary(plugin));
}

// The archive holds the custom directory and nothing else, and its library
// is the one this build made.
TEST(MorvexArchive, HoldsTheCustomDirectoryWithTheLibraryTheMenusAndTheInstructions) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(unpacked_archive())) {
    if (entry.is_regular_file()) {
      // Paths are taken relative to the archive and with forward slashes, so the expected list
      // does not depend on where it was unpacked.
      files.push_back(entry.path().lexically_relative(unpacked_archive()).generic_u8string());
    }
  }
  EXPECT_THAT(files, ::testing::UnorderedElementsAre(
                         "morvex/application/morvex.dll", "morvex/startup/morvex.men",
                         "morvex/startup/morvex.rtb", "morvex/INSTALL.txt"));

  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The build puts the library beside the test program, so the running program's own path leads to
  // it.
  const fs::path built = fs::path(self).parent_path() / "morvex.dll";
  // Compared inside EXPECT_TRUE so that a difference prints the message below and not two whole
  // binaries.
  EXPECT_TRUE(read_file(built) == read_file(fs::path(plugin_path())))
      << "the archive's library is not the one in bin/";

  // Each button runs the library; the new ones under the names it knows.
  const std::string menu = read_file(unpacked_archive() / "morvex" / "startup" / "morvex.men");
  std::vector<std::string> buttons;  // each as "name|label|actions"
  std::istringstream lines(menu);
  for (std::string line; std::getline(lines, line);) {
    // The file was read in binary, so getline leaves the \r of a Windows line end, which would
    // otherwise become part of the label or action.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const std::string_view text = std::string_view(line).substr(start);
    // Each keyword includes its trailing space, so a longer word that merely starts alike is not
    // taken for it.
    for (const std::string_view keyword : {"BUTTON ", "LABEL ", "ACTIONS "}) {
      if (text.rfind(keyword, 0) != 0) continue;
      // BUTTON opens a new entry; LABEL and ACTIONS append to the last one after a bar. The lines
      // "BUTTON MORVEX_IMPORT", "LABEL Import Catalogue Part..." and "ACTIONS morvex.dll" together
      // make "MORVEX_IMPORT|Import Catalogue Part...|morvex.dll". A LABEL or ACTIONS before the
      // first button is ignored.
      if (keyword == "BUTTON ") buttons.emplace_back();
      if (!buttons.empty() && keyword != "BUTTON ") buttons.back() += "|";
      if (!buttons.empty()) buttons.back() += std::string(text.substr(keyword.size()));
    }
  }
  // Order counts here, both of the buttons and of label before action. The names come from the
  // constants in menu_button.h, so changing one there without changing the menu file fails.
  EXPECT_THAT(buttons,
              ::testing::ElementsAre(
                  "MORVEX_IMPORT|Import Catalogue Part...|morvex.dll",
                  std::string(kOrientedButton) + "|Import Catalogue Part, Oriented...|morvex.dll",
                  std::string(kSeveralButton) + "|Import Several Catalogue Parts...|morvex.dll",
                  std::string(kOrderListButton) + "|Morvex Order List...|morvex.dll",
                  std::string(kReplaceButton) + "|Replace Catalogue Part...|morvex.dll"))
      << menu;
  // The ribbon tab, beside the menu, shows the same buttons.
  const std::string ribbon = read_file(unpacked_archive() / "morvex" / "startup" / "morvex.rtb");
  std::vector<std::string> ribbon_lines;  // without comments, blank lines and indentation
  std::istringstream ribbon_text(ribbon);
  for (std::string line; std::getline(ribbon_text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(' ');
    // The length test comes first: on a blank line start is npos and must not be used as an index.
    if (start == std::string::npos || line[start] == '!') continue;
    ribbon_lines.push_back(line.substr(start));
  }
  // What remains of the ribbon file is compared line by line, so a button added to the menu needs
  // its BUTTON and RIBBON_STYLE lines both here and in the file.
  EXPECT_THAT(
      ribbon_lines,
      ::testing::ElementsAre(
          "TITLE Morvex", "VERSION 170", "BEGIN_GROUP Catalogue Parts", "BUTTON MORVEX_IMPORT",
          "RIBBON_STYLE LARGE_IMAGE_AND_TEXT", std::string("BUTTON ") + kOrientedButton,
          "RIBBON_STYLE LARGE_IMAGE_AND_TEXT", std::string("BUTTON ") + kSeveralButton,
          "RIBBON_STYLE LARGE_IMAGE_AND_TEXT", std::string("BUTTON ") + kOrderListButton,
          "RIBBON_STYLE LARGE_IMAGE_AND_TEXT", std::string("BUTTON ") + kReplaceButton,
          "RIBBON_STYLE LARGE_IMAGE_AND_TEXT", "END_GROUP"))
      << ribbon;
  const std::string instructions = read_file(unpacked_archive() / "morvex" / "INSTALL.txt");
  EXPECT_THAT(instructions, ::testing::HasSubstr("ribbon tab \"Morvex\""));
  EXPECT_THAT(instructions, ::testing::HasSubstr("(Menu > Morvex)"));
  EXPECT_THAT(instructions, ::testing::HasSubstr("Help > Log File"));
  EXPECT_THAT(instructions, ::testing::StartsWith("Morvex 2.00.0000 for Siemens NX"));
  EXPECT_THAT(instructions, ::testing::HasSubstr("UGII_CUSTOM_DIRECTORY_FILE"));
  EXPECT_THAT(instructions, ::testing::HasSubstr("\\UGII\\menus\\custom_dirs.dat"));
  EXPECT_THAT(instructions, ::testing::HasSubstr("morvex-2.00.0000-nx-win64-symbols.zip"));
  // The \r\n on both sides requires the folder to stand on a line of its own, indented by seven
  // spaces, in a file with Windows line ends.
  EXPECT_THAT(instructions, ::testing::HasSubstr("\r\n       C:\\NX_Addons\\morvex\r\n"));
  EXPECT_THAT(instructions, ::testing::HasSubstr("File > Execute > NX Open..."));
  // The instructions must name these commands with the same labels the menu shows, so a renamed
  // label has to change in both files.
  EXPECT_THAT(instructions, ::testing::HasSubstr("Import Several Catalogue Parts..."));
  EXPECT_THAT(instructions, ::testing::HasSubstr("Morvex Order List..."));
  EXPECT_THAT(instructions, ::testing::HasSubstr("Replace Catalogue Part..."));
}

}  // namespace
}  // namespace morvex
