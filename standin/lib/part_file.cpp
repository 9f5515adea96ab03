/*
 * Turns JSON text into a PartContent and back, and replaces part files on disk. Reading finds the
 * file, parses it and checks each entry; the first bad one throws, and parse_part_file turns that
 * into a ReadProblem, so callers see no exception from malformed content. Writing formats the
 * whole text first and moves it into place through a temporary file. Keys that are not understood
 * travel along in PartContent::other, and a component's path is resolved on reading and named
 * again on writing, relative to where the file then lies.
 */
#include "part_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "expression_evaluator.h"
#include "path_mapping.h"
#include "session.h"

namespace morvex::standin {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Thrown by the checks below and caught in parse_part_file along with the JSON library's own
// exceptions; its text becomes PartFileRead::error.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The message is built even when the condition holds, so it may use only values that were checked
// before.
void require(bool condition, const std::string& what) {
  if (!condition) throw Malformed(what);
}

// Takes exactly N numbers, whole ones included: [0, 0, 5] becomes 0.0, 0.0, 5.0. The size is
// checked before any element is read.
template <std::size_t N>
std::array<double, N> numbers(const Json& value, const std::string& what) {
  require(value.is_array() && value.size() == N, what + " has " + std::to_string(N) + " numbers");
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    require(value[i].is_number(), what + " has " + std::to_string(N) + " numbers");
    out[i] = value[i].get<double>();
  }
  return out;
}

Expression expression_from(const Json& item) {
  require(item.is_object(), "an expression is an object");
  Expression expression;
  // contains comes first here and below because operator[] on a const JSON object must not be
  // asked for a key it lacks.
  require(item.contains("name") && item["name"].is_string(), "an expression has a name");
  expression.name = item["name"].get<std::string>();
  require(is_expression_name(expression.name), "bad expression name " + expression.name);
  require(item.contains("formula") && item["formula"].is_string(),
          "expression " + expression.name + " has a formula");
  expression.formula = item["formula"].get<std::string>();
  // A missing value and a null one both leave the optional empty, the state of an expression whose
  // evaluation failed.
  if (item.contains("value") && !item["value"].is_null()) {
    require(item["value"].is_number(), "the value of " + expression.name + " is a number");
    expression.value = item["value"].get<double>();
  }
  return expression;
}

Attribute attribute_from(const Json& item) {
  require(item.is_object(), "an attribute is an object");
  Attribute attribute;
  require(item.contains("title") && item["title"].is_string() &&
              !item["title"].get<std::string>().empty(),
          "an attribute has a title");
  attribute.title = item["title"].get<std::string>();
  // A missing type reads as empty text and ends in the refusal below; a type that is not text
  // makes value() throw, which parse_part_file catches as well.
  const std::string type = item.value("type", "");
  require(item.contains("value"), "attribute " + attribute.title + " has a value");
  if (type == "text") {
    require(item["value"].is_string(), "attribute " + attribute.title + " is text");
    attribute.type = AttributeType::text;
    attribute.text = item["value"].get<std::string>();
  } else if (type == "integer") {
    // A number written as 3.0 is refused: the parser holds it as floating point, not as an
    // integer.
    require(item["value"].is_number_integer(), "attribute " + attribute.title + " is an integer");
    attribute.type = AttributeType::integer;
    attribute.integer = item["value"].get<int>();
  } else {
    throw Malformed("attribute " + attribute.title + " is of type text or integer");
  }
  return attribute;
}

