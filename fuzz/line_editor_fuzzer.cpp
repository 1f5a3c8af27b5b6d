// Arbitrary keys into the line editor behind a prompt: before every key the
// prompt row shows the prompt and the line as edited so far, wrapped and
// scrolled as the one-row prompt line does it, with the cursor behind it;
// each line read is the line the keys built; the end of the keys ends the
// program with status 1.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/scripted_keys.hpp"
#include "fuzz/checks/check.hpp"
#include "fuzz/checks/fuzz_keys.hpp"
#include "fuzz/checks/reference.hpp"
#include "fuzz/checks/screen_checks.hpp"
#include "layout/screen_layout.hpp"

namespace varlock::checks {
namespace {

// The prompt row as a one-row area shows it: a character on column 80 or a
// line end scrolls the row away and the next character goes to column 1.
struct PromptRow {
  std::u32string cells = std::u32string(Screen::kColumns, U' ');
  int column = 1;

  void Put(char32_t ch) {
    cells[static_cast<std::size_t>(column - 1)] = ch;
    if (column < Screen::kColumns) {
      ++column;
    } else {
      LineEnd();
    }
  }
  void LineEnd() {
    cells.assign(Screen::kColumns, U' ');
    column = 1;
  }
};

// Hands out the keys one by one; before each, compares the screen with the
// row that the reference line editor expects.
class EditorKeys : public KeyInput {
 public:
  explicit EditorKeys(std::u32string keys) : keys_(std::move(keys)) {}

  // A new line begins behind what the row shows now.
  void BeginLine(const PromptRow& before) {
    before_ = before;
    line_ = ReferenceLine();
  }

  Key NextKey(const Screen& screen) override {
    row_ = before_;
    for (const char32_t ch : line_.Characters()) row_.Put(ch);
    watch_.Look(screen);
    std::u32string shown;
    for (int column = 1; column <= Screen::kColumns; ++column) {
      shown += screen.At(column, Screen::kRows).ch;
    }
    if (shown != row_.cells || screen.CursorColumn() != row_.column ||
        screen.CursorRow() != Screen::kRows) {
      Fail("the prompt row shows the prompt and the line being edited",
           "shows \"" + Utf8(shown) + "\", cursor at " + std::to_string(screen.CursorColumn()) +
               "; want \"" + Utf8(row_.cells) + "\", cursor at " + std::to_string(row_.column));
    }
    if (next_ >= keys_.size()) return Key{0, true};
    const char32_t key = keys_[next_++];
    if (line_.Apply(key)) ended_ = line_;
    return Key{key, false};
  }

  // The last line that Enter ended.
  const ReferenceLine& EndedLine() const { return ended_; }

 private:
  std::u32string keys_;
  std::size_t next_ = 0;
  PromptRow before_;
  PromptRow row_;
  ReferenceLine line_;
  ReferenceLine ended_;
  ScreenWatch watch_;
};

void Run(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  // The first byte sets the prompt's length, so that wraps fall anywhere.
  const std::string prompt(data[0] % Screen::kColumns, '>');
  EditorKeys keys(KeysFromBytes(data + 1, size - 1));
  Console console(keys);
  SelectRegion(console, Region::PromptLine);
  try {
    for (;;) {
      PromptRow row;
      for (const char ch : prompt) row.Put(static_cast<char32_t>(ch));
      console.Write(prompt);
      keys.BeginLine(row);
      const std::string line = console.ReadLine();
      if (line != Utf8(keys.EndedLine().Characters())) {
        Fail("a line read is the line that the keys built",
             "read \"" + line + "\", want \"" + Utf8(keys.EndedLine().Characters()) + "\"");
      }
    }
  } catch (const ProgramEnd& end) {
    Check(end.status == 1, "the end of the keys ends the program with status 1");
  }
}

}  // namespace
}  // namespace varlock::checks

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  varlock::checks::Run(data, size);
  return 0;
}
