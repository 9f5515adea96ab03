// One table of update addresses for both flavours: each system's URL parser
// must come to the same answer.
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "platform/web_address.h"

namespace morvex {
namespace {

TEST(WebAddress, OnlyAWholeHttpOrHttpsUrlWithAHostIsOne) {
  const struct {
    std::u16string address;
    bool web;
  } cases[] = {
      {u"https://vendor.example/update?v=2", true},
      {u"http://vendor.example", true},
      {u"HTTPS://VENDOR.EXAMPLE/", true},
      {u"Http://vendor.example:8080/a/b.html#part", true},
      {u"https://user:secret@vendor.example/", true},
      {u"https://192.0.2.7/update", true},
      {u"https://[2001:db8::7]/update", true},
      {u"https://vendor.example/a%20b;c=d&e=f+g,(h)*!$~_-.", true},
      {u"https://x", true},
      // Not http or https, or no host.
      {u"", false},
      {u"https://", false},
      {u"https:///update", false},
      {u"https://:443/update", false},
      {u"http:/vendor.example", false},
      {u"http:vendor.example", false},
      {u"ftp://vendor.example", false},
      {u"httpx://vendor.example", false},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"C:\\Windows\\notepad.exe", false},
      {u"\\\\server\\share\\setup.exe", false},
      {u"//vendor.example/update", false},
      {u"vendor.example/update", false},
      // White space, controls, quotes and backslashes anywhere.
      {u" https://vendor.example/", false},
      {u"https://vendor.example/ ", false},
      {u"https://vendor.example/a b", false},
      {u"https://vendor.example/\tb", false},
      {u"https://vendor.example/\u00A0", false},
      {u"https://vendor.example/\u3000", false},
      {u"https://vendor.example/\nfile:///c:/x", false},
      {u"https://vendor.example/\x1b[2J", false},
      {u"https://vendor.example/\x7f", false},
      {u"https://vendor.example/\u0085", false},
      {std::u16string(u"https://vendor.example/\0x", 25), false},
      {u"https://vendor.example/\" --x", false},
      {u"https://vendor.example/' --x", false},
      {u"https://vendor.example\\@evil.example/", false},
      {u"https://vendor.example/a\\b", false},
      // Characters no URL holds, and broken escapes.
      {u"https://vendor.example/caf\u00E9", false},
      {u"https://vendor.example/<script>", false},
      {u"https://vendor.example/a|b", false},
      {u"https://vendor.example/{a}", false},
      {u"https://vendor.example/a^b", false},
      {u"https://vendor.example/a`b", false},
      {u"https://vendor.example/%zz", false},
      {u"https://vendor.example/%4", false},
      // Structure only the parser sees.
      {u"https://vendor.example:80a/", false},
      {u"https://[2001:db8::7/update", false},
      {u"https://vendor.example/[x]", false},
      {u"https://vendor.example/?q=[1]", false},
      {u"https://vendor]example/", false},
      {u"https://[2001:db8::7]]/", false},
      {u"https://[2001:db8::7]:8443/update#top", true},
      {u"https://user@[2001:db8::7]/", true},
      {u"https://vendor.example/#a#b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_web_address(c.address), c.web) << to_utf8(c.address);
  }
}

}  // namespace
}  // namespace morvex
