// morvex-host: NX around a user function, on the stand-in host. It opens a
// work part, loads the plug-in, calls ufusr, asks ufusr_ask_unload and
// unloads the library when told to, as often as asked.
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "plugin_loader.h"
#include "runner_options.h"
#include "runner_report.h"
#include "standin_control.h"

namespace {

using namespace morvex::standin;

using UserFunction = void (*)(char*, int*, int);
using AskUnload = int (*)();

// What ufusr_ask_unload answers to be unloaded at once.
constexpr int kUnloadImmediately = 1;

constexpr int kNotSaved = 1;

// One loaded plug-in: its library and its two entry points.
struct LoadedPlugin {
  std::unique_ptr<PluginLibrary> library;
  UserFunction user_function = nullptr;
  AskUnload ask_unload = nullptr;  // none: it stays loaded to the end
};

bool load(const std::string& path, LoadedPlugin& plugin) {
  std::string error;
  plugin.library = load_plugin(path, error);
  if (!plugin.library) {
    std::fprintf(stderr, "morvex-host: %s\n", error.c_str());
    return false;
  }
  plugin.user_function = reinterpret_cast<UserFunction>(plugin.library->symbol("ufusr"));
  plugin.ask_unload = reinterpret_cast<AskUnload>(plugin.library->symbol("ufusr_ask_unload"));
  if (plugin.user_function == nullptr) {
    std::fprintf(stderr, "morvex-host: %s exports no ufusr\n", path.c_str());
    plugin.library.reset();
    return false;
  }
  return true;
}

int run_session(const RunnerOptions& options) {
  reset();
  // What the host cannot honour ends it before the plug-in is loaded.
  if (const std::optional<std::string> problem = code_page_problem()) {
    std::fprintf(stderr, "morvex-host: %s\n", problem->c_str());
    return kCannotStart;
  }
  if (options.journal) {
    if (const std::optional<std::string> problem = set_journal_file(*options.journal)) {
      std::fprintf(stderr, "morvex-host: cannot write the journal %s: %s\n",
                   options.journal->c_str(), problem->c_str());
      return kCannotStart;
    }
  }
  for (const std::string& rule : options.fail_rules) {
    if (const std::optional<std::string> problem = add_fail_rule(rule)) {
      std::fprintf(stderr, "morvex-host: --fail %s %s\n", rule.c_str(), problem->c_str());
      return kCannotStart;
    }
  }
  if (options.work_part) {
    const std::optional<std::string> error =
        options.display_part ? open_display_and_work_part(*options.display_part, *options.work_part)
                             : open_work_part(*options.work_part);
    if (error) {
      std::fprintf(stderr, "morvex-host: cannot open the %s %s\n",
                   options.display_part ? "displayed and work part" : "work part", error->c_str());
      return kCannotStart;
    }
  }

  const std::string path = options.plugin ? *options.plugin : default_plugin_path();
  LoadedPlugin plugin;
  for (int run = 1; run <= options.runs; ++run) {
    if (!plugin.library && !load(path, plugin)) return kCannotStart;
    std::string parameter = options.parameter;
    const int length = options.parameter_length.value_or(static_cast<int>(parameter.size()));
    // NX's buffer: the text padded with NULs to the length handed, and one more.
    if (static_cast<std::size_t>(length) >= parameter.size()) parameter.resize(length + 1, '\0');
    int return_code = 0;
    plugin.user_function(parameter.data(), &return_code, length);
    if (plugin.ask_unload != nullptr && plugin.ask_unload() == kUnloadImmediately) {
      plugin = LoadedPlugin{};
    }
  }
  plugin = LoadedPlugin{};

  std::optional<UndoResult> undone;
  if (options.undo) undone = UndoResult{undo_to_last_visible_mark()};

  int status = 0;
  if (options.save_work) {
    if (const std::optional<std::string> error = save_work_part()) {
      std::fprintf(stderr, "morvex-host: the work part was not saved: %s\n", error->c_str());
      status = kNotSaved;
    }
  }
  print_runner_report(undone);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    RunnerOptions options;
    if (const std::optional<int> status =
            parse_runner_options(argc, argv, options, std::cout, std::cerr)) {
      return *status;
    }
    return run_session(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "morvex-host: %s\n", error.what());
    return kCannotStart;
  }
}
