// Every address of a SARIF log, resolved as RFC 3986 resolves a reference
// (uriparser, not a reading of our own) against the folder the run began
// in, names the very file the finding is about: relative paths as relative
// references, absolute ones as file: URIs, whatever the file's name holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <uriparser/Uri.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "checker_fixture.h"
#include "run_checker.h"

namespace morvex::checker::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The file a reference names, read from the base (a file: URI of a folder,
// ending in "/"), as a URI reader finds it; nothing when it is no URI
// reference, or resolves to another scheme than file:.
std::optional<fs::path> resolved(const std::string& reference, const std::string& base) {
  UriUriA relative{};
  UriUriA base_uri{};
  UriUriA absolute{};
  const char* error = nullptr;
  if (uriParseSingleUriA(&base_uri, base.c_str(), &error) != URI_SUCCESS) return std::nullopt;
  std::optional<fs::path> file;
  if (uriParseSingleUriA(&relative, reference.c_str(), &error) == URI_SUCCESS) {
    if (uriAddBaseUriA(&absolute, &relative, &base_uri) == URI_SUCCESS) {
      int length = 0;
      std::string text;
      if (uriToStringCharsRequiredA(&absolute, &length) == URI_SUCCESS) {
        text.resize(static_cast<std::size_t>(length) + 1);
        if (uriToStringA(text.data(), &absolute, length + 1, nullptr) == URI_SUCCESS) {
          text.resize(static_cast<std::size_t>(length));
        }
      }
      if (text.rfind("file:", 0) == 0) {
        std::string name(text.size() + 1, '\0');
        if (uriUriStringToUnixFilenameA(text.c_str(), name.data()) == URI_SUCCESS) {
          file = fs::path(name.c_str());
        }
      }
      uriFreeUriMembersA(&absolute);
    }
    uriFreeUriMembersA(&relative);
  }
  uriFreeUriMembersA(&base_uri);
  return file;
}

std::string file_uri_of_folder(const fs::path& folder) {
  std::string uri(folder.string().size() * 3 + 16, '\0');
  uriUnixFilenameToUriStringA(folder.c_str(), uri.data());
  return std::string(uri.c_str()) + "/";
}

// Names a URI reader would take apart: a scheme-like first segment, a
// backslash (a character of a Linux name), the characters a URI reserves,
// a space, a percent sign, letters beyond ASCII and a byte that is no UTF-8.
const char* const kAwkwardNames[] = {
    "d:data/pin.dat",     "back\\slash.dat", "a\\b/c.dat",       "hash#query?.dat",
    "per%25cent%.dat",    "sp ace.dat",      "semi;colon=@.dat", "\xC3\x98 pin [1].dat",
    "latin\xD8-1252.dat", "x:/y.dat",        "~tilde+plus.dat",  "it's,(so)!$&*.dat",
};

// The current folder changed for as long as it lives.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() {
    std::error_code ignored;
    fs::current_path(before_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

TEST(SarifAddresses, EachResolvesToItsFile) {
  ScratchCatalogue scratch;
  std::vector<fs::path> files;
  std::vector<std::string> relative;
  for (const char* name : kAwkwardNames) {
    files.push_back(scratch.put(name, "Version_Start\n"));
    relative.emplace_back(name);
  }
  // A catalogue finding's address, in a folder that reads as a scheme.
  const fs::path unused = scratch.put("d:data/unused:part.prt", "{}");
  const InFolder here(scratch.catalogue());
  std::vector<std::string> absolute;
  for (const fs::path& file : files) absolute.push_back(file.string());
  std::set<fs::path> in_the_folder(files.begin(), files.end());
  in_the_folder.insert({unused, scratch.catalogue() / "PIN.prt"});
  // Absolute paths are file: URIs, which need no base.
  const struct {
    std::vector<std::string> arguments;
    std::set<fs::path> reported;
    const char* uris_begin;
  } runs[] = {
      {relative, {files.begin(), files.end()}, ""},
      {{"d:data"}, {files.front(), unused}, ""},
      {{"."}, in_the_folder, "./"},
      {absolute, {files.begin(), files.end()}, "file:///"},
  };
  const std::string base = file_uri_of_folder(scratch.catalogue());
  for (const auto& run : runs) {
    SCOPED_TRACE(run.arguments.front());
    std::vector<std::string> arguments = run.arguments;
    arguments.insert(arguments.begin(), {"--format", "sarif"});
    const CheckerRun checked = run_program(arguments);
    ASSERT_EQ(checked.status, kSomeDoNotImport) << checked.err;
    const Json log = Json::parse(checked.out);
    std::set<fs::path> reached;
    for (const Json& result : log["runs"][0]["results"]) {
      const std::string uri = result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"];
      EXPECT_EQ(uri.rfind(run.uris_begin, 0), 0u) << uri;
      const std::optional<fs::path> file = resolved(uri, base);
      if (!file) {
        ADD_FAILURE() << uri << " is no reference to a file";
        continue;
      }
      bool known = false;
      for (const fs::path& wanted : run.reported) {
        std::error_code error;
        if (fs::equivalent(*file, wanted, error)) {
          reached.insert(wanted);
          known = true;
        }
      }
      EXPECT_TRUE(known) << uri << " resolves to " << *file;
    }
    EXPECT_EQ(reached, run.reported);
  }
}

}  // namespace
}  // namespace morvex::checker::testing
