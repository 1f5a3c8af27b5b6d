// The pseudo-terminal benchmark. It runs the built program and two minimal
// reference programs on pseudo-terminals of 80 x 25 and measures, side by
// side in one run, what a user at the terminal waits for and receives:
//   - a value change, from the Enter that ends a new frequency to the next
//     command prompt complete on the terminal, against the round trip of a
//     program that echoes one line;
//   - the bytes of that change against one full paint of the design screen;
//   - start-up, from exec to the first page complete on the terminal, and
//     peak resident memory over a whole session, against a minimal ncursesw
//     program.
// Prints one "name=value" per line on stdout, progress on stderr.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "full_paint.hpp"
#include "key_cycle.hpp"
#include "pty_session.hpp"
#include "vt_screen.hpp"

namespace varlock::bench {

namespace {

using namespace std::chrono_literals;

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr Clock::duration kSilence = 300ms;
constexpr Clock::duration kTimeout = 10s;

constexpr std::string_view kCommandPrompt =
    " Select from T,H,V,J,U,N,L,D,B,S,C,W,F,P    or R(e-start), Q(uit) ...  ";
// The fourteen values of a worked design, from the title page's "E" on; the
// soil type is a key without Enter.
constexpr std::string_view kWorkedDesign =
    "31\r10\r10.4\r2\r25\r30\r30\r2\r50\r"
    "3"
    "300\r200\r137\r100\r";

struct Options {
  std::string program = VARLOCK_PROGRAM;
  std::string echo_line = VARLOCK_ECHO_LINE;
  std::string curses_screen = VARLOCK_CURSES_SCREEN;
  int changes = 500;
  int warm_up = 20;
  int starts = 30;
  int sessions = 5;
  std::string only;  // "changes", "start-up" or "memory": that one alone
};

[[noreturn]] void Usage() {
  std::cerr << "usage: varlock_pty_bench [--changes N] [--starts N] [--sessions N]\n"
               "                         [--only changes|start-up|memory]\n"
               "                         [--program PATH] [--echo-line PATH]"
               " [--curses-screen PATH]\n";
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) Usage();
    const std::string value = argv[++i];
    const auto count = [&value] {
      const int number = std::atoi(value.c_str());
      if (number < 1) Usage();
      return number;
    };
    if (name == "--changes") {
      options.changes = count();
    } else if (name == "--starts") {
      options.starts = count();
    } else if (name == "--sessions") {
      options.sessions = count();
    } else if (name == "--only") {
      if (value != "changes" && value != "start-up" && value != "memory") Usage();
      options.only = value;
    } else if (name == "--program") {
      options.program = value;
    } else if (name == "--echo-line") {
      options.echo_line = value;
    } else if (name == "--curses-screen") {
      options.curses_screen = value;
    } else {
      Usage();
    }
  }
  return options;
}

double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Nearest rank: the smallest value with at least the fraction `q` at or below it.
double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

template <typename T>
std::vector<double> AsDoubles(const std::vector<T>& values) {
  return std::vector<double>(values.begin(), values.end());
}

void Report(std::string_view name, double value) {
  std::printf("%.*s=%.6g\n", static_cast<int>(name.size()), name.data(), value);
  std::fflush(stdout);
}

bool ShowsCommandPrompt(const VtScreen& screen) {
  return screen.RowText(kRows - 1).starts_with(kCommandPrompt) && screen.CursorRow() == kRows - 1 &&
         screen.CursorColumn() == static_cast<int>(kCommandPrompt.size());
}

void Expect(bool condition, const std::string& what, const VtScreen& screen) {
  if (!condition) throw std::runtime_error(what + ":\n" + Picture(screen));
}

// Waits for the first screen of a program: learned by silence the first
// time, and then that exact screen. Returns the time from exec.
double AwaitFirstScreen(PtySession& session, std::optional<Snapshot>& first,
                        const std::string& name) {
  if (!first) {
    Expect(session.Settle(kSilence, kTimeout) && !session.OutputEnded(), name + " showed no screen",
           session.Screen());
    first = session.Screen().Shot();
  } else {
    const Snapshot& want = *first;
    Expect(
        session.WaitFor([&want](const VtScreen& screen) { return screen.Shows(want); }, kTimeout),
        name + " did not show its first screen again", session.Screen());
  }
  return std::chrono::duration<double, std::micro>(session.LastArrival() - session.Started())
      .count();
}

