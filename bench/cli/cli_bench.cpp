// A sweep of a million designs to CSV by the built program against a
// million bare evaluations of the same designs, side by side in one run:
//   - bare: EvaluateDesign on each design of the grid, on one core, in
//     this process;
//   - sweep: `varlock sweep` of the same grid to /dev/null, pinned to one
//     core, to two, and to every core this process may use.
// Rounds alternate the four so that the machine's load falls on all alike;
// medians are reported. Prints one "name=value" per line on stdout, progress
// on stderr.
//
//   cli_bench [--rounds N] [--program PATH]
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/design_request.hpp"
#include "model/evaluate_design.hpp"

namespace varlock::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The worked design over a grid of 1000 radial counts by 1000 frequencies.
const std::string kDesign = VARLOCK_WORKED_DESIGN;
const std::vector<std::string> kGrid{"N=1:1000:1", "F=100:1099:1"};

// Runs the program with its output to /dev/null, on the given cores; the
// seconds it took.
double RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const cpu_set_t& cores) {
  std::vector<char*> argv;
  std::vector<std::string> owned{program};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    sched_setaffinity(0, sizeof cores, &cores);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "cli_bench: " << program << " failed\n";
    std::exit(1);
  }
  return seconds;
}

// The bare evaluations of every design of the grid; the sum keeps the
// compiler from leaving any out.
double BareEvaluations(const DesignRequest& request, double& checksum) {
  TypedDesign typed;
  DesignParameters design;
  DesignResults results;
  const Clock::time_point start = Clock::now();
  for (std::size_t number = 0; number < request.design_count; ++number) {
    TypedDesignAt(request, number, typed);
    for (std::size_t i = 0; i < kDesignValues.size(); ++i) {
      SetDesignValue(design, kDesignValues[i], typed[i]);
    }
    EvaluateDesign(design, results);
    checksum += results.RadiatedFraction;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Report(std::string_view name, double value) {
  std::cout << name << "=" << value << "\n";
}

cpu_set_t FirstCores(const std::vector<int>& usable, std::size_t count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (std::size_t i = 0; i < count && i < usable.size(); ++i) CPU_SET(usable[i], &set);
  return set;
}

}  // namespace

int Main(int argc, char** argv) {
  int rounds = 7;
  std::string program = VARLOCK_PROGRAM;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    if (name == "--rounds") {
      rounds = std::max(1, std::atoi(argv[i + 1]));
    } else if (name == "--program") {
      program = argv[i + 1];
    } else {
      std::cerr << "usage: cli_bench [--rounds N] [--program PATH]\n";
      return 2;
    }
  }

  const std::string& design = kDesign;
  std::vector<std::string> sweep{"sweep", design, "--format", "csv"};
  sweep.insert(sweep.end(), kGrid.begin(), kGrid.end());
  DesignRequest request;
  std::string error;
  std::vector<std::string> request_arguments{design};
  request_arguments.insert(request_arguments.end(), kGrid.begin(), kGrid.end());
  if (!ReadDesignRequest(request_arguments, true, request, error)) {
    std::cerr << "cli_bench: " << error << "\n";
    return 1;
  }

  cpu_set_t all;
  sched_getaffinity(0, sizeof all, &all);
  std::vector<int> usable;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) usable.push_back(cpu);
  }
  const std::vector<std::size_t> core_counts{1, 2, usable.size()};

  // The bare evaluations run pinned to the same first core as the sweep on one.
  const cpu_set_t first = FirstCores(usable, 1);
  sched_setaffinity(0, sizeof first, &first);
  double checksum = 0;
  std::vector<double> bare;
  std::vector<std::vector<double>> sweeps(core_counts.size());
  for (int round = 0; round < rounds; ++round) {
    std::cerr << "round " << round + 1 << " of " << rounds << "\n";
    bare.push_back(BareEvaluations(request, checksum));
    for (std::size_t k = 0; k < core_counts.size(); ++k) {
      sweeps[k].push_back(RunProgram(program, sweep, FirstCores(usable, core_counts[k])));
    }
  }
  sched_setaffinity(0, sizeof all, &all);

  Report("designs", static_cast<double>(request.design_count));
  Report("cores_all", static_cast<double>(usable.size()));
  Report("rounds", rounds);
  Report("bare_seconds", Median(bare));
  for (std::size_t k = 0; k < core_counts.size(); ++k) {
    const std::string name = k + 1 == core_counts.size() ? "all" : std::to_string(core_counts[k]);
    Report("sweep_seconds_cores_" + name, Median(sweeps[k]));
    Report("ratio_cores_" + name, Median(sweeps[k]) / Median(bare));
  }

  std::cerr << "checksum " << checksum << "\n";
  return 0;
}

}  // namespace varlock::bench

int main(int argc, char** argv) {
  return varlock::bench::Main(argc, argv);
}
