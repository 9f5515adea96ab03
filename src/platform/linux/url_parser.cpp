// The URL parser of the Linux flavour: liburiparser, which reads RFC 3986.
#include <uriparser/Uri.h>

#include <string_view>

#include "common/case_rule.h"
#include "common/text.h"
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

}  // namespace

bool url_parser_reads_web_address(std::string_view ascii) {
  if (ascii.empty()) return false;
  ParsedUri parsed;
  if (!parsed.parse(ascii)) return false;
  const std::string_view scheme = text_of(parsed.uri().scheme);
  // uriparser's scheme is ASCII.
  const std::u16string wide_scheme = from_ascii(scheme);
  if (!equal_ignoring_case(wide_scheme, u"http") && !equal_ignoring_case(wide_scheme, u"https")) {
    return false;
  }
  return !text_of(parsed.uri().hostText).empty();
}

}  // namespace morvex
