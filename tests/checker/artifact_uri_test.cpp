// The SARIF address of a path, spelt out: each escape a URI needs, and the
// file: URI of an absolute path, in this flavour's paths.
#include "artifact_uri.h"

#include <gtest/gtest.h>

namespace morvex::checker::testing {
namespace {

TEST(ArtifactUri, EscapesWhatAUriReaderWouldTakeApart) {
  const struct {
    const char* shown;
    const char* uri;
  } cases[] = {
      {"cat/a.dat", "cat/a.dat"},
      {"d:data/a.dat", "d%3Adata/a.dat"},  // not the scheme "d"
      {"./d:data/a.dat", "./d%3Adata/a.dat"},
      {"cat/a#1?.dat", "cat/a%231%3F.dat"},
      {"cat/50%.dat", "cat/50%25.dat"},
      {"cat/a b+c;d=e@f.dat", "cat/a%20b%2Bc%3Bd%3De%40f.dat"},
      {"cat/\xC3\x98.dat", "cat/%C3%98.dat"},
      {"../~x-y_z.dat", "../~x-y_z.dat"},
#ifdef _WIN32
      {"cat\\a.dat", "cat/a.dat"},
      {"C:\\cat\\a b.dat", "file:///C:/cat/a%20b.dat"},
      {"Z:/tmp/a.dat", "file:///Z:/tmp/a.dat"},
      {"\\\\server\\share\\a.dat", "file://server/share/a.dat"},
#else
      {"cat/a\\b.dat", "cat/a%5Cb.dat"},  // a backslash is a character of a Linux name
      {"/tmp/cat/a b.dat", "file:///tmp/cat/a%20b.dat"},
      {"/tmp/d:data/\xD8.dat", "file:///tmp/d%3Adata/%D8.dat"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(artifact_uri(c.shown), c.uri) << c.shown;
}

}  // namespace
}  // namespace morvex::checker::testing
