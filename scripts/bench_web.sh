#!/usr/bin/env bash
# Benchmarks of the web page: its size gzipped, the first screen after
# navigation from disk (headless Chromium, cache off, median of 5), the time
# from a key's event to its screen in the terminal widget over the worked
# design typed 100 times, and a sweep of 10^4 designs with its chart from the
# sweep panel against the native program on one core (median of 5 each); a sweep
# of 10^6 designs from the sweep panel, off the main thread (its chart alone,
# when the page keeps the rows of fewer designs), against the
# native program on one core (median of 3 each), with the longest gap of a
# main-thread heartbeat while it runs and the browser's memory. Writes its
# own section of docs/performance.md, between the two marker lines below,
# and leaves the rest of the file alone.
#
#   scripts/bench_web.sh [--designs N]     designs typed for the key figures (100)
set -euo pipefail
cd "$(dirname "$0")/.."

designs=100
case "${1-}" in
  "") ;;
  --designs) designs=$2 ;;
  *) echo "usage: $0 [--designs N]" >&2; exit 2 ;;
esac

scripts/setup.sh webtests
cmake --preset web >/dev/null
cmake --build --preset web --target varlock_html
cmake --preset release >/dev/null
cmake --build --preset release -j6 --target varlock
page=build/web/varlock.html
program=build/release/varlock

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "=== the page in headless Chromium"
/usr/bin/python3 tests/web/page_bench.py "$page" --designs "$designs" | tee "$work/page.txt"

echo "=== the same sweep natively, on one core"
core=$(($(nproc) - 1))
for round in 1 2 3 4 5; do
  start=$(date +%s%N)
  taskset -c "$core" "$program" sweep H=10 V=10.4 J=2 U=25 N=30 L=30 D=2 B=50 S=3 C=300 W=200 \
    P=100 F=100:1099:1 T=10:19:1 --plot "$work/chart.svg" --y bandwidth_kHz,power_radiated_W \
    --format csv >/dev/null
  echo $((($(date +%s%N) - start) / 1000))
done | sort -n | sed -n 3p | awk '{printf "native_sweep_ms=%.1f\n", $1 / 1000}' | tee -a "$work/page.txt"
for round in 1 2 3; do
  start=$(date +%s%N)
  taskset -c "$core" "$program" sweep T=31 H=10 V=10.4 J=2 U=25 N=30 L=30 D=2 B=50 S=3 C=300 W=200 \
    P=100 F=100:200:0.0001 --plot "$work/chart.svg" --y bandwidth_kHz --format csv >/dev/null
  echo $((($(date +%s%N) - start) / 1000))
done | sort -n | sed -n 2p | awk '{printf "native_panel_sweep_ms=%.1f\n", $1 / 1000}' | tee -a "$work/page.txt"
echo "page_gzip_bytes=$(gzip -9 -c "$page" | wc -c)" | tee -a "$work/page.txt"
echo "page_bytes=$(wc -c <"$page")" | tee -a "$work/page.txt"

/usr/bin/python3 - "$work/page.txt" docs/performance.md "$(git rev-parse --short HEAD)" <<'PY'
import sys, time

figures = dict(line.strip().split("=", 1) for line in open(sys.argv[1]) if "=" in line)
path, commit = sys.argv[2], sys.argv[3]
BEGIN = "<!-- web page: written by scripts/bench_web.sh -->"
END = "<!-- web page: end -->"
f = {k: float(v) for k, v in figures.items()}

def verdict(ok):
    return "**pass**" if ok else "**fail**"

size_kb = f["page_gzip_bytes"] / 1000
ratio = f["sweep_ms"] / f["native_sweep_ms"]
panel_ratio = f["panel_sweep_ms"] / f["native_panel_sweep_ms"]
most = int(f["panel_most_designs_with_rows"])
if most >= 1000001:
    million_rows = "its rows kept as CSV and JSON lines"
    million_shown = f"its chart and {f['panel_rows_mb'] / 1000:.2f} GB of rows on show"
else:
    million_rows = (f"its chart alone: the page keeps the rows of {most:,} designs at most, and "
                    "says so as the sweep starts")
    million_shown = "its chart on show"
