#include "web/page_keys.hpp"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <string>

#include "console/screen_text.hpp"

namespace varlock {

namespace {

EM_JS(void, ShowScreen, (const char* text), { Module.showScreen(UTF8ToString(text)); });

// The character of the next key, 0 for one without a character, or -1 when
// the page has no more keys to give.
EM_ASYNC_JS(int, WaitForKey, (), { return await Module.nextKey(); });

}  // namespace

Key PageKeys::NextKey(const Screen& screen) {
  ShowScreen(ScreenText(screen).c_str());
  const int key = WaitForKey();
  if (key < 0) return Key{0, true};
  return Key{static_cast<char32_t>(key), false};
}

}  // namespace varlock
