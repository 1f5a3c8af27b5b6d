"""The same frequency sweep of the worked antenna by the built program and by
NEC2 (nec2c), timed side by side.

The NEC2 deck is the one of the accuracy comparison (scripts/accuracy/),
lossless, over perfect ground, with its single frequency replaced by the
sweep: 50 to 500 kHz in steps of 10 kHz, 46 frequencies in one run of nec2c.
The program sweeps F over the same frequencies of the worked design
(examples/worked.toml), its rows to /dev/null. Runs alternate; medians are reported as name=value lines.

    nec_sweep.py --program VARLOCK --work FOLDER [--rounds N]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "accuracy"))

import nec_runs  # noqa: E402
from tee_antenna import Geometry  # noqa: E402

FROM_KHZ, TO_KHZ, STEP_KHZ = 50, 500, 10
COUNT = (TO_KHZ - FROM_KHZ) // STEP_KHZ + 1
WORKED_FILE = os.path.join(HERE, "..", "..", "examples", "worked.toml")
with open(WORKED_FILE, "rb") as worked_file:
    WORKED = tomllib.load(worked_file)


def sweep_deck():
    single = nec_runs.deck("sweep", Geometry(WORKED["T"], WORKED["H"], WORKED["J"], WORKED["U"]),
                           FROM_KHZ / 1000, False)
    lines = [line for line in single.splitlines() if not line.startswith("FR ")]
    at = lines.index("XQ")
    lines.insert(at, f"FR 0 {COUNT} 0 0 {FROM_KHZ / 1000:.6f} {STEP_KHZ / 1000:.6f}")
    return "\n".join(lines) + "\n"


def timed(command, **options):
    start = time.perf_counter()
    subprocess.run(command, check=True, **options)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    deck = os.path.join(args.work, "sweep.nec")
    with open(deck, "w") as file:
        file.write(sweep_deck())
    output = os.path.join(args.work, "sweep.out")
    sweep = [args.program, "sweep", WORKED_FILE, f"F={FROM_KHZ}:{TO_KHZ}:{STEP_KHZ}"]

    nec, program = [], []
    with open(os.devnull, "w") as null:
        for round_number in range(args.rounds):
            print(f"round {round_number + 1} of {args.rounds}", file=sys.stderr)
            nec.append(timed(["nec2c", "-i", deck, "-o", output], stdout=null))
            for _ in range(5):
                program.append(timed(sweep, stdout=null))
    with open(output) as file:
        solved = file.read().count("ANTENNA INPUT PARAMETERS")
    if solved != COUNT:
        sys.exit(f"nec_sweep: nec2c solved {solved} of {COUNT} frequencies")
    version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "nec2c"],
                             capture_output=True, text=True).stdout or "unknown"
    segments = sum(int(line.split()[2]) for line in sweep_deck().splitlines()
                   if line.startswith("GW "))
    print(f"nec_frequencies={COUNT}")
    print(f"nec_segments={segments}")
    print(f"nec_version={version}")
    print(f"nec_seconds={statistics.median(nec)}")
    print(f"program_sweep_seconds={statistics.median(program)}")
    print(f"ratio_per_design={statistics.median(nec) / statistics.median(program)}")


if __name__ == "__main__":
    main()
