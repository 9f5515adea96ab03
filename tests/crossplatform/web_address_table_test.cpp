// One table of update addresses for both flavours: each system's URL parser
// and IDNA conversion must come to the same answer and the same text for
// the shell.
#include <gtest/gtest.h>

#include <string>

#include "common/text.h"
#include "platform/web_address.h"

namespace morvex {
namespace {

std::string shown(const std::optional<std::u16string>& opened) {
  return opened ? to_utf8(*opened) : "(not a web address)";
}

bool is_ascii(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c > 0x7F) return false;
  }
  return true;
}

TEST(WebAddress, OnlyAWholeHttpOrHttpsUrlWithAHostIsOne) {
  const struct {
    std::u16string address;
    bool web;
    // What the shell is handed, when not the address as written.
    std::u16string opened = {};
  } cases[] = {
      {u"https://vendor.example/update?v=2", true},
      {u"http://vendor.example", true},
      {u"HTTPS://VENDOR.EXAMPLE/", true},
      {u"Http://vendor.example:8080/a/b.html#part", true},
      {u"https://192.0.2.7/update", true},
      {u"https://[2001:db8::7]/update", true},
      {u"https://[::ffff:192.0.2.7]/", true},
      {u"https://vendor.example/a%20b;c=d&e=f+g,(h)*!$~_-.", true},
      {u"https://x", true},
      {u"https://my_host.vendor-1.example/", true},
      // Not http or https, or no host.
      {u"", false},
      {u"https://", false},
      {u"https:///update", false},
      {u"https://:443/update", false},
      {u"http:/vendor.example", false},
      {u"http:vendor.example", false},
      {u"ftp://vendor.example", false},
      {u"httpx://vendor.example", false},
      {u"http\u017F://vendor.example/", false},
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
      {u"https://[2001:db8::7]x/", false},
      {u"https://[2001:db8:::7]/", false},
      {u"https://vendor.example/[x]", false},
      {u"https://vendor.example/a/[x]?q", false},
      {u"https://vendor]example/", false},
      {u"https://[2001:db8::7]]/", false},
      {u"https://[2001:db8::7]:8443/update#top", true},
      {u"https://vendor.example/#a#b", false},
      // User information: the address would name one host and open another.
      {u"https://catalogue.example@evil.example/", false},
      {u"https://user:secret@vendor.example/", false},
      {u"https://@vendor.example/", false},
      {u"https://user@[2001:db8::7]/", false},
      {u"https://vendor.example%40evil.example/", false},
      // Hosts that are percent-encoded, empty, only dots, with empty labels
      // or with characters no host name holds.
      {u"https://%76endor.example/", false},
      {u"https://vendor%2Eexample/", false},
      {u"https://[fe80::1%25eth0]/", false},
      {u"https://./", false},
      {u"https://../update", false},
      {u"https://.../", false},
      {u"https://.vendor.example/", false},
      {u"https://vendor..example/", false},
      {u"https://vendor.example./", false},
      {u"https://vendor.example.:443/", false},
      {u"https://a!b.example/", false},
      {u"https://$(id).example/", false},
      {u"https://vendor.example;evil.example/", false},
      {u"https://vendor~1.example/", false},
      {u"https://vendor'.example/", false},
      // Ports from 1 to 65535, written.
      {u"https://vendor.example:/", false},
      {u"https://vendor.example:/update", false},
      {u"https://vendor.example:0/", false},
      {u"https://vendor.example:65536/", false},
      {u"https://vendor.example:99999999999999999999/", false},
      {u"https://vendor.example:-1/", false},
      {u"https://vendor.example:+80/", false},
      {u"https://vendor.example:80:80/", false},
      {u"https://[2001:db8::7]:/", false},
      {u"https://[2001:db8::7]:0/", false},
      {u"https://vendor.example:1/", true},
      {u"https://vendor.example:65535/", true},
      {u"https://vendor.example:08080/", true},
      // IPvFuture literals.
      {u"https://[v1.fe]/", false},
      {u"https://[V7.a:b]/update", false},
      {u"https://[]/", false},
      // Internationalised hosts: each label beyond ASCII as IDNA writes it;
      // ASCII labels as written.
      {u"https://b\u00FCcher.example/katalog", true, u"https://xn--bcher-kva.example/katalog"},
      {u"https://B\u00DCCHER.Example/", true, u"https://xn--bcher-kva.Example/"},
      {u"https://cafe\u0301.example/", true, u"https://xn--caf-dma.example/"},
      {u"https://\u043F\u0440\u0438\u043C\u0435\u0440.\u0438\u0441\u043F\u044B\u0442\u0430\u043D"
       u"\u0438\u0435/",
       true, u"https://xn--e1afmkfd.xn--80akhbyknj4f/"},
      {u"https://\u4F8B\u3048.\u30C6\u30B9\u30C8/", true, u"https://xn--r8jz45g.xn--zckzah/"},
      {u"https://\u4F8B\u3048\u3002\u30C6\u30B9\u30C8/", true, u"https://xn--r8jz45g.xn--zckzah/"},
      {u"https://\u0645\u062B\u0627\u0644.example/", true, u"https://xn--mgbh0fb.example/"},
      {u"https://m\u00FCnchen.example:8443/x", true, u"https://xn--mnchen-3ya.example:8443/x"},
      {u"https://\uFF56endor.example/", true, u"https://vendor.example/"},
      // Not a host IDNA writes alike everywhere, or at all.
      {u"https://\u2603.example/", false},
      {u"https://\U0001F600.example/", false},
      {u"https://vendor.example\u2215evil.example/", false},
      // A label written as IDNA writes one must be one: "xn--" and what
      // decodes to the label itself.
      {u"https://xn--zz.example/", false},
      {u"https://xn--.example/", false},
      {u"https://XN--.example/", false},
      {u"https://xn--bcher-kva.example/katalog", true, u"https://xn--bcher-kva.example/katalog"},
      {u"https://XN--BCHER-KVA.example/", true, u"https://XN--BCHER-KVA.example/"},
      // IDNA maps U+013F to "l" and a middle dot, which may not stand after
      // an "r": what it would write is no label.
      {u"https://r\u013F.example/", false},
      {u"https://ve\u0177.r\u017Feuate.r\u017Ce\u0177.r\u013F", false},
      {u"https://vendor\uFF0Fevil.example/", false},
      {u"https://stra\u00DFe.example/", false},
      {u"https://a\u0645\u062B\u0627\u0644.example/", false},
      {u"https://-b\u00FC.example/", false},
      {u"https://b\u00FC-.example/", false},
      {u"https://ab--\u00FC.example/", false},
      {u"https://a$\u00FC.example/", false},
      {u"https://vendor\u200B.example/", false},
      {u"https://b\u00FC." + std::u16string(60, u'\u00FC') + u"/", false},
      {u"https://\u00FC@vendor.example/", false},
      {u"https://vendor.example:\uFF18\uFF10/", false},
      // Beyond ASCII in the path, the query and the fragment: as UTF-8,
      // percent-encoded.
      {u"https://vendor.example/caf\u00E9", true, u"https://vendor.example/caf%C3%A9"},
      {u"https://vendor.example/stra\u00DFe?gr\u00F6\u00DFe=M8#ma\u00DF", true,
       u"https://vendor.example/stra%C3%9Fe?gr%C3%B6%C3%9Fe=M8#ma%C3%9F"},
      {u"https://vendor.example/\u76EE\u5F55?\u540D=\u5024", true,
       u"https://vendor.example/%E7%9B%AE%E5%BD%95?%E5%90%8D=%E5%80%A4"},
      {u"https://vendor.example/\U0001D400", true, u"https://vendor.example/%F0%9D%90%80"},
      {u"https://vendor.example/M8\u00D720%C3%A9", true,
       u"https://vendor.example/M8%C3%9720%C3%A9"},
      {u"https://b\u00FCcher.example/b\u00FCcher", true,
       u"https://xn--bcher-kva.example/b%C3%BCcher"},
      // ... but no character that is invisible, turns the text's direction,
      // stands for no character or is no character.
      {u"https://vendor.example/\u202Egnp.exe", false},
      {u"https://vendor.example/a\u200Fb", false},
      {u"https://vendor.example/\u2066x", false},
      {u"https://vendor.example/\uFEFF", false},
      {u"https://vendor.example/a\u00ADb", false},
      {u"https://vendor.example/\uFFFD", false},
      {u"https://vendor.example/\uFDD0", false},
      {u"https://vendor.example/\uFFFF", false},
      {u"https://vendor.example/\uE000", false},
      {u"https://vendor.example/\U000E0041", false},
      {u"https://vendor.example/a" + std::u16string(1, char16_t{0xD800}) + u"b", false},
      {u"https://vendor.example/" + std::u16string(1, char16_t{0xDC00}), false},
      // Apostrophes, and square brackets in the query and the fragment.
      {u"https://vendor.example/o'brien?q='x'#'", true},
      {u"https://vendor.example/?q=[1]&r[]=2#[top]", true},
      {u"https://vendor.example/list#[a]", true},
      {u"https://vendor.example/?q=[\u00E9]", true, u"https://vendor.example/?q=[%C3%A9]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.address));
    const std::optional<std::u16string> opened = web_address_for_shell(c.address);
    EXPECT_EQ(is_web_address(c.address), c.web);
    if (!c.web) {
      EXPECT_EQ(shown(opened), shown(std::nullopt));
      continue;
    }
    EXPECT_EQ(shown(opened), to_utf8(c.opened.empty() ? c.address : c.opened));
    // The shell's text is ASCII and a web address handed on as it is.
    if (opened) {
      EXPECT_TRUE(is_ascii(*opened));
      EXPECT_EQ(shown(web_address_for_shell(*opened)), shown(opened));
    }
  }
}

}  // namespace
}  // namespace morvex
