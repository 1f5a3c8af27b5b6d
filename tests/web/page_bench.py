"""Figures of the web page in headless Chromium, opened from disk, for
scripts/bench_web.sh: the first screen after navigation, the time a key
takes from its event to its screen, and a sweep of ten thousand designs
with its chart. Prints one "name=value" a line.

    /usr/bin/python3 page_bench.py PAGE [--designs N] [--loads N]
"""

import argparse
import statistics

from page_driver import Page

WORKED_KEYS = "E" + "31\r10\r10.4\r2\r25\r30\r30\r2\r50\r3300\r200\r137\r100\r"
SWEEP = ["sweep", "H=10", "V=10.4", "J=2", "U=25", "N=30", "L=30", "D=2", "B=50", "S=3",
         "C=300", "W=200", "P=100", "F=100:1099:1", "T=10:19:1",
         "--plot", "/bench.svg", "--y", "bandwidth_kHz,power_radiated_W", "--format", "csv"]


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--designs", type=int, default=100)
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--sweeps", type=int, default=5)
    options = parser.parse_args()

    page = Page(options.page)
    try:
        page.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        firsts = []
        for _ in range(options.loads):
            page.open()
            firsts.append(page.driver.execute_script("return window.varlockPage.firstScreen"))
        print(f"first_screen_ms={statistics.median(firsts):.1f}")

        page.open()
        per_design = []
        for design in range(options.designs):
            start = page.driver.execute_script("return window.varlockPage.keyTimes.length")
            page.type(WORKED_KEYS if design == 0 else "r" + WORKED_KEYS)
            per_design.append(page.driver.execute_script(
                "return window.varlockPage.keyTimes.slice(arguments[0])", start))
        every = [t for times in per_design for t in times]
        first = [t for times in per_design[:10] for t in times]
        last = [t for times in per_design[-10:] for t in times]
        print(f"designs={options.designs}")
        print(f"key_count={len(every)}")
        print(f"key_median_ms={statistics.median(every):.2f}")
        print(f"key_p99_ms={percentile(every, 0.99):.2f}")
        print(f"key_first10_median_ms={statistics.median(first):.2f}")
        print(f"key_last10_median_ms={statistics.median(last):.2f}")

        sweeps = []
        for _ in range(options.sweeps):
            sweeps.append(page.driver.execute_script(
                "const start = performance.now();"
                "const result = window.varlockPage.runCommand(arguments[0]);"
                "if (result.status !== 0) throw new Error(result.error);"
                "return performance.now() - start;", SWEEP))
        print(f"sweep_ms={statistics.median(sweeps):.1f}")
    finally:
        page.close()


if __name__ == "__main__":
    main()
