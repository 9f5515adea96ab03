// Part files: JSON, as standin/README.md describes them.
#ifndef MORVEX_STANDIN_PART_FILE_H
#define MORVEX_STANDIN_PART_FILE_H

#include <optional>
#include <string>

#include "part.h"

namespace morvex::standin {

enum class ReadProblem { none, missing, unreadable };

struct PartFileRead {
  ReadProblem problem = ReadProblem::none;
  std::string error;  // what went wrong, for people
  PartContent content;
};

// Reads the part file at a native path; component files are resolved
// against the file's folder.
PartFileRead read_part_file(const std::string& file);

// Parses a part file's text; for read_part_file and the tests.
PartFileRead parse_part_file(const std::string& text, const std::string& folder);

// The text of a part file that lies at `file`: pretty-printed, in a fixed
// key order, attributes and components in their order. A component keeps
// the name it was written with while that still names its file from here.
std::string format_part_file(const PartContent& content, const std::string& file);

// How an assembly at `assembly_file` names a component's file: the name
// it was written with while that still names the file from there, else
// relative to the assembly's folder when the file lies below it, else the
// native path.
std::string component_reference(const Component& component, const std::string& assembly_file);

// Writes the whole file or, failing, leaves what was there. Answers an
// error text, or nothing.
std::optional<std::string> write_part_file(const std::string& file, const PartContent& content);

// The folder of a native path.
std::string folder_of(const std::string& file);

}  // namespace morvex::standin

#endif
