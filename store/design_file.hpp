// Design files: plain text, one "X = VALUE" a line, with "#" comments and
// blank lines; valid TOML and INI too. Values are written as the screen
// takes them (F in kilohertz, S the soil digit).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/design_parameters.hpp"
#include "model/design_values.hpp"

namespace varlock {

// Typed values by their place in kDesignValues; empty where none was given.
using TypedValues = std::array<std::optional<double>, kDesignValueCount>;

struct DesignFileReading {
  TypedValues values;
  std::string error;  // empty when the text was read; else the line and what is wrong
};

// What a soil type may be, for messages.
inline constexpr std::string_view kSoilTypes = "a soil type, one of 1, 2, 3, 4 or 5";

// Why `text` cannot be typed for `value`: not a number by the grammar of the
// entry prompts, too large, or for S not a soil type. Empty when it can, and
// `typed` is then its value.
std::string TypedValueRefusal(const DesignValue& value, std::string_view text, double& typed);

// Letters as a message lists them: "V, J, U".
std::string ListedLetters(std::string_view letters);

// Reads the values of a design file. A letter may be given in either case,
// once; each value follows the number grammar of the entry prompts, and S
// is one of the soil types 1 to 5.
DesignFileReading ReadDesignText(std::string_view text);

// The letters of the values not given, in kDesignLetters order.
std::string MissingLetters(const TypedValues& values);

// A design from typed values, each stored by the entry rules; every value
// must be given.
DesignParameters DesignFromTypedValues(const TypedValues& values);

// `text` with each value line holding the value of `design` and every other
// line (comments, blank lines, their order) as it was; the letters that had
// no line are appended. The text must have been read by ReadDesignText.
std::string RewriteDesignText(std::string_view text, const DesignParameters& design);

}  // namespace varlock
