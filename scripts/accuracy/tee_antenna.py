"""The T antenna as the NEC2 runs model it: geometry, segmentation and wire loss.

The top, of overall length T at height H, is split at its centre by a gap
equal to the feeder spacing U; each half joins one of the two feeder wires at
x = +-U/2, which run straight down to the ground plane at z = 0. All wires are
copper of diameter J. Segments start at U/2 at the top junction, where the
current divides sharply, and grow by a fixed ratio up to a longest segment.
"""

import cmath
import math
from dataclasses import dataclass

GROWTH = 1.3          # ratio of successive segment lengths near the junction
LONGEST = 0.125       # metres, the longest segment of the comparison runs
COPPER_RESISTIVITY = 1.728e-8  # ohm metres: 0.022 ohm for 1 m of 1 mm wire, as in the model
MU0 = 4e-7 * math.pi


@dataclass(frozen=True)
class Geometry:
    top_length: float      # T, metres
    height: float          # H, metres: the vertical runs from the top down to the ground
    wire_diameter: float   # J, millimetres
    spacing: float         # U, millimetres
    longest: float = LONGEST  # metres, the longest segment

    @property
    def radius(self):
        return self.wire_diameter / 2000

    @property
    def junction_x(self):
        return self.spacing / 2000


def graded_lengths(length, first, longest):
    """Segment lengths along a wire of `length` metres from its junction end:
    a geometric run from `first` while shorter than `longest`, then the rest
    in equal segments no longer than `longest`."""
    graded = []
    s = first
    while s < longest and sum(graded) + s < length:
        graded.append(s)
        s *= GROWTH
    rest = length - sum(graded)
    count = max(1, math.ceil(rest / longest - 1e-9))
    return graded, [rest / count] * count


@dataclass(frozen=True)
class Wire:
    start: tuple       # (x, y, z) metres, junction end
    end: tuple
    lengths: list      # segment lengths from start to end
    graded: bool       # lengths form one geometric run (a GC card in the deck)


def half_wires(g):
    """The wires of the half at x > 0, each as a graded part and a uniform
    part: feeder (top junction downwards), then top (junction outwards)."""
    x0 = g.junction_x
    wires = []
    graded, uniform = graded_lengths(g.height, x0, g.longest)
    z1 = g.height - sum(graded)
    wires.append(Wire((x0, 0, g.height), (x0, 0, z1), graded, True))
    wires.append(Wire((x0, 0, z1), (x0, 0, 0.0), uniform, False))
    graded, uniform = graded_lengths(g.top_length / 2 - x0, x0, g.longest)
    x1 = x0 + sum(graded)
    wires.append(Wire((x0, 0, g.height), (x1, 0, g.height), graded, True))
    wires.append(Wire((x1, 0, g.height), (g.top_length / 2, 0, g.height), uniform, False))
    return wires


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


def skin_resistance_per_metre(frequency_hz, radius):
    """Exact RF resistance per metre of a round copper wire, from the internal
    impedance Z = k / (2 pi a sigma) * I0(k a) / I1(k a), k = (1 + j) / depth."""
    sigma = 1 / COPPER_RESISTIVITY
    depth = 1 / math.sqrt(math.pi * frequency_hz * MU0 * sigma)
    z = (1 + 1j) * radius / depth
    q = z * z / 4
    term0 = term1 = 1 + 0j
    sum0 = sum1 = 0j
    for k in range(400):  # power series of I0 and I1; ample for radius/depth up to about 60
        sum0 += term0
        sum1 += term1
        term0 *= q / ((k + 1) * (k + 1))
        term1 *= q / ((k + 1) * (k + 2))
        if abs(term0) < 1e-17 * abs(sum0) and abs(term1) < 1e-17 * abs(sum1):
            break
    i0 = sum0
    i1 = z / 2 * sum1
    impedance = (1 + 1j) / depth / (2 * math.pi * radius * sigma) * i0 / i1
    assert cmath.isfinite(impedance)
    return impedance.real
