// UTF-8, as the terminal sends it and the screen keeps it.
#pragma once

#include <string>
#include <string_view>

namespace varlock {

// Encodes one character as UTF-8.
std::string EncodeUtf8(char32_t ch);

// Decodes one UTF-8 sequence starting at text[i]; advances i. A malformed
// sequence yields U+FFFD and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);

// Whether the whole of `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace varlock
