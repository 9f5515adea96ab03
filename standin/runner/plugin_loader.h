// Loading the plug-in library and finding its entry points, as NX does.
#ifndef MORVEX_STANDIN_RUNNER_PLUGIN_LOADER_H
#define MORVEX_STANDIN_RUNNER_PLUGIN_LOADER_H

#include <memory>
#include <string>

namespace morvex::standin {

class PluginLibrary {
 public:
  virtual ~PluginLibrary() = default;  // unloads the library
  // The address of an exported function, or null.
  virtual void* symbol(const char* name) = 0;
};

// Loads a library by its UTF-8 path; null and an error text on failure.
std::unique_ptr<PluginLibrary> load_plugin(const std::string& path, std::string& error);

// The plug-in's default file name, beside morvex-host.
std::string default_plugin_path();

}  // namespace morvex::standin

#endif
