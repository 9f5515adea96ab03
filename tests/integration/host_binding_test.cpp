// The plug-in as a library on its own: it links against no host library and
// finds the host's calls in the process that loads it; without all of them it
// says so and touches nothing of the host.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_run.h"

namespace morvex::integration {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const char kTopPart[] = R"({"expressions": [], "attributes": [], "components": []})";

// Returns an empty list both when popen fails and when readelf prints no matching line, so a
// caller has to treat empty as a failure.
std::vector<std::string> needed_libraries(const std::string& library) {
  std::vector<std::string> needed;
  FILE* pipe = popen(("readelf -d '" + library + "'").c_str(), "r");
  if (pipe == nullptr) return needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string text = line;
    const std::size_t open = text.find("Shared library: [");
    if (open == std::string::npos) continue;
    // The marker "Shared library: [" is 17 characters long, so the name starts 17 past its
    // beginning and runs up to the closing bracket: "Shared library: [libc.so.6]" yields
    // "libc.so.6".
    const std::size_t start = open + 17;
    needed.push_back(text.substr(start, text.find(']', start) - start));
  }
  pclose(pipe);
  return needed;
}

TEST(HostBinding, ThePluginNeedsNoHostLibrary) {
  const std::vector<std::string> needed = needed_libraries(MORVEX_PLUGIN);
  // An empty list would let the loop below pass without having looked at a single name.
  ASSERT_THAT(needed, Not(IsEmpty())) << "readelf could not read " << MORVEX_PLUGIN;
  for (const std::string& library : needed) {
    EXPECT_THAT(library, Not(HasSubstr("nxstandin")));
    EXPECT_THAT(library, Not(HasSubstr("ufun")));
    EXPECT_THAT(library, Not(HasSubstr("ugopenint")));
  }
}

TEST(HostBinding, AHostWithoutOneCallGetsOneMessageAndNoCallAtAll) {
  Scratch scratch;
  scratch.write("mould/top.prt", kTopPart);
  // The work part is a valid one, so the missing call is the only reason for the plug-in to stop.
  const HostRun run = scratch.run_host(MORVEX_HOST_WITHOUT_UPDATE_EXE,
                                       {"--work", "mould/top.prt", "--runs", "2"}, "");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_THAT(run.calls(), IsEmpty()) << "not even UF_initialize";
  // Once for each invocation.
  const std::string message =
      "Morvex cannot run in this NX: the call UF_MODL_update was not found.\n";
  int shown = 0;
  for (std::size_t at = run.output.find(message); at != std::string::npos;
       at = run.output.find(message, at + 1)) {
    ++shown;
  }
  EXPECT_EQ(shown, 2) << run.output;
  EXPECT_THAT(run.output, HasSubstr("sessions opened 0, closed 0"));
  EXPECT_THAT(run.output, Not(HasSubstr("Please Select Download dat file")));
}

// The text a call writes to standard error.
template <class Call>
std::string standard_error_of(Call call) {
  // Text already buffered belongs to the real standard error and must leave before descriptor 2 is
  // switched.
  std::fflush(stderr);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("morvex-stderr-" + std::to_string(getpid())))
          .string();
  // The descriptor is redirected, not the stream, so the plug-in's output is caught however it
  // writes to descriptor 2. The copy kept here is the only way back to the real one.
  const int saved = dup(STDERR_FILENO);
  FILE* file = std::fopen(path.c_str(), "w");
  dup2(fileno(file), STDERR_FILENO);
  call();
  // What is still buffered has to reach the file before descriptor 2 is put back.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::fclose(file);
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  return text.str();
}

TEST(HostBinding, InAProcessWithoutAHostTheFirstCallIsNamedAndTheLibraryMayBeUnloaded) {
  // RTLD_NOW resolves every undefined function at load, so a plug-in that expected the loader to
  // supply a host call would fail here and not at its first use.
  void* plugin = dlopen(MORVEX_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  const auto ufusr = reinterpret_cast<void (*)(char*, int*, int)>(dlsym(plugin, "ufusr"));
  const auto ask_unload = reinterpret_cast<int (*)()>(dlsym(plugin, "ufusr_ask_unload"));
  ASSERT_NE(ufusr, nullptr);
  ASSERT_NE(ask_unload, nullptr);
  char parameter[] = "";
  // An arbitrary value other than 0, so that a write by the plug-in would show; it must still be 7
  // afterwards.
  int return_code = 7;
  const std::string said = standard_error_of([&] { ufusr(parameter, &return_code, 0); });
  // Equality, not a substring: with all calls absent, only the first is reported.
  EXPECT_EQ(said, "Morvex cannot run in this NX: the call UF_initialize was not found.\n");
  EXPECT_EQ(return_code, 7);
  EXPECT_EQ(ask_unload(), 1);
  EXPECT_EQ(dlclose(plugin), 0);
}

}  // namespace
}  // namespace morvex::integration
