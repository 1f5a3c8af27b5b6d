// What one typed character is, the same in every face: the terminal and the
// web page hand the console the characters as typed, and the console makes
// them keys by these rules, so that the same keys give the same screen.
#pragma once

namespace varlock {

// Control characters that keys yield; every other key yields its character,
// or nothing (ch == 0) for a key such as an arrow or a function key.
inline constexpr char32_t kBackspaceKey = U'\b';
inline constexpr char32_t kEnterKey = U'\r';
inline constexpr char32_t kEscapeKey = U'\x1B';

// Whether `ch` fills exactly one cell of the screen in every face: no
// control, format character, combining mark, wide (漢), emoji or unassigned
// character, and none that terminals' width tables take as two cells.
bool TakesOneCell(char32_t ch);

// The key that a typed character yields: Backspace for ^H and DEL, Enter for
// CR and LF, a control character itself, nothing for nothing, and the
// replacement character for one that does not take one cell. That one is not
// dropped, which would join the digits on either side into one number.
char32_t KeyOfCharacter(char32_t ch);

}  // namespace varlock
