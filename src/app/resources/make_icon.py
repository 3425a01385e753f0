#!/usr/bin/env python3
"""Draws the application icon and writes it as a 16-colour .ico: a green-and-white
chequered cone, outlined in black, running from the upper left towards the lower
right, with a small green chevron at the upper left, on a transparent background.
The 32x32 and 16x16 images come first, then the sizes Windows asks for at 100-200 %
scaling (large and small icons), drawn in the same design."""
import math
import struct
import sys

# The standard 16-colour palette, as (B, G, R).
PALETTE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
           (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
           (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLACK, GREEN, WHITE = 0, 2, 15
TRANSPARENT = None


def draw(size):
    s = size / 32.0
    apex = (9 * s, 9 * s)
    axis = (1 / math.sqrt(2), 1 / math.sqrt(2))
    length = 20 * s          # apex to the middle of the base
    half_angle = math.radians(24)
    cell = max(2, round(4 * s))
    px = [[TRANSPARENT] * size for _ in range(size)]

    def inside(x, y):
        dx, dy = x - apex[0], y - apex[1]
        along = dx * axis[0] + dy * axis[1]
        across = -dx * axis[1] + dy * axis[0]
        return 0 <= along <= length and abs(across) <= along * math.tan(half_angle)

    for y in range(size):
        for x in range(size):
            if inside(x + 0.5, y + 0.5):
                px[y][x] = GREEN if ((x // cell) + (y // cell)) % 2 == 0 else WHITE
    # Black outline: every transparent pixel next to the cone.
    outline = []
    for y in range(size):
        for x in range(size):
            if px[y][x] is TRANSPARENT and any(
                    0 <= x + dx < size and 0 <= y + dy < size and px[y + dy][x + dx] not in (TRANSPARENT, BLACK)
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                outline.append((x, y))
    for x, y in outline:
        px[y][x] = BLACK
    # The chevron, pointing to the upper left.
    arm = max(3, round(5 * s))
    for i in range(arm):
        for t in range(max(1, round(1.5 * s))):
            for x, y in ((1 + i + t, 1 + t), (1 + t, 1 + i + t)):
                if x < size and y < size:
                    px[y][x] = GREEN
    return px


def image_bytes(px):
    size = len(px)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for b, g, r in PALETTE)
    xor_row = (size * 4 + 31) // 32 * 4
    and_row = (size + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        row = bytearray(xor_row)
        bits = bytearray(and_row)
        for x in range(size):
            c = px[y][x]
            value = 0 if c is TRANSPARENT else c
            row[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if c is TRANSPARENT:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += row
        mask += bits
    return header + palette + bytes(xor) + bytes(mask)


def main(out):
    sizes = (32, 16, 20, 24, 40, 48, 64)
    images = [image_bytes(draw(size)) for size in sizes]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, img in zip(sizes, images):
        data += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(img), offset)
        offset += len(img)
    with open(out, 'wb') as f:
        f.write(data + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1])
