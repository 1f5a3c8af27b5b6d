// A KeyInput that plays back a fixed list of keys and then reports the end of
// input: the whole program runs headless under it, in tests and fuzzers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.hpp"

namespace varlock {

// A key script from a string literal, embedded U'\0' keys included.
template <std::size_t N>
std::u32string KeyScript(const char32_t (&keys)[N]) {
  return std::u32string(keys, N - 1);
}

class ScriptedKeys : public KeyInput {
 public:
  // One key per character; U'\0' stands for a key that yields no character.
  explicit ScriptedKeys(std::u32string keys = {}) : keys_(std::move(keys)) {}

  void Append(std::u32string_view keys) { keys_.append(keys); }
  std::size_t Remaining() const { return keys_.size() - next_; }

  Key NextKey(const Screen&) override {
    if (next_ >= keys_.size()) return Key{0, true};
    return Key{keys_[next_++], false};
  }

 private:
  std::u32string keys_;
  std::size_t next_ = 0;
};

}  // namespace varlock
