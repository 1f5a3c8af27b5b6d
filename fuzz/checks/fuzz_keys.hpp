// Fuzz bytes as keys for the headless program, through the terminal's own
// key decoder, as if each byte had come on its own after the escape delay.
// ASCII bytes are the bytes of their own characters (so seed files read as
// what is typed), with NUL for a key that yields no character; bytes 0x80 to
// 0x9F are the keys that ASCII lacks; bytes 0xA0 to 0xBF are byte strings as
// terminals and pastes deliver them: escape sequences whose bytes come late,
// bytes that are not UTF-8, a paste with tabs and line feeds; bytes 0xC0 to
// 0xFF type whole lines that are hard to come upon byte by byte: a complete
// design, a line longer than the editor takes, numbers at the edges of the
// range of a double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varlock::checks {

// No script is longer than this many keys.
inline constexpr std::size_t kMaxScriptKeys = 5000;

std::u32string KeysFromBytes(const std::uint8_t* data, std::size_t size);

}  // namespace varlock::checks
