"""The same frequency sweep of the worked antenna by the built program and by
NEC2 (nec2c), timed side by side.

The NEC2 deck is the program's own (`varlock nec --no-loads --sweep`): the
antenna of the worked design alone with its copper loss, over perfect
ground, 50 to 500 kHz in steps of 10 kHz, 46 frequencies in one run of nec2c.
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

HERE = os.path.dirname(os.path.abspath(__file__))

FROM_KHZ, TO_KHZ, STEP_KHZ = 50, 500, 10
COUNT = (TO_KHZ - FROM_KHZ) // STEP_KHZ + 1
WORKED_FILE = os.path.join(HERE, "..", "..", "examples", "worked.toml")


def sweep_deck(program):
    return subprocess.run([program, "nec", WORKED_FILE, "--no-loads",
                           "--sweep", f"{FROM_KHZ}:{TO_KHZ}:{STEP_KHZ}"],
                          check=True, capture_output=True, text=True).stdout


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
        file.write(sweep_deck(args.program))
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
    segments = sum(int(line.split()[2]) for line in sweep_deck(args.program).splitlines()
                   if line.startswith("GW "))
    print(f"nec_frequencies={COUNT}")
    print(f"nec_segments={segments}")
    print(f"nec_version={version}")
    print(f"nec_seconds={statistics.median(nec)}")
    print(f"program_sweep_seconds={statistics.median(program)}")
    print(f"ratio_per_design={statistics.median(nec) / statistics.median(program)}")


if __name__ == "__main__":
    main()
