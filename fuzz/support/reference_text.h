// Reference rules the targets compare the stages with, written from the
// behaviour the users rely on rather than from the stages' code.
#ifndef MORVEX_FUZZ_SUPPORT_REFERENCE_TEXT_H
#define MORVEX_FUZZ_SUPPORT_REFERENCE_TEXT_H

#include <string>
#include <string_view>

namespace morvex::fuzz {

// White space as the Windows C library's iswspace reports it.
bool is_windows_space(char16_t unit);
std::u16string trimmed(std::u16string_view text);

// A character that Windows refuses in a file name.
bool forbidden_in_file_name(char16_t unit);

// Climbing out with a ".." segment (between either separator), naming a
// drive or an NTFS stream with a ":" anywhere, or naming no file (empty, or
// ending in a separator). A leading separator stays
// inside: the download folder stands in front, and Windows reads the
// doubled separator as one.
bool leaves_its_folder(std::u16string_view name);

bool starts_with(std::u16string_view text, std::u16string_view prefix);
bool ends_with(std::u16string_view text, std::u16string_view suffix);

}  // namespace morvex::fuzz

#endif
