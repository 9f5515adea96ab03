// The URL parser of the Linux flavour: liburiparser, which reads RFC 3986.
#include <uriparser/Uri.h>

#include <string_view>

#include "platform/web_address.h"

namespace morvex {
namespace {

// The members of a parsed URI, freed with it.
class ParsedUri {
 public:
  ParsedUri() = default;
  ~ParsedUri() {
    if (parsed_) uriFreeUriMembersA(&uri_);
  }
  ParsedUri(const ParsedUri&) = delete;
  ParsedUri& operator=(const ParsedUri&) = delete;

  // Whether the whole text is one URI.
  bool parse(std::string_view text) {
    const char* error = nullptr;
    parsed_ =
        uriParseSingleUriExA(&uri_, text.data(), text.data() + text.size(), &error) == URI_SUCCESS;
    return parsed_;
  }
  const UriUriA& uri() const { return uri_; }

 private:
  UriUriA uri_{};
  bool parsed_ = false;
};

std::string_view text_of(const UriTextRangeA& range) {
  if (range.first == nullptr || range.afterLast == nullptr) return {};
  return std::string_view(range.first, static_cast<std::size_t>(range.afterLast - range.first));
}

bool equal_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

bool url_parser_reads_web_address(std::string_view ascii) {
  if (ascii.empty()) return false;
  ParsedUri parsed;
  if (!parsed.parse(ascii)) return false;
  const std::string_view scheme = text_of(parsed.uri().scheme);
  if (!equal_ignoring_case(scheme, "http") && !equal_ignoring_case(scheme, "https")) return false;
  return !text_of(parsed.uri().hostText).empty();
}

}  // namespace morvex