growth = f["key_last10_median_ms"] / f["key_first10_median_ms"]
rows = [
    ("page size", "build/web/varlock.html, gzip -9", "at most 400 KB",
     f"{size_kb:.0f} KB ({f['page_bytes'] / 1e6:.2f} MB plain)", verdict(size_kb <= 400)),
    ("first screen", "navigation from disk to the title page in the terminal widget, cache off, "
     "median of 5 loads", "at most 200 ms", f"{f['first_screen_ms']:.0f} ms",
     verdict(f["first_screen_ms"] <= 200)),
    ("a key", f"from the keydown event to its screen written into the widget, over "
     f"{int(f['key_count'])} keys: the worked design typed {int(f['designs'])} times "
     "(each after R)", "99th percentile at most 16 ms, no growth from the first designs to the last",
     f"median {f['key_median_ms']:.2f} ms, 99th percentile {f['key_p99_ms']:.2f} ms; median "
     f"{f['key_first10_median_ms']:.2f} ms over the first ten designs, "
     f"{f['key_last10_median_ms']:.2f} ms over the last ten ({growth:.2f} x)",
     verdict(f["key_p99_ms"] <= 16 and growth <= 1.25)),
    ("a sweep with its chart", "10^4 designs (F 100 to 1099 kHz by 1, T 10 to 19 by 1) with a chart of "
     "two results, from the sweep panel's click to the chart shown, its rows kept as CSV and JSON "
     "lines, against the release program on one core writing CSV, median of 5",
     "at most 10 x native", f"{f['sweep_ms']:.0f} ms against {f['native_sweep_ms']:.0f} ms: "
     f"{ratio:.1f} x", verdict(ratio <= 10)),
    ("a million designs off the main thread", "the sweep panel's sweep of F 100 to 200 kHz by 0.0001 "
     f"(1,000,001 designs) with a chart of the bandwidth, {million_rows}, from the "
     "click to the chart shown, against the release program on one core writing CSV, median of "
     f"{int(f['panel_sweeps'])} each", "at most 10 x native",
     f"{f['panel_sweep_ms'] / 1000:.1f} s against {f['native_panel_sweep_ms'] / 1000:.2f} s: "
     f"{panel_ratio:.0f} x", verdict(panel_ratio <= 10)),
    ("the main thread during it", "the longest gap between the beats of a 10 ms timer and between "
     "animation frames on the page's main thread while the sweep runs, worst of the sweeps",
     "at most 50 ms", f"timer {f['panel_heartbeat_timer_gap_ms']:.0f} ms, frames "
     f"{f['panel_heartbeat_frame_gap_ms']:.0f} ms",
     verdict(max(f["panel_heartbeat_timer_gap_ms"], f["panel_heartbeat_frame_gap_ms"]) <= 50)),
    ("memory of the million", "the browser's processes (their proportional set sizes) and its Blob "
     "storage on disk: before the sweep, at its highest while it runs, with "
     f"{million_shown}, and once a small sweep has replaced it "
     "(medians, the highest the worst)", "within a few hundred MB of the page's own level",
     f"{f['panel_memory_before_mb']:.0f} MB before, {f['panel_memory_peak_mb']:.0f} MB at most, "
     f"{f['panel_memory_after_mb']:.0f} MB with it on show, {f['panel_memory_released_mb']:.0f} MB "
     f"{f['panel_memory_released_s']:.0f} s after it was replaced",
     verdict(f["panel_memory_peak_mb"] - f["panel_memory_before_mb"] <= 500)),
]
lines = [BEGIN, "", "## The web page", "",
         f"Generated by `scripts/bench_web.sh` on {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, "
         f"commit {commit}: headless Chromium driven by selenium, the page opened from disk.", "",
         "| what | measured as | goal | today | result |", "|---|---|---|---|---|"]
lines += ["| " + " | ".join(row) + " |" for row in rows]
lines += ["", "A key is timed to the moment the widget holds its screen (the callback of "
          "`term.write`); the widget paints that screen at the next animation frame.", "",
          "```sh", "scripts/bench_web.sh", "```", "", END]
section = "\n".join(lines) + "\n"
text = open(path).read()
if BEGIN in text and END in text:
    before, rest = text.split(BEGIN, 1)
    text = before + section + rest.split(END, 1)[1].lstrip("\n")
else:
    text = text.rstrip("\n") + "\n\n" + section
open(path, "w").write(text)
PY
echo "docs/performance.md: the web page's section written"
