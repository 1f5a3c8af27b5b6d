// The design values for the page's own controls, from the model's table, so
// that the page never spells out a letter or a name of its own.
#include <emscripten/emscripten.h>

#include <string>

#include "model/design_values.hpp"

extern "C" {

// One line a value, in the order of the input panel: its letter, its name
// and its unit as typed (empty for a count or the soil type), tab-separated.
EMSCRIPTEN_KEEPALIVE const char* varlock_design_values() {
  static const std::string lines = [] {
    std::string joined;
    for (const varlock::DesignValue& value : varlock::kDesignValues) {
      joined += value.letter;
      joined += '\t';
      joined += value.name;
      joined += '\t';
      joined += value.typed_unit;
      joined += '\n';
    }
    return joined;
  }();
  return lines.c_str();
}
}
