/*
 * Starts a program with a pipe as its standard input and a file for its output and errors, then
 * writes the answers into the pipe. If a step fails before the process exists, the constructor
 * returns with process_ still null, and both wait and the destructor then have nothing to act on.
 * A child that outstays its limit is ended by wait, but the process handle stays open until the
 * destructor closes it.
 */
#include "child_process.h"

namespace morvex::testing {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  HANDLE* put() {
    reset();
    return &handle_;
  }
  void reset() {
    // Both empty forms are skipped: null from the constructor or reset, and INVALID_HANDLE_VALUE
    // from a failed CreateFileW.
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::filesystem::path build_programs_folder() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path();
}

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::wstring& arguments,
                           const std::filesystem::path& folder, const std::string& answers,
                           const std::filesystem::path& output_file) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  Handle input_read, input_write;
  if (!CreatePipe(input_read.put(), input_write.put(), &inherited, 0)) return;
  // The child must not inherit the writing end. Holding a copy of it, the child would keep its own
  // input open and wait for more instead of reaching the end.
  SetHandleInformation(input_write.get(), HANDLE_FLAG_INHERIT, 0);
  Handle output(CreateFileW(output_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (output.get() == INVALID_HANDLE_VALUE) return;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input_read.get();
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  // The quotes keep a program path with spaces together as one argument. CreateProcessW may write
  // into this text, so it needs a buffer of its own.
  std::wstring command = L"\"" + program.wstring() + L"\" " + arguments;
  PROCESS_INFORMATION information{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      folder.c_str(), &startup, &information)) {
    return;
  }
  CloseHandle(information.hThread);
  process_ = information.hProcess;
  id_ = information.dwProcessId;

  // The answers are small; the pipe holds them all before the child reads.
  DWORD written = 0;
  WriteFile(input_write.get(), answers.data(), static_cast<DWORD>(answers.size()), &written,
            nullptr);
}

ChildProcess::~ChildProcess() {
  if (!process_) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 10000);
  }
  CloseHandle(process_);
}

std::optional<DWORD> ChildProcess::wait(DWORD limit_milliseconds) {
  if (!process_) return std::nullopt;
  if (WaitForSingleObject(process_, limit_milliseconds) != WAIT_OBJECT_0) {
    TerminateProcess(process_, 1);
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

}  // namespace morvex::testing
