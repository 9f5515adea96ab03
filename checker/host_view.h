// What the host received in one import, taken from the import's own telling
// as each host call ends: each text as the code page gave it, and why the
// host refused an edit, an attribute or the update, as it says.
#ifndef MORVEX_CHECKER_HOST_VIEW_H
#define MORVEX_CHECKER_HOST_VIEW_H

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver/import_observer.h"
#include "sent_expressions.h"

namespace morvex::checker {

struct ReceivedAttribute {
  Received title;
  bool integer = false;
  Received text;   // of a text attribute
  int number = 0;  // of an integer attribute
  // Why the host refused it (the part lacks it), or nothing.
  std::optional<std::u16string> refused;
};

template <>
struct ScratchRecord<ReceivedAttribute> {
  static void write(std::FILE* file, const ReceivedAttribute& attribute);
  static void read(std::FILE* file, ReceivedAttribute& attribute);
};

// A parameter list of a million lines is sent in tens of thousands of
// chunks.
using ReceivedAttributes = ScratchList<ReceivedAttribute>;

// The edits refused with one result and error, kept once however many.
struct RefusedEdit {
  std::size_t place = 0;  // of the first's parameter line, from 0
  int result = 0;
  std::u16string error;  // why the host refused it
  std::size_t count = 1;
  std::vector<std::size_t> more{};  // the next few of them, as places
};

// How many of the further edits refused alike are kept.
inline constexpr std::size_t kMoreRefusedEditsKept = 4;

// The stand-in's answer to an edit of an expression the part lacks.
inline constexpr int kNoSuchExpression = 3;

struct HostView {
  std::vector<Received> messages;
  std::vector<RefusedEdit> refused_edits;     // of non-null expressions
  std::vector<std::u16string> update_errors;  // of a model update that failed
  ReceivedAttributes attributes;
  bool saved = false;
  std::optional<Received> template_path;  // as the clone was given it
  std::optional<Received> new_part_path;  // as the copy was renamed
};

// Builds the view from what the import tells; text of the scratch work
// folder (scratch) in names and messages is shown as the real one's (real).
// The expressions edited are not kept: each goes to edited, with the place
// (from 0) of the parameter line it came from.
class HostViewBuilder {
 public:
  using Edited = std::function<void(std::size_t place, Received sent)>;
  HostViewBuilder(std::u16string scratch, std::u16string real, Edited edited);

  void message_shown(const Received& text);
  void template_cloned(const Received& template_path);
  // place: of the parameter line it came from, as the import told it.
  void expression_edited(std::size_t place, const Received& expression, int answer);
  void session_updated(int answer);
  void attribute_assigned(const AssignedAttribute& attribute, int answer);
  void part_renamed(const Received& new_path);
  void part_saved(int answer);

  HostView& view() { return view_; }

 private:
  Received shown(const Received& text) const;

  std::u16string scratch_;
  std::u16string real_;
  Edited edited_;
  HostView view_;
  // The place in refused_edits of each result and error.
  std::map<std::pair<int, std::u16string>, std::size_t> refusals_;
};

// text with every scratch replaced by real.
std::u16string in_real_folder(std::u16string text, const std::u16string& scratch,
                              const std::u16string& real);

}  // namespace morvex::checker

#endif
