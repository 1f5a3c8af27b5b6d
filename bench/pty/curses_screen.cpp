// The start-up and memory baseline: a minimal ncursesw program that paints
// one 80 x 25 screen of coloured text and ends at the first key.
#define NCURSES_WIDECHAR 1
#include <ncurses.h>

#include <array>
#include <clocale>
#include <cwchar>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  if (initscr() == nullptr) return 1;
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_YELLOW, COLOR_RED);
  init_pair(3, COLOR_BLACK, COLOR_CYAN);

  constexpr wchar_t kText[] = L"A minimal screen of coloured text, painted once. ";
  constexpr int kTextLength = static_cast<int>(sizeof kText / sizeof kText[0]) - 1;
  std::array<cchar_t, kColumns> row{};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const wchar_t text[2] = {kText[(r + c) % kTextLength], L'\0'};
      setcchar(&row[static_cast<std::size_t>(c)], text, r == 0 ? A_BOLD : A_NORMAL,
               static_cast<short>(1 + r % 3), nullptr);
    }
    mvwadd_wchnstr(stdscr, r, 0, row.data(), kColumns);
  }
  wmove(stdscr, kRows - 1, kColumns - 1);
  wrefresh(stdscr);

  wint_t key = 0;
  wget_wch(stdscr, &key);
  endwin();
  return 0;
}
