#include "fuzz/checks/fuzz_keys.hpp"

#include <array>
#include <string_view>

namespace varlock::checks {

namespace {

// Keys for bytes 0x80 to 0x8F, repeated up to 0xBF.
constexpr std::array<char32_t, 16> kSpecialKeys{
    U'\0',      // a key that yields no character (an arrow, a function key)
    U'\x1B',    // Esc
    U'\b',      // Backspace
    U'\x7F',    // Backspace as DEL
    U'\r',      // Enter
    U'\u00E4',  // a letter outside ASCII
    U'\u4E00',  // a wide character
    U'\uFFFD',  // the replacement character
    U'\U0001F600',
    U'\xD800',    // a lone surrogate, no character at all
    U'\x85',      // a C1 control
    U'\x110000',  // beyond Unicode
    U'\u00A0',    // a no-break space
    U'\uFFFF',    // a non-character
    U'\u2212',    // the minus sign that looks like a hyphen
    U'\uFF11',    // a full-width digit one
};

// Lines for bytes 0xC0 to 0xCF, repeated up to 0xFF.
constexpr std::array<std::u32string_view, 16> kLines{
    U"31\r10\r10.4\r2\r25\r30\r30\r2\r50\r3300\r200\r137\r100\r",  // the worked design
    U"",                                                           // a line too long, below
    U"1e308\r",
    U"1e309\r",
    U"4.9e-324\r",
    U"-0\r",
    U"1e-400\r",
    U"12 34 56\r",
    U"0\r",
    U"-5\r",
    U"nan\r",
    U"-inf\r",
    U"1.7976931348623157e308\r",
    U"-1.7976931348623159e308\r",
    U"3000\r",
    U"0.0000000000000000000000001e-300\r",
};

constexpr std::size_t kLongLine = 300;

}  // namespace

std::u32string KeysFromBytes(const std::uint8_t* data, std::size_t size) {
  std::u32string keys;
  for (std::size_t i = 0; i < size && keys.size() < kMaxScriptKeys; ++i) {
    const std::uint8_t byte = data[i];
    if (byte < 0x80) {
      keys += static_cast<char32_t>(byte);
    } else if (byte < 0xC0) {
      keys += kSpecialKeys[byte % kSpecialKeys.size()];
    } else if (const std::size_t line = byte % kLines.size(); line == 1) {
      keys.append(kLongLine, U'9');
      keys += U'\r';
    } else {
      keys += kLines[line];
    }
  }
  if (keys.size() > kMaxScriptKeys) keys.resize(kMaxScriptKeys);
  return keys;
}

}  // namespace varlock::checks
