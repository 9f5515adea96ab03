// The address of a file in a SARIF log, from its path as the report shows
// it: a relative path as a relative reference that an RFC 3986 reader
// resolves to that file against the folder the run began in, an absolute
// one as a file: URI. Every byte of a name that is not unreserved in a URI
// is percent-encoded, so that nothing in a name reads as a scheme (a colon
// in the first segment), a query, a fragment or, on Linux, a separator (a
// backslash, a character of the name there).
#ifndef MORVEX_CHECKER_ARTIFACT_URI_H
#define MORVEX_CHECKER_ARTIFACT_URI_H

#include <string>

namespace morvex::checker {

// shown: the path's bytes (UTF-8 on Windows).
std::string artifact_uri(const std::string& shown);

}  // namespace morvex::checker

#endif
