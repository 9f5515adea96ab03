/*
 * Loads the plug-in with dlopen and ties the handle to an object, so that destroying the object
 * closes the library. Addresses got from symbol must not be used after that.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "plugin_loader.h"

namespace morvex::standin {
namespace {

class PosixLibrary : public PluginLibrary {
 public:
  explicit PosixLibrary(void* handle) : handle_(handle) {}
  ~PosixLibrary() override { dlclose(handle_); }
  void* symbol(const char* name) override { return dlsym(handle_, name); }

 private:
  void* handle_;
};

std::string executable_folder() {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the length it returns.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return ".";
  const std::string path(buffer, static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::unique_ptr<PluginLibrary> load_plugin(const std::string& path, std::string& error) {
  // RTLD_NOW makes an unresolved symbol fail here, with a reason from dlerror, instead of at its
  // first call.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "cannot load " + path;
    return nullptr;
  }
  return std::make_unique<PosixLibrary>(handle);
}

std::string default_plugin_path() { return executable_folder() + "/morvex.so"; }

}  // namespace morvex::standin
