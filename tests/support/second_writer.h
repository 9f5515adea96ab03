// Another writer in the work folder while an import runs: a colleague's
// import in the same second, a sync tool. At a chosen moment (right before
// the n-th call of a host function reaches the host) it makes one entry, a
// file or a link (to a file it makes beside it), where nothing stands; afterwards it tells whether
// every entry it made still stands as it made it. Harnesses call before_call from their wrappers of
// the host's calls.
#ifndef MORVEX_TESTS_SUPPORT_SECOND_WRITER_H
#define MORVEX_TESTS_SUPPORT_SECOND_WRITER_H

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvex::testing {

class SecondWriter {
 public:
  enum class Entry { file, link };

  struct Plan {
    std::string call;  // empty: the writer makes nothing
    int occurrence = 1;
    std::filesystem::path path;  // native
    Entry entry = Entry::file;
    std::string describe() const;
  };

  // Stands by until armed.
  void arm(Plan plan);

  // A host call is about to reach the host: makes the entry when it is the
  // planned one and nothing stands under the path.
  void before_call(std::string_view call);

  // The entries made, with what they held.
  const std::vector<std::filesystem::path>& made() const { return made_; }
  bool made(const std::filesystem::path& path) const;

  // Each entry made that is gone, is another entry now, or holds something
  // else; empty when all stand as made.
  std::string lost() const;

 private:
  struct Made {
    Entry entry = Entry::file;
    std::uintmax_t inode = 0;
    std::string content;  // a file's bytes, a link's target
  };
  static std::optional<Made> state_of(const std::filesystem::path& path, Entry entry);
  void note(const std::filesystem::path& path, Entry entry);

  std::optional<Plan> plan_;
  std::map<std::string, int> counts_;
  std::vector<std::filesystem::path> made_;
  std::vector<Made> states_;
};

}  // namespace morvex::testing

#endif
