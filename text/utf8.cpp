#include "text/utf8.hpp"

#include <array>

namespace varlock {

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::optional<Utf8Lead> Utf8LeadOf(unsigned char byte) {
  if (byte < 0x80) return Utf8Lead{0, byte, 0, 0};
  // The lead bytes, with the range that the byte after each may take.
  struct Row {
    unsigned char first, last;
    int missing;
    unsigned char lowest, highest;
  };
  constexpr std::array<Row, 8> kLeads{{
      {0xC2, 0xDF, 1, 0x80, 0xBF},
      {0xE0, 0xE0, 2, 0xA0, 0xBF},
      {0xE1, 0xEC, 2, 0x80, 0xBF},
      {0xED, 0xED, 2, 0x80, 0x9F},
      {0xEE, 0xEF, 2, 0x80, 0xBF},
      {0xF0, 0xF0, 3, 0x90, 0xBF},
      {0xF1, 0xF3, 3, 0x80, 0xBF},
      {0xF4, 0xF4, 3, 0x80, 0x8F},
  }};
  for (const Row& row : kLeads) {
    if (byte >= row.first && byte <= row.last) {
      return Utf8Lead{row.missing, static_cast<char32_t>(byte & (0x7Fu >> (row.missing + 1))),
                      row.lowest, row.highest};
    }
  }
  return std::nullopt;  // a continuation byte alone, C0, C1, F5 to FF
}

namespace {

// One character from text[i], advancing i past it; false, with i past the
// first byte only, for a malformed sequence.
bool DecodeOne(std::string_view text, std::size_t& i, char32_t& ch) {
  const std::optional<Utf8Lead> lead = Utf8LeadOf(static_cast<unsigned char>(text[i]));
  if (!lead || text.size() - i <= static_cast<std::size_t>(lead->missing)) {
    ++i;
    return false;
  }
  ch = lead->bits;
  unsigned char lowest = lead->lowest;
  unsigned char highest = lead->highest;
  for (int k = 1; k <= lead->missing; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if (next < lowest || next > highest) {
      ++i;
      return false;
    }
    ch = (ch << 6) | (next & 0x3Fu);
    lowest = 0x80;
    highest = 0xBF;
  }
  i += static_cast<std::size_t>(lead->missing) + 1;
  return true;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  char32_t ch = 0;
  return DecodeOne(text, i, ch) ? ch : kReplacementCharacter;
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  char32_t ch = 0;
  while (i < text.size()) {
    if (!DecodeOne(text, i, ch)) return false;
  }
  return true;
}

}  // namespace varlock
