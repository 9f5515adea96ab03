// A part as the stand-in holds it: what its JSON file says, plus the tags
// and names the session gives it while it is loaded.
#ifndef MORVEX_STANDIN_PART_H
#define MORVEX_STANDIN_PART_H

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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

struct Part {
  Tag tag = 0;
  std::string file;         // native, absolute; the next save writes here
  Tag root_occurrence = 0;  // given on first request
  PartContent content;
};

}  // namespace morvex::standin

#endif