void ExpectCleanExit(const ExitReport& report, const std::string& name) {
  if (!report.exited || !WIFEXITED(report.status) || WEXITSTATUS(report.status) != 0) {
    throw std::runtime_error(name + " did not exit with status 0 after its quit key");
  }
}

// From the title page to the command prompt of the worked design.
void EnterWorkedDesign(PtySession& session) {
  session.Send("E");
  Expect(session.Settle(kSilence, kTimeout), "no entry screen after E", session.Screen());
  session.Send(kWorkedDesign);
  Expect(session.WaitFor(ShowsCommandPrompt, kTimeout),
         "no command prompt after the fourteen values", session.Screen());
  session.Quiet(kSilence);
}

KeyCycle FrequencyChanges(PtySession& session) {
  return KeyCycle(
      session, "value change",
      {{"F", false}, {"136", false}, {"\r", true}, {"F", false}, {"137", false}, {"\r", true}},
      ShowsCommandPrompt);
}

KeyCycle EchoedLines(PtySession& session) {
  return KeyCycle(session, "echo", {{"136", false}, {"\r", true}, {"137", false}, {"\r", true}},
                  [](const VtScreen& screen) { return screen.RowText(1).starts_with("13"); });
}

long OwnAnonymousResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("RssAnon:")) return std::stol(line.substr(8));
  }
  return -1;
}

void MeasureValueChanges(const Options& options) {
  std::cerr << "value changes: " << options.changes << " against as many echoed lines\n";
  PtySession program(options.program, kColumns, kRows);
  std::optional<Snapshot> title;
  AwaitFirstScreen(program, title, "the program");
  EnterWorkedDesign(program);
  PtySession echo(options.echo_line, kColumns, kRows);
  std::optional<Snapshot> cleared;
  AwaitFirstScreen(echo, cleared, "the echo program");
  echo.Send("137\r");  // as the program, begin with 137 shown
  Expect(echo.Settle(kSilence, kTimeout), "the echo program echoed nothing", echo.Screen());

  KeyCycle changes = FrequencyChanges(program);
  KeyCycle lines = EchoedLines(echo);
  // Side by side: one change, then one echoed line, so that the load of a
  // shared machine falls on both alike.
  for (int i = 0; i < options.warm_up || !changes.Learned() || !lines.Learned(); ++i) {
    changes.NextTimed();
    lines.NextTimed();
  }
  changes.Forget();
  lines.Forget();
  while (changes.Microseconds().size() < static_cast<std::size_t>(options.changes)) {
    changes.NextTimed();
    lines.NextTimed();
  }
  changes.Close();
  lines.Close();

  Report("echo_round_trip_median_us", Median(lines.Microseconds()));
  Report("echo_round_trip_p99_us", Percentile(lines.Microseconds(), 0.99));
  Report("value_change_samples", static_cast<double>(changes.Microseconds().size()));
  Report("value_change_median_us", Median(changes.Microseconds()));
  Report("value_change_p99_us", Percentile(changes.Microseconds(), 0.99));
  Report("value_change_bytes_median", Median(AsDoubles(changes.Bytes())));
  Report("value_change_bytes_max", Percentile(AsDoubles(changes.Bytes()), 1.0));

  // One full paint of the design screen as it stands, two ways: written
  // tightly from the screen model (and shown to paint that screen on a fresh
  // terminal), and as the program repaints it after the window was too small.
  const Snapshot design = changes.Current();
  const std::string paint = FullPaint(design);
  VtScreen painted(kColumns, kRows);
  painted.Feed(paint);
  if (!painted.Shows(design)) {
    throw std::runtime_error("the full paint written from the screen shows another screen:\n" +
                             Differences(painted, design));
  }
  Report("full_paint_compact_bytes", static_cast<double>(paint.size()));
  program.Resize(kColumns, kRows - 1);
  program.Settle(kSilence, 2s);
  program.Resize(kColumns, kRows);
  const std::size_t before = program.BytesReceived();
  const bool repainted = program.Settle(kSilence, 2s);
  if (repainted && program.Screen().Shows(design)) {
    Report("full_paint_program_bytes", static_cast<double>(program.BytesReceived() - before));
  } else {
    std::cerr << "the program did not repaint the design screen after a resize ("
              << (repainted ? "another screen" : "no output") << "):\n"
              << Picture(program.Screen()) << Differences(program.Screen(), design);
  }

  program.Send("Q");
  ExpectCleanExit(program.Finish(kTimeout), "the program");
  echo.Send("q");
  ExpectCleanExit(echo.Finish(kTimeout), "the echo program");
}

