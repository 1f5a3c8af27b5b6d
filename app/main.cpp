// VARLOCK: opens the terminal, runs the design cycle until the program ends,
// hands the terminal back and returns the program's exit status.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/terminal.hpp"
#include "shell/driver.hpp"

namespace {

constexpr int kRefusedStatus = 2;
constexpr int kFailedStatus = 1;

}  // namespace

int main() {
  // Before the terminal starts, so that characters beyond ASCII are shown and
  // measured as the terminal does. Where no locale is set at all, the
  // terminal is taken to be UTF-8, as the keys it sends are read.
  std::setlocale(LC_ALL, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }

  std::string refusal;
  const std::unique_ptr<varlock::Terminal> terminal = varlock::Terminal::Open(refusal);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return kRefusedStatus;
  }

  int status = kFailedStatus;
  std::string message;
  try {
    varlock::Console console(*terminal);
    varlock::RunDesignCycle(console);
  } catch (const varlock::ProgramEnd& end) {
    status = end.status;
    message = end.message;
  } catch (const std::exception& error) {
    message = std::string("varlock: unexpected error: ") + error.what();
  } catch (...) {
    message = "varlock: unexpected error";
  }

  // Quit leaves the screen cleared; every other end leaves the screen as it was.
  terminal->Close(status == 0);
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return status;
}
