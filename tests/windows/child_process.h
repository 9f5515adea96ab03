// A program of the build started the way a person starts it from a console:
// in a folder of its own, its answers on standard input, its output kept.
#ifndef MORVEX_TESTS_WINDOWS_CHILD_PROCESS_H
#define MORVEX_TESTS_WINDOWS_CHILD_PROCESS_H

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace morvex::testing {

// The folder of the test programs, where the build puts every program.
std::filesystem::path build_programs_folder();

class ChildProcess {
 public:
  // Starts program with the arguments (one command-line text) in folder,
  // writes answers to its standard input and closes it; standard output and
  // error go to output_file.
  ChildProcess(const std::filesystem::path& program, const std::wstring& arguments,
               const std::filesystem::path& folder, const std::string& answers,
               const std::filesystem::path& output_file);
  ~ChildProcess();  // a child still running is ended
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  // The exit code, or nothing when it did not end in time (it is ended then).
  std::optional<DWORD> wait(DWORD limit_milliseconds);

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

}  // namespace morvex::testing

#endif
