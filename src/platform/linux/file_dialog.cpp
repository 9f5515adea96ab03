/*
 * Stands in for the Windows file dialogs with text on the console: settings are printed once, then
 * answers are read in a loop until one is accepted or the user cancels. An answer first gets the
 * default extension, then resolve turns it into a full Windows path or a reason for refusal, which
 * is printed before the next question. The two open dialogs share this path and differ in
 * splitting the line into several names. The save dialog adds its own checks for folders and for
 * replacing what is there. No state is kept between calls.
 */
#include "platform/linux/file_dialog.h"

#include <filesystem>
#include <string_view>

#include "common/case_rule.h"
#include "common/text.h"
#include "native/letter_case_on_disk.h"
#include "native/wine_paths.h"
#include "platform/linux/native_files.h"

namespace morvex {
namespace {

// The settings' lines below the dialog's title.
void show_settings_lines(Console& console, const OpenFileDialogSettings& settings) {
  if (!settings.filters.empty()) {
    // Two filters come out as "filters: Parts|*.dat (selected), All|*.*"; the mark sits on the
    // first because nothing here lets the user switch filters.
    std::string line = "  filters: ";
    for (std::size_t i = 0; i < settings.filters.size(); ++i) {
      if (i > 0) line += ", ";
      line += to_utf8(settings.filters[i].description) + "|" + to_utf8(settings.filters[i].pattern);
      if (i == 0) line += " (selected)";
    }
    console.write_line(line);
  }
  if (!settings.default_extension.empty()) {
    console.write_line("  default extension: " + to_utf8(settings.default_extension));
  }
  if (!settings.initial_name.empty()) {
    console.write_line("  file name: " + to_utf8(settings.initial_name));
  }
}

void show_settings(Console& console, const OpenFileDialogSettings& settings) {
  console.write_line("[file dialog] " + to_utf8(settings.title));
  show_settings_lines(console, settings);
}

// Looks for a dot only after the last separator of either kind, so a dot in a folder name does not
// count: with "dat", "v1.2/part" becomes "v1.2/part.dat", while "part.txt", "part." and "folder/"
// stay as they are.
std::string with_default_extension(const std::string& name, const std::string& extension) {
  const std::size_t separator = name.find_last_of("\\/");
  const std::string_view last =
      std::string_view(name).substr(separator == std::string::npos ? 0 : separator + 1);
  if (extension.empty() || last.empty() || last.find('.') != std::string_view::npos) return name;
  return name + "." + extension;
}

// The absolute native path without "." and ".." parts; the dialog resolves
// them by name, as Windows does, not by following links.
std::string full_native_path(const std::string& native) {
  std::filesystem::path path(native);
  if (path.is_relative()) {
    std::error_code error;
    const std::filesystem::path working_folder = std::filesystem::current_path(error);
    // If the working folder cannot be read, a relative name is taken from the root, so the result
    // is absolute either way.
    path = (error ? std::filesystem::path("/") : working_folder) / path;
  }
  // Works on the text alone: "/home/me/../x.dat" becomes "/home/x.dat" even if "me" is a link to
  // somewhere else.
  return path.lexically_normal().string();
}

enum class Verdict { chosen, refused };

// Only one of the two strings is filled: reason when refused, windows when chosen.
struct Resolution {
  Verdict verdict = Verdict::refused;
  std::string reason;   // why it was refused
  std::string windows;  // the chosen path
};

// Expects the extension to be added already. With must_exist false, a wildcard is the only ground
// for refusal.
Resolution resolve(const std::string& name, bool must_exist) {
  if (name.find_first_of("?*") != std::string::npos)
    return {Verdict::refused, "not a file name", ""};
  const std::optional<std::string> native = wine_paths::to_native(name);
  if (!native) {
    // Another drive: there is nothing to look at, so it cannot exist here.
    if (must_exist) return {Verdict::refused, "no such file", ""};
    // A path without a native form is returned exactly as typed, so "." and ".." parts stay in it.
    return {Verdict::chosen, "", name};
  }
  const std::string full = full_native_path(*native);
  if (must_exist) {
    // Found as Windows finds it, in any letter case; chosen as typed.
    const std::optional<std::string> on_disk = path_on_disk(full);
    if (!on_disk || !names_file(native_file_attributes(*on_disk))) {
      return {Verdict::refused, "no such file", ""};
    }
  }
  return {Verdict::chosen, "", wine_paths::to_windows(full)};
}

// The paths of a several-files answer, blanks around each taken off and
// empty ones left out.
std::vector<std::string> paths_of(const std::string& answer) {
  // "a.dat | b.dat" is cut at the bar into "a.dat " and " b.dat", then trimmed to two names.
  // Blanks inside a name are kept.
  std::vector<std::string> paths;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = answer.find('|', start);
    // Without a further bar the length is npos, which takes the rest of the line. After a closing
    // bar, start equals the length of the answer, which substr still accepts and answers with an
    // empty piece.
    std::string piece = answer.substr(start, end == std::string::npos ? end : end - start);
    const std::size_t first = piece.find_first_not_of(" \t");
    const std::size_t last = piece.find_last_not_of(" \t\r");
    if (first != std::string::npos) paths.push_back(piece.substr(first, last - first + 1));
    if (end == std::string::npos) return paths;
    start = end + 1;
  }
}

}  // namespace

