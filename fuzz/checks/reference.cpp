#include "fuzz/checks/reference.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "console/console.hpp"
#include "fuzz/checks/check.hpp"

namespace varlock::checks {

namespace {

const std::regex& NumberGrammar() {
  static const std::regex grammar(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  return grammar;
}

std::string Describe(const ParsedNumber& number) {
  const char* status = number.status == NumberStatus::Valid      ? "Valid"
                       : number.status == NumberStatus::TooLarge ? "TooLarge"
                                                                 : "NotANumber";
  char text[80];
  std::snprintf(text, sizeof text, "%s %a (%.17g)", status, number.value, number.value);
  return text;
}

}  // namespace

ParsedNumber ReferenceParse(std::string_view run) {
  const std::string text(run);
  if (!std::regex_match(text, NumberGrammar())) return {NumberStatus::NotANumber, 0};
  // The fuzzers never change the locale, so strtod reads the C locale's point.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  Check(end == text.c_str() + text.size(), "strtod reads the whole of a number of the grammar");
  if (errno == ERANGE && std::isinf(value)) return {NumberStatus::TooLarge, 0};
  return {NumberStatus::Valid, value};
}

void CheckParseNumber(std::string_view run) {
  const ParsedNumber got = ParseNumber(run);
  const ParsedNumber want = ReferenceParse(run);
  const bool same_value = std::memcmp(&got.value, &want.value, sizeof got.value) == 0;
  if (got.status != want.status || (want.status == NumberStatus::Valid && !same_value)) {
    Fail("ParseNumber gives what the typed number means",
         "run \"" + std::string(run) + "\": got " + Describe(got) + ", want " + Describe(want));
  }
}

std::string Utf8(std::u32string_view characters) {
  std::string bytes;
  for (const char32_t ch : characters) {
    const auto put = [&](unsigned value) { bytes += static_cast<char>(value); };
    if (ch < 0x80) {
      put(ch);
    } else if (ch < 0x800) {
      put(0xC0 | (ch >> 6));
      put(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
      put(0xE0 | (ch >> 12));
      put(0x80 | ((ch >> 6) & 0x3F));
      put(0x80 | (ch & 0x3F));
    } else {
      put(0xF0 | (ch >> 18));
      put(0x80 | ((ch >> 12) & 0x3F));
      put(0x80 | ((ch >> 6) & 0x3F));
      put(0x80 | (ch & 0x3F));
    }
  }
  return bytes;
}

bool IsRunSeparator(char32_t ch) {
  return ch <= U' ' || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
}

bool ReferenceLine::Apply(char32_t key) {
  switch (key) {
    case U'\r':
    case U'\n':
      return true;
    case U'\b':
    case 0x7F:
      if (!characters_.empty()) characters_.pop_back();
      return false;
    case 0x1B:
      characters_.clear();
      return false;
    default:
      break;
  }
  if (key == 0) return false;  // a key without a character
  char32_t added = key;
  if (key < U' ' || key == 0x7F || (key >= 0x80 && key < 0xA0)) {
    added = U' ';  // a control separates what is typed on either side
  } else if (!TakesOneCell(key)) {
    // Which characters take one cell is the console's own table; that no
    // surrogate or non-character ever does is checked here.
    added = U'\uFFFD';
  } else {
    Check(key <= 0x10FFFF && !(key >= 0xD800 && key < 0xE000) && key != 0xFFFE && key != 0xFFFF,
          "no surrogate or non-character takes one cell");
  }
  if (characters_.size() < Console::kMaxLineLength) characters_ += added;
  return false;
}

}  // namespace varlock::checks
