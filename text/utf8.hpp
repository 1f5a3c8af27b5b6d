// UTF-8, as the terminal sends it and the screen keeps it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varlock {

// Encodes one character as UTF-8.
std::string EncodeUtf8(char32_t ch);

// What a byte that is not UTF-8, or a character that cannot be shown in one
// cell, yields: a character of its own that is no part of any number.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// A byte that begins a character: the continuation bytes still to come, the
// bits it holds, and the range that the next byte may take, which excludes
// overlong forms, surrogates and code points beyond U+10FFFF.
struct Utf8Lead {
  int missing;
  char32_t bits;
  unsigned char lowest;
  unsigned char highest;
};

// The lead of `byte` (ASCII: nothing missing), or nothing for a byte that
// cannot begin a character.
std::optional<Utf8Lead> Utf8LeadOf(unsigned char byte);

// Decodes one UTF-8 sequence starting at text[i]; advances i. A malformed
// sequence yields U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// Whether the whole of `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace varlock
