// The round-trip baseline: a program that echoes each typed character and,
// at Enter, the whole line on the row below, through the terminal and
// nothing else. "q" ends it.
#include <termios.h>
#include <unistd.h>

#include <array>
#include <string>

namespace {

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

int main() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  termios keys = saved;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  WriteAll("\033[H\033[2J");  // a cleared screen tells that keys are read from now on

  std::string line;
  std::array<char, 256> input{};
  bool running = true;
  while (running) {
    const ssize_t count = read(STDIN_FILENO, input.data(), input.size());
    if (count <= 0) break;
    std::string output;
    for (ssize_t i = 0; i < count; ++i) {
      const char key = input[static_cast<std::size_t>(i)];
      if (key == 'q') {
        running = false;
        break;
      }
      if (key == '\r' || key == '\n') {
        // The line on the next row, then back to an empty typing row.
        output += "\r\n" + line + "\033[K\033[A\r\033[K";
        line.clear();
      } else if (key >= ' ' && key <= '~') {
        line += key;
        output += key;
      }
    }
    WriteAll(output);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
