"""The NEC2 deck of `varlock nec`, run through Debian's nec2c.

    nec_test.py VARLOCK CASE      one case
    nec_test.py --list            the cases

Each case writes decks with the built program into a scratch folder, runs
nec2c on them and reads the feed impedance back. Without nec2c a case ends
with status 77, which CTest reports as skipped.
"""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

from harness import expect, run_case, script_suite_main

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
WORKED = os.path.join(EXAMPLES, "worked.toml")
SKIPPED = 77

# The worked design and a handful of others over its file: other sizes,
# soils, frequencies and coil formers.
LOADED_DESIGNS = {
    "worked": [],
    "second": ["T=40", "H=12", "V=12", "U=100", "N=20", "L=20", "W=150", "F=136"],
    "worked at 475 kHz": ["F=475"],
    "worked at 60 kHz": ["F=60"],
    "very poor soil": ["S=5", "N=8", "L=10"],
    "inverted L of 40 m at 73 kHz": ["T=40", "H=8", "V=9", "N=8", "L=1.2", "D=16", "S=2", "F=73"],
    "small top, thick wire": ["T=20", "H=6", "V=6.5", "J=4", "U=60", "F=200", "C=150", "W=100"],
}

# NEC2's figures of the antenna alone in docs/accuracy.md, as written there:
# design a (the worked design with V = H), design b; radiation resistance,
# reactance and wire loss.
ACCURACY = [
    (["V=10", "F=50"], "0.003077", "-12704", "0.05306"),
    (["V=10"], "0.02311", "-4628", "0.08281"),
    (["V=10", "F=475"], "0.2800", "-1299", "0.1492"),
    (["T=40", "H=12", "V=12", "U=100", "F=136"], "0.03239", "-3654", "0.09950"),
    (["T=40", "H=12", "V=12", "U=100", "F=1000"], "1.856", "-401.4", "0.2740"),
]


def rounds_to(value, written):
    """Whether `value` rounds to `written` in its last digit."""
    decimals = len(written.split(".")[1]) if "." in written else 0
    return abs(value - float(written)) <= 0.5 * 10 ** -decimals * (1 + 1e-9)


class Folder:
    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="varlock-nec-")

    def file(self, name):
        return os.path.join(self.path, name)

    def remove(self):
        shutil.rmtree(self.path)


def varlock(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True)


def nec2c(folder, deck_path):
    out_path = deck_path + ".out"
    run = subprocess.run(["nec2c", "-i", deck_path, "-o", out_path], capture_output=True,
                         text=True)
    expect(run.returncode == 0, f"nec2c failed on {deck_path}: {run.stderr or run.stdout}")
    with open(out_path) as f:
        text = f.read()
    expect("ERROR" not in text.upper(), f"nec2c reports an error on {deck_path}")
    return text


def feed_impedances(output_text):
    """Z = 1 / (I1 + I2) of the two 1 V sources, at every frequency of the run."""
    impedances = []
    blocks = output_text.split("ANTENNA INPUT PARAMETERS")[1:]
    for block in blocks:
        current = 0j
        rows = [r.split() for r in block.splitlines()[3:5]]
        for fields in rows:
            expect(len(fields) >= 11, f"no source row in {block[:400]!r}")
            current += complex(float(fields[4]), float(fields[5]))
        impedances.append(1 / current)
    expect(impedances, "no ANTENNA INPUT PARAMETERS in the nec2c output")
    return impedances


def deck(folder, name, *args):
    path = folder.file(name)
    run = varlock("nec", WORKED, *args, "--output", path)
    expect(run.returncode == 0, f"varlock nec {' '.join(args)}: status {run.returncode}, "
                                f"{run.stderr}")
    return path, run.stderr


def model(*args):
    run = varlock("calc", WORKED, *args, "--format", "json")
    expect(run.returncode == 0, run.stderr)
    return json.loads(run.stdout)


def within(value, reference, fraction):
    return abs(value - reference) <= fraction * abs(reference)


def loaded_feed_is_the_models_total_resistance(folder):
    for name, args in LOADED_DESIGNS.items():
        path, _ = deck(folder, name.replace(" ", "_") + ".nec", *args)
        [z] = feed_impedances(nec2c(folder, path))
        row = model(*args)
        results = row["results"]
        total = row["design"]["P"] / results["antenna_current_A"] ** 2
        coil = 2 * math.pi * row["design"]["F"] * 1e3 * results["coil_inductance_uH"] * 1e-6
        expect(within(z.real, total, 0.15),
               f"{name}: feed resistance {z.real:.4g} ohm, the model's total {total:.4g} ohm")
        expect(abs(z.imag) <= 0.10 * coil,
               f"{name}: feed reactance {z.imag:.4g} ohm against a coil of {coil:.4g} ohm")


def antenna_alone_reproduces_the_accuracy_figures(folder):
    for args, resistance, reactance, wire_loss in ACCURACY:
        name = "_".join(args)
        path, _ = deck(folder, f"alone_{name}.nec", *args, "--no-loads")
        [lossy] = feed_impedances(nec2c(folder, path))
        with open(path) as f:
            cards = f.readlines()
        expect(sum(card.startswith("LD ") for card in cards) == 1, f"{name}: loads left")
        lossless_path = folder.file(f"lossless_{name}.nec")
        with open(lossless_path, "w") as f:
            f.writelines(card for card in cards if not card.startswith("LD 2 "))
        [lossless] = feed_impedances(nec2c(folder, lossless_path))
        figures = (lossless.real, lossless.imag, lossy.real - lossless.real)
        expect(all(rounds_to(v, w) for v, w in zip(figures, (resistance, reactance, wire_loss))),
               f"{name}: {figures}, docs/accuracy.md {resistance}, {reactance}, {wire_loss}")


