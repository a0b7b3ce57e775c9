#!/usr/bin/env python3
"""Generates the steel theme's brushed-metal background tile.

The tile is light blue-grey brushed metal: fine horizontal streaks over a soft
diagonal light. Every component is periodic in both axes, so the tile repeats
seamlessly when the theme fills the editor with it from (0, 0).

The output depends only on SEED and the constants below (own pseudo-random
generator, no library randomness), so a re-run reproduces the same pixels:

    python3 resources/generate/steel_texture.py resources/embedded/steel.png

Only the Python standard library is used.
"""

import math
import struct
import sys
import zlib

SIZE = 350
SEED = 0x5EE1_7E47

# Light blue-grey base and the per-channel tint added to the grey level.
BASE_LEVEL = 202.0
TINT = (-7.0, -1.0, 9.0)

ROW_STREAK_AMOUNT = 5.0  # brightness of whole rows: the long streaks
LONG_GRAIN_AMOUNT = 9.0  # noise smeared along x over LONG_GRAIN_LENGTH pixels
LONG_GRAIN_LENGTH = 41
FINE_GRAIN_AMOUNT = 3.0  # noise smeared over a few pixels only
FINE_GRAIN_LENGTH = 5
LIGHT_AMOUNT = 11.0  # soft light running diagonally across the tile


class SplitMix64:
    """Small, fully specified generator so the tile never depends on a library."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next_u64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def uniform(self):
        """In (0, 1), never 0 so that the logarithm below is defined."""
        return ((self.next_u64() >> 11) + 0.5) / float(1 << 53)

    def gauss(self):
        u1, u2 = self.uniform(), self.uniform()
        return math.sqrt(-2.0 * math.log(u1)) * math.cos(2.0 * math.pi * u2)


def circular_box_blur(row, length):
    """Mean over `length` neighbours, wrapping round so the row stays periodic."""
    n = len(row)
    half = length // 2
    window = sum(row[i % n] for i in range(-half, -half + length))
    out = [0.0] * n
    for x in range(n):
        out[x] = window / length
        window += row[(x - half + length) % n] - row[(x - half) % n]
    return out


def normalised(row):
    """Scaled to unit standard deviation, so the amounts above are in grey levels."""
    mean = sum(row) / len(row)
    var = sum((v - mean) ** 2 for v in row) / len(row)
    scale = 1.0 / math.sqrt(var) if var > 0 else 0.0
    return [(v - mean) * scale for v in row]


def smeared_noise(rng, length):
    """A row of noise smeared along x twice (close to a Gaussian blur)."""
    row = [rng.gauss() for _ in range(SIZE)]
    return normalised(circular_box_blur(circular_box_blur(row, length), length))


def diagonal_light(x, y):
    # A function of (x + y) with whole periods over the tile repeats in both axes.
    t = 2.0 * math.pi * (x + y) / SIZE
    return 0.8 * math.cos(t) + 0.2 * math.cos(2.0 * t + 1.3)


def grey_levels(rng):
    rows = []
    for y in range(SIZE):
        row_level = ROW_STREAK_AMOUNT * rng.gauss()
        long_grain = smeared_noise(rng, LONG_GRAIN_LENGTH)
        fine_grain = smeared_noise(rng, FINE_GRAIN_LENGTH)
        rows.append(
            [
                BASE_LEVEL
                + row_level
                + LONG_GRAIN_AMOUNT * long_grain[x]
                + FINE_GRAIN_AMOUNT * fine_grain[x]
                + LIGHT_AMOUNT * diagonal_light(x, y)
                for x in range(SIZE)
            ]
        )
    return rows


def to_byte(v):
    return max(0, min(255, int(round(v))))


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(rgb_rows):
    raw = bytearray()
    for row in rgb_rows:
        # Filter "Sub": the streaks change slowly along x, so differences compress well.
        raw.append(1)
        previous = [0, 0, 0]
        for pixel in row:
            for c in range(3):
                raw.append((pixel[c] - previous[c]) & 0xFF)
            previous = pixel
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", header)
        + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + png_chunk(b"IEND", b"")
    )


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: steel_texture.py OUTPUT.png\n")
        return 2
    levels = grey_levels(SplitMix64(SEED))
    rgb_rows = [[tuple(to_byte(v + TINT[c]) for c in range(3)) for v in row] for row in levels]
    with open(argv[1], "wb") as f:
        f.write(encode_png(rgb_rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
