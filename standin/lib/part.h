// A part as the stand-in holds it: what its JSON file says, plus the tags
// and names the session gives it while it is loaded.
#ifndef MORVEX_STANDIN_PART_H
#define MORVEX_STANDIN_PART_H

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvex::standin {

using Tag = unsigned int;

struct Expression {
  std::string name;
  std::string formula;
  std::optional<double> value;  // from the last evaluation; none when it failed
};

enum class AttributeType { text, integer };

struct Attribute {
  std::string title;
  AttributeType type = AttributeType::text;
  std::string text;
  int integer = 0;
};

struct Component {
  Tag tag = 0;
  std::string part;  // as written in the assembly's file
  std::string file;  // the native path it names
  std::string instance_name;
  std::array<double, 3> origin{};
  std::array<double, 9> orientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int layer = -1;
  std::optional<std::string> reference_set;
};

struct PartContent {
  std::vector<Expression> expressions;
  std::vector<Attribute> attributes;
  std::vector<Component> components;
  nlohmann::ordered_json other;  // keys we do not know, kept as they were
};

// Where each name stands in a list of the part, so that a call finds it
// without a scan.
using NamePositions = std::unordered_map<std::string, std::size_t>;

// Made and kept by the session (Session::load, rename, add_component), which
// keeps its indexes in step with the file and the lists.
struct Part {
  Tag tag = 0;
  std::string file;         // native, absolute; the next save writes here
  std::string file_key;     // name_key(file)
  Tag root_occurrence = 0;  // given on first request
  PartContent content;
  NamePositions expression_positions;  // by name, in content.expressions
  NamePositions attribute_positions;   // by title, in content.attributes
};

}  // namespace morvex::standin

#endif
