// The URL parser of the Windows flavour: the system's own (CreateUri), the
// one the shell and the browsers read addresses with.
#include <windows.h>
// After windows.h, which they need.
#include <oleauto.h>
#include <shlwapi.h>  // the URL_SCHEME values
#include <urlmon.h>

#include <string>
#include <string_view>

#include "platform/web_address.h"
#include "platform/win32/com_support.h"

namespace morvex {
namespace {

// A string the system allocated with SysAllocString.
class SystemString {
 public:
  SystemString() = default;
  ~SystemString() { SysFreeString(text_); }
  SystemString(const SystemString&) = delete;
  SystemString& operator=(const SystemString&) = delete;
  BSTR* put() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
  }
  bool empty() const { return text_ == nullptr || SysStringLen(text_) == 0; }

 private:
  BSTR text_ = nullptr;
};

}  // namespace

bool url_parser_reads_web_address(std::string_view ascii) {
  if (ascii.empty()) return false;
  const std::wstring text(ascii.begin(), ascii.end());
  // As written: nothing is decoded, added or made canonical first.
  win32::ComRef<IUri> uri;
  if (FAILED(CreateUri(text.c_str(), Uri_CREATE_NO_CANONICALIZE, 0, uri.put())) || !uri.get()) {
    return false;
  }
  DWORD scheme = URL_SCHEME_INVALID;
  if (FAILED(uri->GetScheme(&scheme)) ||
      (scheme != URL_SCHEME_HTTP && scheme != URL_SCHEME_HTTPS)) {
    return false;
  }
  SystemString host;
  return uri->GetHost(host.put()) == S_OK && !host.empty();
}

}  // namespace morvex
