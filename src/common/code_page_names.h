// The names of the ANSI code pages: how a setting names one (a Windows
// number or the name iconv knows it by), and iconv's name for a number.
// The plug-in's Linux flavour and the stand-in host read MORVEX_CODEPAGE
// with it, the checker its option.
#ifndef MORVEX_COMMON_CODE_PAGE_NAMES_H
#define MORVEX_COMMON_CODE_PAGE_NAMES_H

#include <optional>
#include <string>
#include <string_view>

namespace morvex {

inline constexpr int kDefaultCodePage = 1252;
inline constexpr int kUtf8CodePage = 65001;

// The Windows number of the code page a setting names, in any letter case:
// a number from 1 to 65535 ("1252", "936", "65001"), "CP" or "WINDOWS-"
// with such a number, or an iconv name of a code page Windows has
// ("GBK" is 936, "UTF-8" and "UTF8" 65001, "ISO-8859-5" 28595, "KOI8-R"
// 20866, "SHIFT_JIS" 932, ...). Nothing for anything else.
std::optional<int> code_page_number(std::string_view setting);

// The code page that MORVEX_CODEPAGE names: 1252 when it is unset or empty,
// 0 (a code page that cannot be set up) when it names none.
int code_page_from_environment();

// iconv's name for a Windows code page number ("CP1252", "UTF-8", ...);
// empty for 0.
std::string iconv_name_of(int code_page);

}  // namespace morvex

#endif