Component component_from(const Json& item, const std::string& folder) {
  require(item.is_object(), "a component is an object");
  Component component;
  require(
      item.contains("part") && item["part"].is_string() && !item["part"].get<std::string>().empty(),
      "a component names its part");
  component.part = item["part"].get<std::string>();
  // Both the spelling from the file and the resolved path are kept, so that component_reference
  // can later tell whether the spelling still fits.
  const std::optional<std::string> file = native_path_in(folder, component.part);
  require(file.has_value(), "component part " + component.part + " has no place here");
  component.file = *file;
  if (item.contains("instance_name")) {
    require(item["instance_name"].is_string(), "an instance name is text");
    component.instance_name = item["instance_name"].get<std::string>();
  }
  // The keys from here on may be absent; the component then keeps its defaults, a zero origin, the
  // identity orientation, layer -1 and no reference set.
  if (item.contains("origin")) component.origin = numbers<3>(item["origin"], "an origin");
  if (item.contains("orientation")) {
    component.orientation = numbers<9>(item["orientation"], "an orientation");
  }
  if (item.contains("layer")) {
    require(item["layer"].is_number_integer(), "a layer is an integer");
    component.layer = item["layer"].get<int>();
  }
  if (item.contains("reference_set") && !item["reference_set"].is_null()) {
    require(item["reference_set"].is_string(), "a reference set is text or null");
    component.reference_set = item["reference_set"].get<std::string>();
  }
  return component;
}

// A missing key counts as an empty list, so a part file of just {} is valid. The array is returned
// as a copy, which lives as long as the loop that walks it.
Json array_at(const Json& document, const char* key) {
  if (!document.contains(key)) return Json::array();
  require(document[key].is_array(), std::string(key) + " is an array");
  return document[key];
}

}  // namespace

// Example: /a/sub/x.prt written as "sub/x.prt" keeps that name while the assembly lies in /a.
// Saved to /b instead, the name would mean /b/sub/x.prt, and the relative path "../a/sub/x.prt"
// leads out of the folder, so the native path is written.
std::string component_reference(const Component& component, const std::string& assembly_file) {
  const std::string folder = folder_of(assembly_file);
  if (!component.part.empty() && native_path_in(folder, component.part) == component.file) {
    return component.part;
  }
  const fs::path file = fs::u8path(component.file);
  const fs::path relative = file.lexically_relative(fs::u8path(folder));
  // The relative path is empty when there is none, as between two Windows drives. The first
  // element is compared as a whole, so a folder named "..old" still counts as below.
  if (!relative.empty() && relative.begin()->u8string() != "..") {
    return relative.generic_u8string();
  }
  return component.file;
}

std::string folder_of(const std::string& file) { return fs::u8path(file).parent_path().u8string(); }

PartFileRead parse_part_file(const std::string& text, const std::string& folder) {
  PartFileRead read;
  try {
    Json document = Json::parse(text);
    require(document.is_object(), "a part file holds one object");
    std::unordered_set<std::string> names;
    for (const Json& item : array_at(document, "expressions")) {
      Expression expression = expression_from(item);
      // A name may occur once only, since the part's index holds one position for each name.
      // Titles are checked likewise below.
      require(names.insert(expression.name).second, "expression " + expression.name + " twice");
      read.content.expressions.push_back(std::move(expression));
    }
    std::unordered_set<std::string> titles;
    for (const Json& item : array_at(document, "attributes")) {
      Attribute attribute = attribute_from(item);
      require(titles.insert(attribute.title).second, "attribute " + attribute.title + " twice");
      read.content.attributes.push_back(std::move(attribute));
    }
    for (const Json& item : array_at(document, "components")) {
      read.content.components.push_back(component_from(item, folder));
    }
    // The lists just read must leave the document before it becomes other: format_part_file writes
    // those keys last, and a stale list would replace the current one.
    document.erase("expressions");
    document.erase("attributes");
    document.erase("components");
    read.content.other = std::move(document);
  } catch (const std::exception& error) {
    read.problem = ReadProblem::unreadable;
    read.error = error.what();
    // Entries read before the bad one are dropped, so a failed read never hands out half a part.
    read.content = PartContent{};
  }
  return read;
}