def sweep_passes_through_resonance_at_f(folder):
    path, _ = deck(folder, "sweep.nec", "--sweep", "133:141:1")
    impedances = feed_impedances(nec2c(folder, path))
    expect(len(impedances) == 9, f"{len(impedances)} frequencies")
    reactances = [z.imag for z in impedances]
    expect(all(a < b for a, b in zip(reactances, reactances[1:])),
           f"the tuned antenna's reactance rises through the sweep: {reactances}")
    expect(reactances[0] < 0 < reactances[-1], f"no resonance between 133 and 141 kHz")
    # The coil is the one designed for 137 kHz: the least reactance is there.
    least = min(range(9), key=lambda i: abs(reactances[i]))
    expect(least == 4, f"nearest resonance at {133 + least} kHz: {reactances}")


def below_nec2s_range_warns_and_still_writes(folder):
    for khz, word in (("30", "marginal"), ("5", "not usable")):
        path, err = deck(folder, f"low_{khz}.nec", f"F={khz}")
        lines = err.splitlines()
        expect(len(lines) == 1 and lines[0].startswith("varlock nec: warning: ") and word in err,
               f"F={khz}: stderr {err!r}")
        with open(path) as f:
            text = f.read()
        expect("CM WARNING: " in text and word in text, f"F={khz}: no warning card")
        nec2c(folder, path)
    run = varlock("nec", WORKED)
    expect(run.returncode == 0 and run.stderr == "" and run.stdout.endswith("EN\n"),
           f"at 137 kHz: status {run.returncode}, stderr {run.stderr!r}")


def sommerfeld_ground_runs(folder):
    path, _ = deck(folder, "sommerfeld.nec", "--ground", "sommerfeld", "S=4")
    text = nec2c(folder, path)
    expect("RADIATION PATTERNS" in text, "no pattern in the nec2c output")
    with open(path) as f:
        cards = [line.split() for line in f]
    expect(["GN", "2", "0", "0", "0", "10", "4.00000000e-03"] in cards, "GN 2 of soil type 4")


def bad_input_writes_nothing(folder):
    path = folder.file("refused.nec")
    for args, message in (
            (["U=2"], "varlock nec: U, the feeder spacing, must exceed J"),
            (["X=1"], "varlock nec: X=1: X is not a design value"),
            (["--ground", "wet"], "varlock nec: --ground wet: the grounds are perfect"),
            (["--sweep", "0:10:1"], "varlock nec: --sweep 0:10:1: the frequencies start above 0"),
            (["--sweep", "130:140:0"], "varlock nec: --sweep 130:140:0: a step of 0"),
            (["T=1e9"], "varlock nec: the antenna needs more than 10000 segments"),
            (["F=130:140:1"], "varlock nec: F=130:140:1: a deck holds one design; --sweep")):
        run = varlock("nec", WORKED, *args, "--output", path)
        expect(run.returncode == 2 and run.stdout == "" and run.stderr.startswith(message)
               and run.stderr.count("\n") == 1, f"{args}: {run.returncode} {run.stderr!r}")
        expect(not os.path.exists(path), f"{args}: a deck was written")


def deck_that_cannot_be_written(folder):
    with open("/dev/full", "w") as full:
        run = subprocess.run([PROGRAM, "nec", WORKED], stdout=full, stderr=subprocess.PIPE,
                             text=True)
    expect(run.returncode == 1 and run.stderr.startswith("varlock nec: standard output: No space")
           and run.stderr.count("\n") == 1, f"/dev/full: {run.returncode} {run.stderr!r}")
    # A destination that cannot be written is known before the deck is made:
    # bad input, status 2, as for a chart.
    os.mkdir(folder.file("deck.nec"))
    run = varlock("nec", WORKED, "--output", folder.file("deck.nec"))
    expect(run.returncode == 2 and run.stderr.startswith("varlock nec: ")
           and run.stderr.count("\n") == 1, f"onto a folder: {run.returncode} {run.stderr!r}")
    expect(os.listdir(folder.path) == ["deck.nec"], f"left behind: {os.listdir(folder.path)}")
    # A link is followed and stays a link; the design file itself is refused.
    os.symlink("real.nec", folder.file("link.nec"))
    run = varlock("nec", WORKED, "--output", folder.file("link.nec"))
    expect(run.returncode == 0 and os.path.islink(folder.file("link.nec"))
           and open(folder.file("real.nec")).read().startswith("CM"), f"link: {run.stderr!r}")
    design = folder.file("w.toml")
    with open(WORKED) as source, open(design, "w") as copy:
        copy.write(source.read())
    run = varlock("nec", design, "--output", design)
    expect(run.returncode == 2 and "is the design file" in run.stderr, f"own design: {run.stderr!r}")
    with open(design) as kept, open(WORKED) as source:
        expect(kept.read() == source.read(), "the design file was written over")


CASES = {case.__name__: case for case in (
    loaded_feed_is_the_models_total_resistance, antenna_alone_reproduces_the_accuracy_figures,
    sweep_passes_through_resonance_at_f, below_nec2s_range_warns_and_still_writes,
    sommerfeld_ground_runs, bad_input_writes_nothing, deck_that_cannot_be_written)}


def run(program, case):
    global PROGRAM
    if shutil.which("nec2c") is None:
        print(f"SKIP {case}: nec2c is not installed (scripts/setup.sh tests)")
        return SKIPPED
    PROGRAM = program
    folder = Folder()
    return run_case(case, lambda: CASES[case](folder), folder.remove)


def main():
    return script_suite_main("varlock nec through nec2c.", CASES, run)


if __name__ == "__main__":
    sys.exit(main())
