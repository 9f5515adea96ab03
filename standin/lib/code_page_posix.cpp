#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "code_page.h"

namespace morvex::standin {
namespace {

std::string iconv_name_from_environment() {
  const char* setting = std::getenv("MORVEX_CODEPAGE");
  std::string text = setting != nullptr && *setting != '\0' ? setting : "1252";
  if (text.find_first_not_of("0123456789") != std::string::npos) return text;
  if (text == "65001") return "UTF-8";
  if (text == "936") return "GBK";
  return "CP" + text;
}

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (is_open()) iconv_close(handle_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool is_open() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; answers errno of the stop (0 when all went).
  int convert(const char*& in, std::size_t& in_left, std::string& out) {
    char buffer[256];
    while (in_left > 0) {
      char* in_pointer = const_cast<char*>(in);
      char* out_pointer = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t done = iconv(handle_, &in_pointer, &in_left, &out_pointer, &out_left);
      in = in_pointer;
      out.append(buffer, static_cast<std::size_t>(out_pointer - buffer));
      if (done != static_cast<std::size_t>(-1)) break;
      if (errno != E2BIG) return errno;
    }
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    return 0;
  }

 private:
  iconv_t handle_;
};

void append_utf8(std::string& out, unsigned code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// Length of the UTF-8 sequence at text[0] and its code point; 1 and the
// byte itself for something that is not UTF-8.
std::size_t utf8_sequence(std::string_view text, unsigned& code_point) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) {
    code_point = lead;
    return 1;
  }
  code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      code_point = lead;
      return 1;
    }
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return length;
}

class Converter {
 public:
  Converter()
      : name_(iconv_name_from_environment()), to_utf8_("UTF-8", name_), from_utf8_(name_, "UTF-8") {
    if (!to_utf8_.is_open() || !from_utf8_.is_open()) {
      std::fprintf(stderr, "[stand-in] unknown code page %s: bytes are taken as Latin-1\n",
                   name_.c_str());
    }
  }

  std::string to_utf8(std::string_view text) {
    std::string out;
    if (!to_utf8_.is_open()) {
      for (char c : text) append_utf8(out, static_cast<unsigned char>(c));
      return out;
    }
    const char* in = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      if (to_utf8_.convert(in, left, out) == 0) break;
      append_utf8(out, static_cast<unsigned char>(*in));
      ++in;
      --left;
    }
    return out;
  }

  std::string from_utf8(std::string_view text) {
    std::string out;
    while (!text.empty()) {
      const char* in = text.data();
      std::size_t left = text.size();
      if (from_utf8_.is_open() && from_utf8_.convert(in, left, out) == 0) break;
      text.remove_prefix(text.size() - left);
      unsigned code_point = 0;
      const std::size_t length = utf8_sequence(text, code_point);
      const bool own_byte = code_point < 0x100 && (!from_utf8_.is_open() || undefined(code_point));
      out.push_back(own_byte ? static_cast<char>(code_point) : '?');
      text.remove_prefix(length);
    }
    return out;
  }

 private:
  bool undefined(unsigned byte) {
    const char single = static_cast<char>(byte);
    const char* in = &single;
    std::size_t left = 1;
    std::string ignored;
    return to_utf8_.convert(in, left, ignored) == EILSEQ;
  }

  std::string name_;
  Iconv to_utf8_;
  Iconv from_utf8_;
};

std::unique_ptr<Converter>& converter() {
  static std::unique_ptr<Converter> instance;
  if (!instance) instance = std::make_unique<Converter>();
  return instance;
}

}  // namespace

std::string utf8_from_host(std::string_view host_text) { return converter()->to_utf8(host_text); }

std::string host_from_utf8(std::string_view utf8) { return converter()->from_utf8(utf8); }

void reload_code_page() { converter().reset(); }

}  // namespace morvex::standin
