#!/usr/bin/env python3
"""Writes console/one_cell_ranges.hpp: the characters that fill exactly one
cell of a character screen, from the Unicode data of the Python that runs it.

    scripts/one_cell_table.py > console/one_cell_ranges.hpp && clang-format -i console/one_cell_ranges.hpp

A character takes one cell when it is assigned, is no control, format
character, mark, surrogate, private-use character or line or paragraph
separator, and is neither wide nor full-width. Terminals' width tables
(glibc's wcwidth, which tmux and most terminals use, and xterm.js's) disagree
with Unicode on a few more, which are left out too: the check of the table
against wcwidth is tests/console/typed_character_test.cpp, against the web
page's widget tests/web/typed_characters_test.py.
"""

import unicodedata

NOT_ONE_CELL_CATEGORIES = {"Cc", "Cf", "Cs", "Co", "Cn", "Mn", "Mc", "Me", "Zl", "Zp"}

# Unicode calls these narrow, but they are not drawn in one cell of their own:
LEFT_OUT = [
    (0x1160, 0x11FF, "Hangul jamo vowels and final consonants, joined into the syllable before"),
    (0xD7B0, 0xD7FF, "the same, extended"),
    (0x1F1E6, 0x1F1FF, "regional indicators, drawn in pairs as one flag"),
    (0x3248, 0x324F, "circled numbers on black squares: two cells in wcwidth and xterm.js"),
    (0x4DC0, 0x4DFF, "Yijing hexagram symbols: two cells in wcwidth and xterm.js"),
    (0x06DE, 0x06DE, "the Arabic start of rub el hizb: a combining mark in xterm.js"),
]


def takes_one_cell(code):
    ch = chr(code)
    if unicodedata.category(ch) in NOT_ONE_CELL_CATEGORIES:
        return False
    if unicodedata.east_asian_width(ch) in ("W", "F"):
        return False
    return not any(first <= code <= last for first, last, _ in LEFT_OUT)


def ranges():
    found = []
    for code in range(0x110000):
        if takes_one_cell(code):
            if found and found[-1][1] == code - 1:
                found[-1][1] = code
            else:
                found.append([code, code])
    return found


def main():
    table = ranges()
    print("// The characters that take one cell, as ranges of code points in order:")
    print(f"// written by scripts/one_cell_table.py from Unicode {unicodedata.unidata_version}.")
    print("#pragma once")
    print()
    print("#include <array>")
    print()
    print("namespace varlock {")
    print()
    print("struct CodeRange {")
    print("  char32_t first;")
    print("  char32_t last;")
    print("};")
    print()
    print(f"inline constexpr std::array<CodeRange, {len(table)}> kOneCellRanges{{{{")
    for first, last in table:
        print(f"    {{0x{first:04X}, 0x{last:04X}}},")
    print("}};")
    print()
    print("}  // namespace varlock")


if __name__ == "__main__":
    main()
