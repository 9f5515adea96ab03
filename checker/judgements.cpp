#include "judgements.h"

#include <algorithm>

#include "download/line_classifier.h"
#include "import_rules.h"

namespace morvex::checker {
namespace {

char16_t folded(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// Near enough: no more than two edits, and fewer than the longer text's
// characters by a third.
bool near_enough(std::size_t halves, std::size_t length) {
  return halves > 0 && halves <= 4 && halves * 3 <= length * 4;
}

}  // namespace

std::size_t edit_halves(std::u16string_view a, std::u16string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = 2 * j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = 2 * i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1]                   ? 0
                                 : folded(a[i - 1]) == folded(b[j - 1]) ? 1
                                                                        : 2;
      const std::size_t best = std::min({row[j] + 2, row[j - 1] + 2, diagonal + change});
      diagonal = row[j];
      row[j] = best;
    }
  }
  return row[b.size()];
}

std::optional<std::u16string> nearest(std::u16string_view text,
                                      const std::vector<std::u16string>& candidates) {
  std::optional<std::u16string> best;
  std::size_t best_halves = 0;
  for (const std::u16string& candidate : candidates) {
    const std::size_t halves = edit_halves(text, candidate);
    if (!near_enough(halves, std::max(text.size(), candidate.size()))) continue;
    if (!best || halves < best_halves) {
      best = candidate;
      best_halves = halves;
    }
  }
  return best;
}

std::optional<std::u16string_view> near_miss_marker(std::u16string_view line) {
  for (const std::u16string_view marker :
       {kVersionStart, kVersionEnd, kProductStart, kProductEnd}) {
    if (line.size() + 2 < marker.size() || line.size() > marker.size() + 2) continue;
    if (near_enough(edit_halves(line, marker), marker.size())) return marker;
  }
  return std::nullopt;
}

std::optional<std::u16string> tail_shape_problem(std::u16string TailFields::*field,
                                                 std::u16string_view value,
                                                 std::u16string_view type_code) {
  const bool address = is_web_photo_address(std::u16string(value));
  if (field == &TailFields::isset) {
    if (value == u"0" || value == u"1") return std::nullopt;
    return u"is not 0 or 1";
  }
  if (field == &TailFields::type_attr) {
    if (value == type_code) return std::nullopt;
    return u"is not the type code \"" + std::u16string(type_code) + u"\"";
  }
  if (field == &TailFields::photo) {
    if (address || value.empty()) return std::nullopt;
    if (value == type_code) return u"is the type code, not an address";
    return std::nullopt;  // another address is the photo-address warning
  }
  if (address) return u"is an address";
  return std::nullopt;
}

bool looks_like_utf8(std::string_view bytes) {
  bool beyond_ascii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    std::size_t follow = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      follow = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      follow = 2;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      follow = 3;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= follow; ++k) {
      if (i + k >= bytes.size()) return false;
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    beyond_ascii = true;
    i += follow + 1;
  }
  return beyond_ascii;
}

bool looks_like_gbk(std::string_view bytes) {
  const auto in_pair_range = [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0xA1 && value <= 0xFE;
  };
  const auto ascii_letter_at = [&bytes](std::size_t at) {
    if (at >= bytes.size()) return false;
    const char c = bytes[at];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  bool pair = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) continue;
    if (!in_pair_range(bytes[i]) || i + 1 >= bytes.size() || !in_pair_range(bytes[i + 1])) {
      return false;
    }
    // Inside a word of Latin letters, as "Größe" in 1252.
    if ((i > 0 && ascii_letter_at(i - 1)) || ascii_letter_at(i + 2)) return false;
    pair = true;
    ++i;
  }
  return pair;
}

}  // namespace morvex::checker