// Tells a missing file from one that is there but of no use: a folder under the name is
// unreadable, not missing. An empty file gets as far as the parser, which refuses it.
PartFileRead read_part_file(const std::string& file) {
  std::error_code error;
  const std::optional<std::string> on_disk = file_on_disk(file);
  if (!on_disk) {
    PartFileRead read;
    read.problem = ReadProblem::unreadable;
    read.error = "several files match the name in letter case, none exactly";
    return read;
  }
  const fs::path path = fs::u8path(*on_disk);
  if (!fs::is_regular_file(path, error)) {
    PartFileRead read;
    read.problem = fs::exists(path, error) ? ReadProblem::unreadable : ReadProblem::missing;
    read.error = read.problem == ReadProblem::missing ? "no such file" : "not a file";
    return read;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that could not be opened has its fail bit set without end of file, and is caught here.
  if (!in.good() && !in.eof()) {
    PartFileRead read;
    read.problem = ReadProblem::unreadable;
    read.error = "cannot be read";
    return read;
  }
  // The folder comes from the name asked for, not from the spelling found on disk, so component
  // paths follow the caller's spelling.
  return parse_part_file(text.str(), folder_of(file));
}

std::string format_part_file(const PartContent& content, const std::string& file) {
  Json document = Json::object();
  // An ordered JSON object keeps its members in a vector, so adding the next key may move this
  // array. The reference is good only until then; the same holds for the two below.
  Json& expressions = document["expressions"] = Json::array();
  for (const Expression& expression : content.expressions) {
    Json item;
    item["name"] = expression.name;
    item["formula"] = expression.formula;
    // Null stands for no value, and expression_from reads it back that way.
    item["value"] = expression.value ? Json(*expression.value) : Json(nullptr);
    expressions.push_back(std::move(item));
  }
  Json& attributes = document["attributes"] = Json::array();
  for (const Attribute& attribute : content.attributes) {
    Json item;
    item["title"] = attribute.title;
    if (attribute.type == AttributeType::text) {
      item["type"] = "text";
      item["value"] = attribute.text;
    } else {
      item["type"] = "integer";
      item["value"] = attribute.integer;
    }
    attributes.push_back(std::move(item));
  }
  Json& components = document["components"] = Json::array();
  for (const Component& component : content.components) {
    Json item;
    item["part"] = component_reference(component, file);
    item["instance_name"] = component.instance_name;
    item["origin"] = component.origin;
    item["orientation"] = component.orientation;
    item["layer"] = component.layer;
    item["reference_set"] =
        component.reference_set ? Json(*component.reference_set) : Json(nullptr);
    components.push_back(std::move(item));
  }
  if (content.other.is_object()) {
    // Unknown keys follow the three lists, in the order they were read.
    for (const auto& [key, value] : content.other.items()) document[key] = value;
  }
  // Bytes that are not valid UTF-8 become the replacement character; the default handler would
  // throw and the save would fail with an exception.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// The file a name stands for: a link is followed to the file it names, so
// that one file known under two names (as a name in other letter case is on
// Windows) stays one file when it is saved.
fs::path file_named_by(const fs::path& name) {
  fs::path path = name;
  std::error_code error;
  // The limit of eight hops ends the walk when links form a ring.
  for (int hops = 0; hops < 8 && fs::is_symlink(path, error); ++hops) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    // A relative target counts from the link's own folder: /a/x.prt linking to ../b/y.prt gives
    // /a/../b/y.prt.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

}  // namespace

std::optional<std::string> write_part_file(const std::string& file, const PartContent& content) {
  const std::optional<std::string> on_disk = file_on_disk(file);
  if (!on_disk) {
    return "cannot write " + file + ": several files match the name in letter case, none exactly";
  }
  // Links are resolved first because the rename below would otherwise replace the link itself and
  // leave the file it names unchanged.
  const fs::path path = file_named_by(fs::u8path(*on_disk));
  const std::string text = format_part_file(content, file);
  // A full disk: nothing of the file is left, whatever stood there stays.
  if (!Session::instance().disk_space().take(text.size())) {
    return "cannot write " + file + ": no space left on the disk";
  }
  // The temporary lies beside its target, x.prt.saving next to x.prt, so that the rename stays
  // within one file system.
  fs::path temporary = path;
  temporary += ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file;
    out << text;
    // Closing flushes the last buffered bytes, so a write error may show only now; the stream is
    // tested after it, and before the old file is touched.
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return "cannot write " + file;
    }
  }
  std::error_code error;
  // Until this succeeds the old file is intact; on failure only the temporary is removed.
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return "cannot write " + file + ": " + error.message();
  }
  // Reports the path actually written, after links, and only once the file is in place.
  note_file_written(path.u8string());
  return std::nullopt;
}

}  // namespace morvex::standin
