"""Electrostatic capacitance of the T over perfect ground by the moment method.

Each segment of the NEC2 deck carries a uniform line charge; the ground
plane is replaced by the image charges. The potential is matched to 1 V at
the centre of every segment, taken on the wire surface, and the capacitance
is the total charge. The two halves of the T are mirror images in x, so
only the half at x > 0 is solved for.
"""

import math

from tee_antenna import half_wires, segments

EPSILON0 = 8.8541878128e-12  # farads per metre


def _line_potential(point, a, b, length):
    """Potential at `point` of unit charge spread evenly along a to b, times 4 pi epsilon0."""
    r1 = math.dist(point, a)
    r2 = math.dist(point, b)
    return math.log((r1 + r2 + length) / (r1 + r2 - length)) / length


def _solve(matrix, rhs):
    """Gaussian elimination with partial pivoting; `matrix` is overwritten."""
    n = len(rhs)
    x = list(rhs)
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(matrix[r][col]))
        matrix[col], matrix[pivot] = matrix[pivot], matrix[col]
        x[col], x[pivot] = x[pivot], x[col]
        head = matrix[col]
        for row in range(col + 1, n):
            factor = matrix[row][col] / head[col]
            if factor:
                line = matrix[row]
                for k in range(col, n):
                    line[k] -= factor * head[k]
                x[row] -= factor * x[col]
    for col in range(n - 1, -1, -1):
        x[col] = (x[col] - sum(matrix[col][k] * x[k] for k in range(col + 1, n))) / matrix[col][col]
    return x


def capacitance_pf(deck_text, radius):
    """Capacitance to ground of the whole T of a deck, wires of `radius` metres, in picofarads."""
    half = [s for wire in half_wires(deck_text) for s in segments(wire)]
    # Observation points on the surface, displaced in y: across both the
    # vertical and the horizontal wires, and not towards the other feeder wire.
    points = [tuple((p + q) / 2 for p, q in zip(a, b)) for a, b in half]
    points = [(x, y + radius, z) for x, y, z in points]
    sources = []
    for a, b in half:
        length = math.dist(a, b)
        mirror_a, mirror_b = (-a[0], a[1], a[2]), (-b[0], b[1], b[2])
        sources.append((length, [((a, b), 1), ((mirror_a, mirror_b), 1),
                                 (((a[0], a[1], -a[2]), (b[0], b[1], -b[2])), -1),
                                 (((-a[0], a[1], -a[2]), (-b[0], b[1], -b[2])), -1)]))
    matrix = [[sum(sign * _line_potential(p, ends[0], ends[1], length) for ends, sign in images)
               for length, images in sources] for p in points]
    charges = _solve(matrix, [4 * math.pi * EPSILON0] * len(points))
    return 2 * sum(charges) * 1e12
