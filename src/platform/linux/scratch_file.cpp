#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace morvex {

// glibc's tmpfile makes its file in /tmp whatever TMPDIR says, so the file is
// made here in the folder TMPDIR names (/tmp when it is unset): without a
// name where the system can (O_TMPFILE), otherwise under a fresh name that
// is removed at once.
std::FILE* open_scratch_file() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    std::string name = (folder / "morvex-scratch-XXXXXX").string();
    descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    unlink(name.c_str());
  }
  std::FILE* file = fdopen(descriptor, "w+b");
  if (file == nullptr) close(descriptor);
  return file;
}

}  // namespace morvex
