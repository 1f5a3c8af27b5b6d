"""The T antenna of the NEC2 runs, read back from the deck the program writes.

The program builds the deck (model/nec_geometry.cpp and cli/nec_deck.cpp,
printed by tools/nec_deck), so the comparison runs the very geometry that
`varlock nec` writes. The wires and their segments are read from the deck's
GW and GC cards, and the copper loss per metre from its LD 2 card.
"""

from dataclasses import dataclass

GROWTH = 1.3    # ratio of successive segment lengths near the junction, as on the GC cards
LONGEST = 0.125  # metres, the longest segment of the comparison runs


@dataclass(frozen=True)
class Geometry:
    values: tuple             # (letter, value) pairs of the design, in the units of entry, F apart
    longest: float = LONGEST  # metres, the longest segment

    @property
    def radius(self):
        return dict(self.values)["J"] / 2000


@dataclass(frozen=True)
class Wire:
    tag: int
    start: tuple   # (x, y, z) metres
    end: tuple
    lengths: list  # segment lengths from start to end


def _graded(total, count, ratio):
    """Segment lengths of a GC taper, as NEC2 forms them from the wire's length."""
    first = total * (1 - ratio) / (1 - ratio ** count)
    return [first * ratio ** k for k in range(count)]


def wires(deck_text):
    """Every wire of the deck, in the order of its GW cards."""
    out = []
    lines = deck_text.splitlines()
    for i, line in enumerate(lines):
        fields = line.split()
        if not fields or fields[0] != "GW":
            continue
        tag, count = int(fields[1]), int(fields[2])
        start = tuple(float(v) for v in fields[3:6])
        end = tuple(float(v) for v in fields[6:9])
        total = sum((e - s) ** 2 for s, e in zip(start, end)) ** 0.5
        after = lines[i + 1].split() if i + 1 < len(lines) else []
        if count == 0:
            lengths = []
        elif after and after[0] == "GC":
            lengths = _graded(total, count, float(after[3]))
        else:
            lengths = [total / count] * count
        out.append(Wire(tag, start, end, lengths))
    return out


def half_wires(deck_text):
    """The wires at x > 0: feeder (junction downwards, graded then uniform),
    then top (junction outwards, graded then uniform)."""
    every = wires(deck_text)
    return every[:len(every) // 2]


def is_feeder(wire):
    return wire.start[0] == wire.end[0]


def segments(wire):
    """(start, end) points of each segment of a wire."""
    total = sum(wire.lengths)
    direction = [(e - s) / total for s, e in zip(wire.start, wire.end)]
    out = []
    along = 0.0
    for length in wire.lengths:
        a = tuple(s + d * along for s, d in zip(wire.start, direction))
        along += length
        b = tuple(s + d * along for s, d in zip(wire.start, direction))
        out.append((a, b))
    return out


def wire_resistance_per_metre(deck_text):
    """The copper skin-effect resistance per metre of the deck's LD 2 card."""
    for line in deck_text.splitlines():
        fields = line.split()
        if fields[:2] == ["LD", "2"]:
            return float(fields[5])
    raise RuntimeError("the deck has no LD 2 card")
