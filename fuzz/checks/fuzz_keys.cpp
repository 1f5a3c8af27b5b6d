#include "fuzz/checks/fuzz_keys.hpp"

#include <array>
#include <string_view>

#include "terminal/terminal_mapping.hpp"

namespace varlock::checks {

namespace {

// Keys for bytes 0x80 to 0x8F, repeated up to 0x9F.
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

// Bytes for 0xA0 to 0xAF, repeated up to 0xBF.
constexpr std::array<std::string_view, 16> kDelivered{
    "\x1BOQ",        // F2, its bytes late: Esc, then the rest (Q quits, unless consumed)
    "\x1BOR",        // F3 (R restarts)
    "\x1B[B",        // Down (B is the burial depth's letter)
    "\x1B[1;5C",     // Ctrl-Right
    "\x1BO2P",       // Shift-F1 as some terminals send it
    "\x1B[200~",     // a sequence that no key of terminfo sends
    "\x1B[",         // an introducer, continued by whatever follows
    "\xE9",          // a Latin-1 letter: no UTF-8
    "\x80",          // a continuation byte alone
    "\xF0\x9F\x98",  // a character broken off
    "\xED\xA0\x80",  // a surrogate
    "\xC0\xAF",      // an overlong form
    "\xC3\xA4",      // a letter beyond ASCII, whole
    "\xE4\xB8\x80",  // a wide character
    "1\xE9 2\r",     // a byte that is no UTF-8 amid numbers
    "31\t10\n10.4  2\r\n25\t\t30\n",  // a paste of six values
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
  KeyDecoder decoder;
  std::u32string keys;
  const auto type = [&](std::u32string_view typed) {
    for (const char32_t key : typed) decoder.Decoded(key, keys);
  };
  for (std::size_t i = 0; i < size && keys.size() < kMaxScriptKeys; ++i) {
    const std::uint8_t byte = data[i];
    if (byte < 0x80) {
      decoder.Byte(byte, keys);
    } else if (byte < 0xA0) {
      type(std::u32string_view(&kSpecialKeys[byte % kSpecialKeys.size()], 1));
    } else if (byte < 0xC0) {
      for (const char delivered : kDelivered[byte % kDelivered.size()]) {
        decoder.Byte(static_cast<unsigned char>(delivered), keys);
      }
    } else if (const std::size_t line = byte % kLines.size(); line == 1) {
      type(std::u32string(kLongLine, U'9') + U'\r');
    } else {
      type(kLines[line]);
    }
  }
  if (keys.size() > kMaxScriptKeys) keys.resize(kMaxScriptKeys);
  return keys;
}

}  // namespace varlock::checks
