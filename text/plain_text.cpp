#include "text/plain_text.hpp"

namespace varlock {

std::string OneLine(std::string_view message) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  for (char ch : message) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      line += "\\n";
    } else if (ch == '\t') {
      line += "\\t";
    } else if (IsControl(byte)) {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0xf];
    } else {
      line += ch;
    }
  }
  return line;
}

std::string ListedWords(std::initializer_list<std::string_view> words, std::string_view last) {
  return ListedWords(
      words, +[](const std::string_view& word) { return word; }, last);
}

}  // namespace varlock
