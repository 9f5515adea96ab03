// One clone operation: the set of parts to copy (a template and the parts
// its components name), how to name the copies and where to write them.
// It never overwrites a file: a name that is taken is a naming failure, and
// then nothing is written at all.
#ifndef MORVEX_STANDIN_CLONE_OPERATION_H
#define MORVEX_STANDIN_CLONE_OPERATION_H

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "part.h"

namespace morvex::standin {

// Status codes of naming failures.
inline constexpr int kCloneMissingPart = 1;
inline constexpr int kCloneTargetExists = 2;
inline constexpr int kCloneNoDirectory = 3;
inline constexpr int kCloneDuplicateTarget = 4;
inline constexpr int kCloneBadName = 5;
inline constexpr int kCloneWriteFailed = 6;

// What could not be named or copied: names are native paths where they
// have one, otherwise as given.
struct CloneFailure {
  int status = 0;
  std::string input;
  std::string output;
};

class CloneOperation {
 public:
  static constexpr int kActionClone = 0;
  static constexpr int kNamingByRule = 2;
  static constexpr int kRuleAppendBeforeExtension = 1;

  bool is_open() const { return open_; }
  void begin();
  void end() { *this = CloneOperation(); }

  // Adds a part file and, recursively, the part files its components name.
  // Answers the files that are missing or unreadable (which make the clone
  // fail); `file` is nothing when the given name has no place here.
  std::vector<std::string> add_assembly(const std::optional<std::string>& file,
                                        const std::string& given_name);
  bool set_action(int action);
  void set_naming(int technique) { naming_ = technique; }
  // Answers the parts the rule cannot name.
  std::vector<CloneFailure> set_name_rule(const std::string& added_text);
  void set_directory(const std::string& given_directory) { directory_ = given_directory; }

  bool performed() const { return performed_; }
  bool is_empty() const { return members_.empty(); }
  // Copies the set, or writes nothing and answers why not.
  std::vector<CloneFailure> perform();

 private:
  struct Member {
    std::string file;  // native, or the name as given when missing
    bool missing = false;
    PartContent content;
  };
  void add_member(const std::string& file, bool missing, std::vector<std::string>& problems);
  std::string target_name(const std::string& file) const;

  bool open_ = false;
  bool performed_ = false;
  std::vector<Member> members_;
  std::unordered_map<std::string, std::size_t> members_by_key_;  // name_key of their files
  int naming_ = kNamingByRule;
  std::optional<std::string> added_text_;
  std::optional<std::string> directory_;
};

}  // namespace morvex::standin

#endif
