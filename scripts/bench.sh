#!/usr/bin/env bash
# Builds VARLOCK in release mode, runs the model benchmark and the
# pseudo-terminal benchmark side by side with their baselines, and writes
# docs/performance.md: each goal with today's figures, pass or fail, the
# machine, and how to reproduce. Run on demand; CI only builds the benchmarks.
#
# Options are passed to the pseudo-terminal benchmark, for instance
# "--changes 1000 --starts 50 --sessions 10".
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh tests

# Benchmarks on, whatever an earlier configure of build/release chose.
cmake --preset release -DVARLOCK_BENCHMARKS=ON
cmake --build --preset release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
model_bench=build/release/bench/model/model_bench
if [ -x "$model_bench" ]; then
  echo "=== model benchmark: $model_bench"
  "$model_bench" --benchmark_out="$work/model.json" --benchmark_out_format=json || status=1
else
  echo "=== model benchmark skipped: $model_bench was not built" >&2
fi

echo "=== pseudo-terminal benchmark"
build/release/bench/pty/varlock_pty_bench "$@" | tee "$work/pty.txt" || status=1

{
  grep -m1 '^model name' /proc/cpuinfo | sed 's/^[^:]*: *//' || echo unknown
  nproc
  uname -sr
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/release/CMakeCache.txt)
  "$compiler" --version | head -n 1
  (ncursesw6-config --version 2>/dev/null || echo unknown)
  git rev-parse --short HEAD
  git status --porcelain --untracked-files=no | grep -q . && echo "with local changes" || echo ""
  date -u '+%Y-%m-%d %H:%M UTC'
} > "$work/machine.txt"

python3 - "$work" "$*" > docs/performance.md <<'EOF'
import json
import math
import os
import sys

work, pty_options = sys.argv[1], sys.argv[2]


def read_pty():
    figures = {}
    path = os.path.join(work, "pty.txt")
    if os.path.exists(path):
        for line in open(path):
            name, _, value = line.strip().partition("=")
            if value:
                figures[name] = float(value)
    return figures


def read_model():
    path = os.path.join(work, "model.json")
    if not os.path.exists(path):
        return None
    medians = {}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("aggregate_name") == "median":
            # "EvaluateDesign/spread/min_time:0.050/repeats:15": the first two parts
            name = "/".join(run["run_name"].split("/")[:2])
            medians[name] = run["real_time"], run["time_unit"]
    return medians


pty = read_pty()
model = read_model()
cpu, cores, kernel, compiler, curses, commit, dirty, date = (
    open(os.path.join(work, "machine.txt")).read().split("\n")[:8])


def verdict(ratio, goal):
    if ratio is None or math.isnan(ratio):
        return "not measured"
    return "**pass**" if ratio <= goal else "**fail**"


def have(*names):
    return all(name in pty and not math.isnan(pty[name]) for name in names)


rows = []

if model and "EvaluateDesign/spread" in model and "Floor/spread" in model:
    (evaluation, unit), (floor, _) = model["EvaluateDesign/spread"], model["Floor/spread"]
    ratio = evaluation / floor
    today = f"{evaluation:.0f} {unit} against a floor of {floor:.0f} {unit}: {ratio:.2f} x"
else:
    ratio, today = None, "not measured: the model benchmark was not built or did not run"
rows.append(("`EvaluateDesign`",
             "Google Benchmark, median of 15 repetitions over the spread of designs, "
             "against the floor: the same calls of log, exp, sqrt, atan, sin and cos "
             "on the same arguments",
             "at most 1.5 x the floor", today, verdict(ratio, 1.5)))

if have("value_change_median_us", "echo_round_trip_median_us"):
    ratio = pty["value_change_median_us"] / pty["echo_round_trip_median_us"]
    today = (f"median {pty['value_change_median_us']:.0f} µs, 99th percentile "
             f"{pty['value_change_p99_us']:.0f} µs over {pty['value_change_samples']:.0f} "
             f"changes; echo round trip median {pty['echo_round_trip_median_us']:.0f} µs "
             f"(99th percentile {pty['echo_round_trip_p99_us']:.0f} µs): {ratio:.2f} x")
else:
    ratio, today = None, "not measured"
rows.append(("a value change",
             "the release binary in a pseudo-terminal at 80 x 25: from the Enter that ends "
             "a new frequency to the complete next command prompt, against the round trip "
             "of a program that echoes one line through the same kind of pseudo-terminal",
             "median at most 3 x the round trip", today, verdict(ratio, 3)))

paint_name = "full_paint_program_bytes" if have("full_paint_program_bytes") \
    else "full_paint_compact_bytes"
if have("value_change_bytes_median", paint_name):
    ratio = pty["value_change_bytes_median"] / pty[paint_name]
    how = "as the program repaints it" if paint_name == "full_paint_program_bytes" \
        else "written tightly from the screen"
    today = (f"median {pty['value_change_bytes_median']:.0f} bytes (at most "
             f"{pty['value_change_bytes_max']:.0f}) against {pty[paint_name]:.0f} bytes "
             f"of one full paint {how}: {100 * ratio:.1f} %")
else:
    ratio, today = None, "not measured"
