"""NEC2 decks for the T antenna from the program, run through nec2c, and the feed impedance."""

import os
import subprocess

from tee_antenna import LONGEST, half_wires, is_feeder, wires


def deck(program, g, frequency_mhz, lossy, shift=0.0):
    """The program's NEC2 deck of geometry `g` at one frequency over perfect
    ground, without the coil and ground loads: the antenna alone. The two
    feeder wires are driven in parallel by 1 V sources on their bottom
    segments. With `lossy`, every segment carries the copper skin-effect
    resistance per metre (an LD 2 distributed load). A `shift` moves the
    whole antenna along the ground by that many metres: the same antenna, so
    any change in the results is NEC2's own numerical noise."""
    args = [program] + [f"{k}={v!r}" for k, v in g.values] + [f"F={frequency_mhz * 1000!r}"]
    args += ["--no-loads", "--longest", repr(g.longest)]
    if not lossy:
        args.append("--lossless")
    if shift:
        args += ["--shift", repr(shift)]
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def feed_impedance(output_text):
    """Z = 1 / (I1 + I2) for the two 1 V sources, from the ANTENNA INPUT
    PARAMETERS block of a nec2c output file."""
    marker = "ANTENNA INPUT PARAMETERS"
    at = output_text.rindex(marker)
    rows = output_text[at:].splitlines()[3:]
    current = 0j
    found = 0
    for row in rows:
        fields = row.split()
        if len(fields) < 11:
            break
        current += complex(float(fields[4]), float(fields[5]))
        found += 1
    if found != 2:
        raise RuntimeError(f"expected two sources in the nec2c output, found {found}")
    return 1 / current


class NecRunner:
    """Writes each deck and its output under `work`, so every run can be read back."""

    def __init__(self, work, deck_program, program="nec2c"):
        self.work = work
        self.deck_program = deck_program
        self.program = program
        os.makedirs(work, exist_ok=True)

    def run(self, name, g, frequency_mhz, lossy, shift=0.0):
        """nec2c's output text for one deck."""
        stem = f"{name}_{frequency_mhz * 1000:.6g}kHz_{'lossy' if lossy else 'lossless'}"
        if g.longest != LONGEST:
            stem += f"_segments{g.longest:g}m"
        if shift:
            stem += f"_shifted{shift:g}m"
        deck_path = os.path.join(self.work, stem + ".nec")
        out_path = os.path.join(self.work, stem + ".out")
        with open(deck_path, "w") as f:
            f.write(self.deck(g, frequency_mhz, lossy, shift))
        subprocess.run([self.program, "-i", deck_path, "-o", out_path], check=True,
                       stdout=subprocess.DEVNULL)
        with open(out_path) as f:
            return f.read()

    def deck(self, g, frequency_mhz, lossy, shift=0.0):
        return deck(self.deck_program, g, frequency_mhz, lossy, shift)

    def impedance(self, name, g, frequency_mhz, lossy, shift=0.0):
        return feed_impedance(self.run(name, g, frequency_mhz, lossy, shift))

    def figures(self, name, g, frequency_mhz, shift=0.0):
        """Feed resistance of lossless wire, feed reactance, and the wire loss
        as the rise in feed resistance when copper loss is added."""
        lossless = self.impedance(name, g, frequency_mhz, False, shift)
        lossy = self.impedance(name, g, frequency_mhz, True, shift)
        return lossless.real, lossless.imag, lossy.real - lossless.real


def segment_currents(output_text):
    """Current magnitude on each segment, by tag, from the CURRENTS AND
    LOCATION block, in the order of the segments along each wire."""
    at = output_text.rindex("CURRENTS AND LOCATION")
    by_tag = {}
    for row in output_text[at:].splitlines()[4:]:
        fields = row.split()
        if len(fields) != 10 or not fields[0].isdigit():
            if by_tag:
                break
            continue
        by_tag.setdefault(int(fields[1]), []).append(float(fields[8]))
    return by_tag


def feeder_current_ratio(output_text, deck_text):
    """Current at the top of a feeder wire over the current at its foot: the
    first segment of the feeder at x > 0 (at the top junction) and the last
    segment of its part that reaches the ground."""
    currents = segment_currents(output_text)
    feeder = [w for w in half_wires(deck_text) if is_feeder(w)]
    return currents[feeder[0].tag][0] / currents[feeder[-1].tag][-1]


def loss_lengths(output_text, deck_text):
    """Lengths of single wire, carrying the whole feed current, that would
    lose as much as the feeder wires and as the top do with NEC2's current
    distribution: sum of |I|^2 times segment length over |I1 + I2|^2."""
    currents = segment_currents(output_text)
    feed = abs(1 / feed_impedance(output_text))  # 1 V sources
    feeder = top = 0.0
    for wire in wires(deck_text):
        part = sum(i * i * length for i, length in zip(currents[wire.tag], wire.lengths)) / feed**2
        if is_feeder(wire):
            feeder += part
        else:
            top += part
    return feeder, top