void MeasureStartUp(const Options& options) {
  std::cerr << "start-up: " << options.starts << " starts of each\n";
  std::optional<Snapshot> program_first;
  std::optional<Snapshot> reference_first;
  std::vector<double> program_times;
  std::vector<double> reference_times;
  // The first start of each learns its first screen and is not counted.
  for (int i = 0; i <= options.starts; ++i) {
    {
      PtySession program(options.program, kColumns, kRows);
      const double elapsed = AwaitFirstScreen(program, program_first, "the program");
      program.Send("Q");
      ExpectCleanExit(program.Finish(kTimeout), "the program");
      if (i > 0) program_times.push_back(elapsed);
    }
    {
      PtySession reference(options.curses_screen, kColumns, kRows);
      const double elapsed = AwaitFirstScreen(reference, reference_first, "the ncursesw program");
      reference.Send("q");
      ExpectCleanExit(reference.Finish(kTimeout), "the ncursesw program");
      if (i > 0) reference_times.push_back(elapsed);
    }
  }
  Report("startup_samples", static_cast<double>(program_times.size()));
  Report("startup_program_median_us", Median(program_times));
  Report("startup_reference_median_us", Median(reference_times));
}

void MeasureMemory(const Options& options) {
  std::cerr << "memory: " << options.sessions << " whole sessions of each\n";
  std::vector<double> program_peaks;
  std::vector<double> program_marks;
  std::vector<double> reference_peaks;
  std::vector<double> reference_marks;
  std::optional<Snapshot> program_first;
  std::optional<Snapshot> reference_first;
  for (int i = 0; i < options.sessions; ++i) {
    {
      // Title page, the worked design, twenty changes, quit.
      PtySession program(options.program, kColumns, kRows);
      AwaitFirstScreen(program, program_first, "the program");
      EnterWorkedDesign(program);
      KeyCycle changes = FrequencyChanges(program);
      for (int change = 0; change < 20; ++change) changes.NextTimed();
      program_marks.push_back(static_cast<double>(program.PeakResidentFromProc()));
      program.Send("Q");
      const ExitReport report = program.Finish(kTimeout);
      ExpectCleanExit(report, "the program");
      program_peaks.push_back(static_cast<double>(report.peak_resident_kib));
    }
    {
      PtySession reference(options.curses_screen, kColumns, kRows);
      AwaitFirstScreen(reference, reference_first, "the ncursesw program");
      reference_marks.push_back(static_cast<double>(reference.PeakResidentFromProc()));
      reference.Send("q");
      const ExitReport report = reference.Finish(kTimeout);
      ExpectCleanExit(report, "the ncursesw program");
      reference_peaks.push_back(static_cast<double>(report.peak_resident_kib));
    }
  }
  Report("memory_program_maxrss_kib", Median(program_peaks));
  Report("memory_reference_maxrss_kib", Median(reference_peaks));
  Report("memory_program_vmhwm_kib", Median(program_marks));
  Report("memory_reference_vmhwm_kib", Median(reference_marks));
  // What a fork copies of this harness counts towards a child's maxrss.
  Report("harness_anonymous_resident_kib", static_cast<double>(OwnAnonymousResidentKib()));
}

}  // namespace

}  // namespace varlock::bench

int main(int argc, char** argv) {
  using namespace varlock::bench;
  const Options options = ParseOptions(argc, argv);
  try {
    const auto wanted = [&options](std::string_view name) {
      return options.only.empty() || options.only == name;
    };
    if (wanted("start-up")) MeasureStartUp(options);
    if (wanted("memory")) MeasureMemory(options);
    if (wanted("changes")) MeasureValueChanges(options);
  } catch (const std::exception& failure) {
    std::cerr << "varlock_pty_bench: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