rows.append(("output per value change",
             "bytes written to the terminal from that Enter to the next command prompt",
             "at most 15 % of one full paint of the design screen", today,
             verdict(ratio, 0.15)))

if have("startup_program_median_us", "startup_reference_median_us"):
    ratio = pty["startup_program_median_us"] / pty["startup_reference_median_us"]
    today = (f"median {pty['startup_program_median_us'] / 1000:.2f} ms against "
             f"{pty['startup_reference_median_us'] / 1000:.2f} ms over "
             f"{pty['startup_samples']:.0f} starts each: {ratio:.2f} x")
else:
    ratio, today = None, "not measured"
rows.append(("start-up",
             "exec to the title page complete on the terminal, then Q to exit",
             "at most 1.5 x a minimal ncursesw program that paints one 80 x 25 screen and "
             "exits on a key", today, verdict(ratio, 1.5)))

if have("memory_program_maxrss_kib", "memory_reference_maxrss_kib"):
    ratio = pty["memory_program_maxrss_kib"] / pty["memory_reference_maxrss_kib"]
    today = (f"{pty['memory_program_maxrss_kib']:.0f} KiB against "
             f"{pty['memory_reference_maxrss_kib']:.0f} KiB: {ratio:.2f} x")
else:
    ratio, today = None, "not measured"
rows.append(("memory",
             "peak resident memory over a whole session (title page, the worked design, "
             "twenty changes, Q), from wait4 of the child, median of the sessions",
             "at most 1.5 x that minimal program", today, verdict(ratio, 1.5)))

print("# Performance\n")
print("Generated by `scripts/bench.sh` on " + date + ", commit " + commit +
      (" " + dirty if dirty else "") + ". The machine is shared and noisy, so every goal is "
      "a ratio of two figures taken side by side in one run, never an absolute time.\n")
print("| what | measured as | goal | today | result |")
print("|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")

if model:
    print("\n## `EvaluateDesign` design by design\n")
    print("| design | evaluation | floor | ratio |")
    print("|---|---|---|---|")
    for name, (evaluation, unit) in sorted(model.items()):
        if not name.startswith("EvaluateDesign/") or name == "EvaluateDesign/spread":
            continue
        design = name.split("/", 1)[1]
        if "Floor/" + design not in model:
            continue
        floor = model["Floor/" + design][0]
        print(f"| {design} | {evaluation:.0f} {unit} | {floor:.0f} {unit} | "
              f"{evaluation / floor:.2f} x |")

print("\n## Further figures\n")
notes = [
    ("full_paint_program_bytes", "bytes of the program's own full repaint of the design "
     "screen, after the window was made too small and then 80 x 25 again"),
    ("full_paint_compact_bytes", "bytes of a full paint of the same screen written tightly "
     "from the screen model (clear, then each row with only the colour changes it needs)"),
    ("memory_program_vmhwm_kib", "VmHWM of the program just before Q, KiB"),
    ("memory_reference_vmhwm_kib", "VmHWM of the ncursesw program just before its key, KiB"),
    ("harness_anonymous_resident_kib", "anonymous resident memory of the benchmark itself, "
     "KiB; what a fork copies of it is the least a child's maxrss can show"),
]
for name, text in notes:
    if have(name):
        print(f"- {text}: {pty[name]:.0f}")

print("\n## Machine\n")
print(f"- CPU: {cpu}, {cores} cores online")
print(f"- kernel: {kernel}")
print(f"- compiler: {compiler}, release build (`-O3`)")
print(f"- ncursesw: {curses}")

print("\n## How to reproduce\n")
print("```sh\nscripts/bench.sh" + (" " + pty_options if pty_options else "") + "\n```\n")
print("""The script builds with `cmake --preset release -DVARLOCK_BENCHMARKS=ON` and
`cmake --build --preset release`,
runs `build/release/bench/model/model_bench` (evaluation and floor interleaved at random) and
`build/release/bench/pty/varlock_pty_bench`, and writes this file. The pseudo-terminal
benchmark takes `--changes N` (default 500), `--starts N` (30), `--sessions N` (5) and
`--only changes|start-up|memory`; `--program PATH` runs another build of the program.

How the pseudo-terminal benchmark sees the terminal: each program runs on a pseudo-terminal of
its own (forkpty, 80 x 25, TERM=xterm-256color, a UTF-8 locale), and every byte it writes is fed
to a small xterm-like screen model in the benchmark. A round of keys ("F", "136", Enter, "F",
"137", Enter for the program; "136", Enter, "137", Enter for the echo program) is run once to
learn, by 300 ms of silence, the screen that each step settles on; from then on a step ends
when the screen model shows exactly that screen, cursor included, and a timed step (Enter) is
timed from the write of its key to the arrival of the bytes that complete it. Changes of the
program and echoed lines alternate, so that the load of the machine falls on both alike. The
bytes of a change run from its Enter to the next key sent. Start-up runs of the program and of
the ncursesw program alternate too; the first of each learns its first screen and is not
counted. The reference programs are `bench/pty/echo_line.cpp` and
`bench/pty/curses_screen.cpp`.""")
EOF

echo "=== wrote docs/performance.md"
exit "$status"
