/*
 * Makes a randomly named folder, reads and writes files below it by relative path, and deletes the
 * tree in the destructor. The other methods build on root_, which is set once the folder exists.
 */
#include "scratch_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include "native/wine_paths.h"
#endif

namespace morvex::testing {

ScratchFolder::ScratchFolder(std::string_view prefix) {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / (std::string(prefix) + "-" + std::to_string(random() % 100000000000ULL));
    std::error_code error;
    // True only when this call made the folder, so two tests running at once cannot share one. A
    // name already taken, or any other error, leads to another attempt.
    if (std::filesystem::create_directory(candidate, error)) {
      // canonical() needs an existing path, so it comes after the creation.
      root_ = std::filesystem::canonical(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch folder in " + base.string());
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // A folder made unreadable or unwritable by a test must not stop the
  // clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Done before the iterator moves on, because the next increment enters this folder and needs
    // the right to read it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
  }
  // The error_code form does not throw on a file system error, which matters in a destructor.
  std::filesystem::remove_all(root_, error);
}

std::filesystem::path ScratchFolder::write(const std::filesystem::path& relative,
                                           std::string_view bytes) const {
  const std::filesystem::path target = root_ / relative;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out errors still held in the buffer; a failed open shows up here as well.
  if (!out.flush()) throw std::runtime_error("cannot write " + target.string());
  return target;
}

std::string ScratchFolder::read(const std::filesystem::path& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string ScratchFolder::windows_path(const std::filesystem::path& relative) const {
  // Joining an empty path would leave a separator at the end, so the root is taken as it is.
  std::filesystem::path full = relative.empty() ? root_ : root_ / relative;
#ifdef _WIN32
  return full.make_preferred().u16string();
#else
  return std::filesystem::u8path(wine_paths::to_windows(full.u8string())).u16string();
#endif
}

}  // namespace morvex::testing
