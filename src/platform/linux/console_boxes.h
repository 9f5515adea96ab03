// The update prompt and the class library's message box at the console.
#ifndef MORVEX_PLATFORM_LINUX_CONSOLE_BOXES_H
#define MORVEX_PLATFORM_LINUX_CONSOLE_BOXES_H

#include <string>
#include <string_view>

#include "platform/linux/console.h"
#include "platform/platform.h"

namespace morvex {

// Shows the prompt with its relabelled buttons and asks until it gets one
// of: "update" or "u" (kIdOk); "later" or "l", "esc", "close", or the end
// of the input (kIdCancel); "fail" (0, as a box that could not be shown).
int run_update_prompt(Console& console, const UpdatePrompt& prompt);

// "[caption] text [Yes] [No] [Cancel]", asking until it gets one of: "yes"
// or "y" (kIdYes); "no" or "n" (kIdNo); "cancel" or "c", "esc", "close", or
// the end of the input (kIdCancel); "fail" (0, as a box that could not be
// shown).
int run_question_box(Console& console, std::string_view caption, std::u16string_view text);

// "[caption] text [OK]"; reads no answer, since OK is the only way out.
void run_message_box(Console& console, std::string_view caption, std::u16string_view text);

// The file name, without its extension, of the library this code was linked
// into ("morvex" for morvex.so): the caption that the class library gives
// a message box of an add-on without an application title.
std::string library_title();

}  // namespace morvex

#endif