std::vector<std::u16string> run_files_dialog(Console& console,
                                             const OpenFileDialogSettings& settings) {
  show_settings(console, settings);
  console.write_line("  several files: separate them by |");
  const std::string extension = to_utf8(settings.default_extension);
  const bool must_exist = (settings.flags & kOfnFileMustExist) != 0;
  for (;;) {
    const std::optional<std::string> answer = console.ask();
    // The word is tested before anything is read as a path, so a file really called "cancel" has
    // to be typed another way, such as "./cancel".
    if (!answer || equal_ignoring_case(decode_utf8(*answer), u"cancel")) return {};
    const std::vector<std::string> names = paths_of(*answer);
    if (names.empty()) {
      console.write_line("  refused: no file name");
      continue;
    }
    // Made anew for each answer, so names accepted before a refused one are dropped with it.
    std::vector<std::u16string> chosen;
    std::string refusal;
    std::string shown;
    for (const std::string& name : names) {
      const Resolution resolution = resolve(with_default_extension(name, extension), must_exist);
      if (resolution.verdict == Verdict::refused) {
        refusal = name + ": " + resolution.reason;
        break;
      }
      shown += (shown.empty() ? "" : " | ") + resolution.windows;
      chosen.push_back(decode_utf8(resolution.windows));
    }
    // An empty refusal means that all names passed; a real one cannot be empty, since it holds at
    // least ": ".
    if (!refusal.empty()) {
      console.write_line("  refused: " + refusal);
      continue;
    }
    // Compares with the whole line as typed, so a list separated by a bare "|" is echoed even when
    // its paths are unchanged, because shown joins them with " | ".
    if (shown != *answer) console.write_line("  chosen: " + shown);
    console.flush();
    return chosen;
  }
}

std::optional<std::u16string> run_file_dialog(Console& console,
                                              const OpenFileDialogSettings& settings) {
  show_settings(console, settings);
  const std::string extension = to_utf8(settings.default_extension);
  const bool must_exist = (settings.flags & kOfnFileMustExist) != 0;
  for (;;) {
    const std::optional<std::string> answer = console.ask();
    if (!answer || equal_ignoring_case(decode_utf8(*answer), u"cancel")) return std::nullopt;
    if (answer->empty()) {
      console.write_line("  refused: no file name");
      continue;
    }
    // The extension comes before the existence check: with "dat", typing "part" looks for
    // "part.dat", even if a file "part" is there.
    const Resolution resolution = resolve(with_default_extension(*answer, extension), must_exist);
    if (resolution.verdict == Verdict::refused) {
      console.write_line("  refused: " + resolution.reason);
      continue;
    }
    if (resolution.windows != *answer) console.write_line("  chosen: " + resolution.windows);
    console.flush();
    return decode_utf8(resolution.windows);
  }
}

std::optional<std::u16string> run_save_dialog(Console& console,
                                              const OpenFileDialogSettings& settings) {
  console.write_line("[save dialog] " + to_utf8(settings.title));
  OpenFileDialogSettings shown = settings;
  shown.title.clear();
  show_settings_lines(console, shown);
  console.write_line("  an empty line takes the file name offered");
  const std::string extension = to_utf8(settings.default_extension);
  for (;;) {
    std::optional<std::string> answer = console.ask();
    if (!answer || equal_ignoring_case(decode_utf8(*answer), u"cancel")) return std::nullopt;
    // Replaces the answer itself, so the offered name goes through the same checks as a typed one
    // and is echoed below only if resolving changed it.
    if (answer->empty()) answer = to_utf8(settings.initial_name);
    if (answer->empty()) {
      console.write_line("  refused: no file name");
      continue;
    }
    // A folder typed is no name, with or without the extension added.
    const Resolution as_typed = resolve(*answer, false);
    const std::optional<std::string> typed = wine_paths::to_native(as_typed.windows);
    const std::optional<std::string> typed_on_disk = typed ? path_on_disk(*typed) : std::nullopt;
    // Tested before the extension is added, otherwise the folder "out" would pass as the new file
    // "out.dat".
    if (typed_on_disk && names_folder(native_file_attributes(*typed_on_disk))) {
      console.write_line("  refused: a folder");
      continue;
    }
    // A file to be saved need not exist, hence false for must_exist.
    const Resolution resolution = resolve(with_default_extension(*answer, extension), false);
    if (resolution.verdict == Verdict::refused) {
      console.write_line("  refused: " + resolution.reason);
      continue;
    }
    const std::optional<std::string> native = wine_paths::to_native(resolution.windows);
    // Stays empty for a path without a native form; the folder and replace checks below are then
    // skipped.
    const std::optional<std::string> on_disk = native ? path_on_disk(*native) : std::nullopt;
    if (on_disk) {
      const std::string folder = std::filesystem::path(*on_disk).parent_path().string();
      if ((settings.flags & kOfnPathMustExist) != 0 &&
          !names_folder(native_file_attributes(folder))) {
        console.write_line("  refused: no such folder");
        continue;
      }
      const std::uint32_t attributes = native_file_attributes(*on_disk);
      // Catches what the first folder check cannot: "out" typed where a folder "out.dat" stands.
      if (names_folder(attributes)) {
        console.write_line("  refused: a folder");
        continue;
      }
      // native_exists does not follow links, so a dangling link, which has no valid attributes
      // above, still brings up the question.
      if ((settings.flags & kOfnOverwritePrompt) != 0 && native_exists(*on_disk)) {
        console.write_line("  " + resolution.windows +
                           " already exists. Do you want to replace it? [Yes] [No]");
        const std::optional<std::string> replace = console.ask();
        // Anything but "yes" or "y", the end of the input included, leads back to asking for a
        // name instead of cancelling the dialog here.
        if (!replace || !(equal_ignoring_case(decode_utf8(*replace), u"yes") ||
                          equal_ignoring_case(decode_utf8(*replace), u"y"))) {
          continue;
        }
      }
    }
    if (resolution.windows != *answer) console.write_line("  chosen: " + resolution.windows);
    console.flush();
    return decode_utf8(resolution.windows);
  }
}

}  // namespace morvex
