"""NEC2 decks for the T antenna, run through nec2c, and the feed impedance."""

import os
import subprocess

from tee_antenna import LONGEST, half_wires, skin_resistance_per_metre


def _point(p, shift):
    return f"{p[0] + shift:.7f} {p[1]:.7f} {p[2]:.7f}"


def deck(name, g, frequency_mhz, lossy, shift=0.0):
    """NEC2 input for geometry `g` at one frequency over perfect ground.
    The two feeder wires are driven in parallel by 1 V sources on their
    bottom segments. With `lossy`, every segment carries the copper
    skin-effect resistance per metre (an LD 2 distributed load). A `shift`
    moves the whole antenna along the ground by that many metres: the same
    antenna, so any change in the results is NEC2's own numerical noise."""
    lines = [
        f"CM {name}: T antenna, top {g.top_length} m at {g.height} m, wire {g.wire_diameter} mm,",
        f"CM feeder spacing {g.spacing} mm, segments up to {g.longest} m, perfect ground,",
        f"CM {frequency_mhz * 1000:g} kHz,",
        "CM " + ("copper skin-effect loss" if lossy else "lossless wire"),
        "CE",
    ]
    sources = []
    tag = 0
    for side in (1, -1):
        for index, wire in enumerate(half_wires(g)):
            tag += 1
            start = (side * wire.start[0],) + wire.start[1:]
            end = (side * wire.end[0],) + wire.end[1:]
            count = len(wire.lengths)
            if wire.graded:
                # Radius 0 on the GW card: the GC card sets the taper and radius.
                lines.append(f"GW {tag} {count} {_point(start, shift)} {_point(end, shift)} 0")
                lines.append(f"GC 0 0 1.3 {g.radius:.6f} {g.radius:.6f}")
            else:
                lines.append(f"GW {tag} {count} {_point(start, shift)} {_point(end, shift)} {g.radius:.6f}")
            if index == 1:  # the feeder's part that reaches the ground
                sources.append((tag, count))
    lines.append("GE 1")
    lines.append("GN 1")
    if lossy:
        r = skin_resistance_per_metre(frequency_mhz * 1e6, g.radius)
        lines.append(f"LD 2 0 0 0 {r:.8e} 0 0")
    for tag, segment in sources:
        lines.append(f"EX 0 {tag} {segment} 0 1 0")
    lines.append(f"FR 0 1 0 0 {frequency_mhz:.9f} 0")
    lines.append("XQ")
    lines.append("EN")
    return "\n".join(lines) + "\n"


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

    def __init__(self, work, program="nec2c"):
        self.work = work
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
            f.write(deck(name, g, frequency_mhz, lossy, shift))
        subprocess.run([self.program, "-i", deck_path, "-o", out_path], check=True,
                       stdout=subprocess.DEVNULL)
        with open(out_path) as f:
            return f.read()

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


def feeder_current_ratio(output_text):
    """Current at the top of a feeder wire over the current at its foot: the
    first segment of tag 1 (at the top junction) and the last of tag 2."""
    currents = segment_currents(output_text)
    return currents[1][0] / currents[2][-1]


def loss_lengths(output_text, g):
    """Lengths of single wire, carrying the whole feed current, that would
    lose as much as the feeder wires and as the top do with NEC2's current
    distribution: sum of |I|^2 times segment length over |I1 + I2|^2."""
    currents = segment_currents(output_text)
    feed = abs(1 / feed_impedance(output_text))  # 1 V sources
    wires = half_wires(g) * 2  # tags 1 to 4, then their mirror images 5 to 8
    feeder = top = 0.0
    for tag, wire in enumerate(wires, start=1):
        part = sum(i * i * length for i, length in zip(currents[tag], wire.lengths)) / feed**2
        if tag % 4 in (1, 2):
            feeder += part
        else:
            top += part
    return feeder, top
