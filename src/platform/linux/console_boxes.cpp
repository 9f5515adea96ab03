/*
 * Shows message, question and update boxes as console text and turns typed words into the button
 * codes the platform's callers expect. write_box_text lays out the text for all three. The two
 * boxes that ask then loop on the console until a word is recognised or the input ends, while the
 * message box only writes.
 */
#include "platform/linux/console_boxes.h"

#include <dlfcn.h>

#include <optional>

#include "common/case_rule.h"
#include "common/text.h"

namespace morvex {
namespace {

// "[caption] " before the first line of the text, two blanks before each
// further line, and the suffix after the last.
void write_box_text(Console& console, std::string_view caption, std::u16string_view text,
                    std::string_view suffix) {
  std::string line = "[" + std::string(caption) + "] ";
  const std::string body = to_utf8(text);
  // write_line escapes control characters, so the text is split at its line feeds first. "a\nb"
  // with the suffix " [OK]" gives "[caption] a" and then "  b [OK]".
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = body.find('\n', start);
    if (end == std::string::npos) break;
    line += body.substr(start, end - start);
    console.write_line(line);
    line = "  ";
    start = end + 1;
  }
  line += body.substr(start);
  line += suffix;
  console.write_line(line);
}

// Nothing means the word was not understood and the caller asks again. 0 is a real result, so
// callers must test the optional and not the number in it.
std::optional<int> prompt_result(const std::string& answer) {
  const std::u16string word = decode_utf8(answer);
  const auto is = [&word](std::u16string_view one) { return equal_ignoring_case(word, one); };
  if (is(u"update") || is(u"u")) return kIdOk;
  if (is(u"later") || is(u"l") || is(u"esc") || is(u"close")) return kIdCancel;
  if (is(u"fail")) return 0;
  return std::nullopt;
}

std::optional<int> question_result(const std::string& answer) {
  const std::u16string word = decode_utf8(answer);
  const auto is = [&word](std::u16string_view one) { return equal_ignoring_case(word, one); };
  if (is(u"yes") || is(u"y")) return kIdYes;
  if (is(u"no") || is(u"n")) return kIdNo;
  if (is(u"cancel") || is(u"c") || is(u"esc") || is(u"close")) return kIdCancel;
  if (is(u"fail")) return 0;
  return std::nullopt;
}

}  // namespace

int run_question_box(Console& console, std::string_view caption, std::u16string_view text) {
  write_box_text(console, caption, text, " [Yes] [No] [Cancel]");
  for (;;) {
    const std::optional<std::string> answer = console.ask();
    // Without this exit, a script that runs out of answers would keep the loop asking for ever.
    if (!answer) return kIdCancel;  // as Esc
    if (const std::optional<int> result = question_result(*answer)) return *result;
    console.write_line("  please answer yes (y), no (n), cancel (c), esc, close or fail");
  }
}

int run_update_prompt(Console& console, const UpdatePrompt& prompt) {
  write_box_text(console, to_utf8(prompt.caption), prompt.text, "");
  // Without labels the box keeps its own.
  const std::string ok = prompt.ok_label.empty() ? "OK" : to_utf8(prompt.ok_label);
  const std::string cancel = prompt.cancel_label.empty() ? "Cancel" : to_utf8(prompt.cancel_label);
  console.write_line("  [" + ok + "] [" + cancel + "]");
  for (;;) {
    const std::optional<std::string> answer = console.ask();
    if (!answer) return kIdCancel;  // as Esc
    if (const std::optional<int> result = prompt_result(*answer)) return *result;
    console.write_line("  please answer update (u), later (l), esc, close or fail");
  }
}

void run_message_box(Console& console, std::string_view caption, std::u16string_view text) {
  write_box_text(console, caption, text, " [OK]");
  // No answer is read here, so the text is pushed out at once and does not wait in a buffer.
  console.flush();
}

std::string library_title() {
  Dl_info info{};
  // The address of this very function makes dladdr report the library that holds it, not the host
  // program.
  if (dladdr(reinterpret_cast<void*>(&library_title), &info) == 0 || info.dli_fname == nullptr ||
      *info.dli_fname == '\0') {
    return "morvex";
  }
  std::string name(info.dli_fname);
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // Only the last extension goes, and a leading dot is kept: "/opt/morvex.so" gives "morvex",
  // "libmorvex.so.1" gives "libmorvex.so".
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name.empty() ? "morvex" : name;
}

}  // namespace morvex
