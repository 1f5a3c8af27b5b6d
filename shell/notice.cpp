#include "shell/notice.hpp"

#include <string_view>
#include <vector>

#include "layout/screen_layout.hpp"
#include "text/utf8.hpp"

namespace varlock {

namespace {

constexpr std::string_view kMore = " ...";
constexpr std::string_view kLast = "  (any key)";
// The longest piece of a notice on one prompt line: one character short of
// the row, so that the line never wraps, with the blank before it and the
// end after it.
constexpr std::size_t kRoom = 79 - 1 - kLast.size();

std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) DecodeUtf8(text, i);
  return count;
}

// `text` in pieces of at most kRoom characters, broken after a blank where
// there is one.
std::vector<std::string> Pieces(std::string_view text) {
  std::vector<std::string> pieces;
  while (Characters(text) > kRoom) {
    std::size_t end = 0;
    std::size_t blank = std::string_view::npos;
    for (std::size_t count = 0; count < kRoom; ++count) {
      if (text[end] == ' ') blank = end;
      DecodeUtf8(text, end);
    }
    const bool at_blank = blank != std::string_view::npos && blank > 0;
    pieces.emplace_back(text.substr(0, at_blank ? blank : end));
    text.remove_prefix(at_blank ? blank + 1 : end);
  }
  pieces.emplace_back(text);
  return pieces;
}

}  // namespace

void ShowNotice(Console& console, std::string& notice) {
  if (notice.empty()) return;
  const std::vector<std::string> pieces = Pieces(notice);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SelectRegion(console, Region::PromptLine);
    console.Write(" ");
    console.Write(pieces[i]);
    console.Write(i + 1 < pieces.size() ? kMore : kLast);
    console.ReadKey();
  }
  notice.clear();
}

}  // namespace varlock
