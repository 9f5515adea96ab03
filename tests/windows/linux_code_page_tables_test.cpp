// The Linux flavour's record of where Windows' conversions differ from
// iconv's, checked entry for entry against the Windows conversions.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "native/best_fit.h"
#include "native/windows_936.h"

namespace morvex {
namespace {

// What WideCharToMultiByte writes for one unit when it is neither the
// unit's exact form nor the default character: its best fit.
std::optional<std::uint16_t> windows_best_fit(UINT code_page, char16_t unit) {
  const wchar_t wide = static_cast<wchar_t>(unit);
  unsigned char bytes[4] = {};
  BOOL used_default = FALSE;
  const int size = WideCharToMultiByte(code_page, 0, &wide, 1, reinterpret_cast<char*>(bytes), 4,
                                       nullptr, &used_default);
  if (used_default || size <= 0) return std::nullopt;
  wchar_t back[4] = {};
  if (MultiByteToWideChar(code_page, 0, reinterpret_cast<char*>(bytes), size, back, 4) == 1 &&
      back[0] == wide) {
    return std::nullopt;  // the exact form
  }
  return size == 1 ? bytes[0] : static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

TEST(LinuxCodePageTables, BestFitIsWhatWindowsWritesForEveryUnit) {
  for (const UINT code_page : {1252u, 936u}) {
    SCOPED_TRACE(code_page);
    std::string differences;
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
      if (unit >= 0xD800 && unit <= 0xDFFF) continue;  // surrogates are "?" unit by unit
      const std::optional<std::uint16_t> windows = windows_best_fit(code_page, unit);
      const std::optional<std::uint16_t> ours = best_fit(static_cast<int>(code_page), unit);
      if (windows != ours) differences += " U+" + hex(unit);
    }
    EXPECT_EQ(differences, "");
  }
}

TEST(LinuxCodePageTables, The936UserDefinedAreasAreWhereWindowsPutsThem) {
  std::string differences;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t windows = 0;
      MultiByteToWideChar(936, 0, bytes, 2, &windows, 1);
      const char16_t ours = windows_936::user_defined_character(lead, trail);
      if (ours == 0) continue;  // outside the areas: iconv's business
      if (windows != ours || windows_936::user_defined_bytes(ours) != (lead << 8 | trail)) {
        differences += " " + hex(lead << 8 | trail);
      }
    }
  }
  EXPECT_EQ(differences, "");
  const char undefined = static_cast<char>(windows_936::kUndefinedByte);
  wchar_t windows = 0;
  MultiByteToWideChar(936, 0, &undefined, 1, &windows, 1);
  EXPECT_EQ(windows, windows_936::kUndefinedByteCharacter);
}

}  // namespace
}  // namespace morvex
