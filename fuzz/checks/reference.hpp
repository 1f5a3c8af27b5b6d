// Reference models, written from the description of the behaviour and not
// from the code they check: what a typed run of characters means as a number,
// and what line the line editor builds from a sequence of keys.
#pragma once

#include <string>
#include <string_view>

#include "text/number_grammar.hpp"

namespace varlock::checks {

// The meaning of a run by the grammar of a number (a regular expression of
// it), its value from strtod in the C locale: correctly rounded, a value too
// small for a double reads as zero (or the nearest denormal), one too large
// is refused as TooLarge.
ParsedNumber ReferenceParse(std::string_view run);

// Aborts unless ParseNumber agrees with ReferenceParse, bit for bit.
void CheckParseNumber(std::string_view run);

// UTF-8 of a sequence of characters, encoded here independently of console/.
std::string Utf8(std::u32string_view characters);

// The blanks and control characters that separate typed numbers.
bool IsRunSeparator(char32_t ch);

// The line editor's line: characters that take one cell are added up to the
// longest line, a control character as a blank and any other as U+FFFD;
// Backspace (BS or DEL) removes the last one, Esc removes all, Enter (CR or
// LF) ends the line; a key without a character changes nothing.
class ReferenceLine {
 public:
  // Applies one key; true when it ended the line.
  bool Apply(char32_t key);
  const std::u32string& Characters() const { return characters_; }

 private:
  std::u32string characters_;
};

}  // namespace varlock::checks
