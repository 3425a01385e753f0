#!/usr/bin/env python3
"""Draws the installer's welcome and finish pages' side image from the program's
built icon: the icon's largest image, scaled up by a whole factor, on a white tile
framed in black, over a plain background in the icon's most used colour. Writes a
164x314 24-bit BMP whose bytes depend only on the icon.

    make_side_image.py ICON.ico OUT.bmp
"""
import os
import struct
import sys

WIDTH, HEIGHT = 164, 314  # the size the Modern UI's pages lay out for
MARGIN = 10               # background left beside the frame
FRAME = 2
TILE = (255, 255, 255)
INK = (0, 0, 0)


def largest_image(ico):
    """The largest image of a .ico as rows of (R, G, B), or None where transparent."""
    reserved, kind, count = struct.unpack_from('<HHH', ico, 0)
    if reserved != 0 or kind != 1 or count == 0:
        sys.exit('not an icon file')
    entries = [struct.unpack_from('<BBBBHHII', ico, 6 + 16 * i) for i in range(count)]
    # Width and height 0 stand for 256.
    entry = max(entries, key=lambda e: ((e[0] or 256) * (e[1] or 256), e[5]))
    offset = entry[7]
    (header, width, height2, _planes, bits, compression, _size, _xppm, _yppm, used,
     _important) = struct.unpack_from('<IiiHHIIiiII', ico, offset)
    if bits not in (1, 4, 8) or compression != 0:
        sys.exit('only uncompressed palette images are drawn (this one has %d bits)' % bits)
    height = height2 // 2  # the colour rows, then the mask's
    colours = used or 1 << bits
    palette_at = offset + header
    palette = [struct.unpack_from('<BBBx', ico, palette_at + 4 * i)[::-1] for i in range(colours)]
    xor_at = palette_at + 4 * colours
    xor_row = (width * bits + 31) // 32 * 4
    and_at = xor_at + xor_row * height
    and_row = (width + 31) // 32 * 4
    rows = []
    for y in range(height):
        stored = height - 1 - y  # bottom-up
        row = []
        for x in range(width):
            if ico[and_at + stored * and_row + x // 8] & (0x80 >> (x % 8)):
                row.append(None)
                continue
            bit = x * bits
            byte = ico[xor_at + stored * xor_row + bit // 8]
            index = (byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1)
            row.append(palette[index])
        rows.append(row)
    return rows


def most_used_colour(image):
    counts = {}
    for row in image:
        for c in row:
            if c is not None:
                counts[c] = counts.get(c, 0) + 1
    # A tie goes to the darker colour, so the choice never depends on the order seen.
    return max(counts, key=lambda c: (counts[c], -sum(c), c))


def draw(image):
    size = len(image)
    scale = (WIDTH - 2 * (MARGIN + FRAME)) // size
    if scale < 1:
        sys.exit('the icon is larger than the side image')
    shown = size * scale
    pad = (WIDTH - 2 * (MARGIN + FRAME) - shown) // 2
    tile = shown + 2 * pad
    left = MARGIN + FRAME
    # The tile's centre lies at two fifths of the height, level with the page's title
    # and first lines.
    top = HEIGHT * 2 // 5 - tile // 2
    background = most_used_colour(image)
    px = [[background] * WIDTH for _ in range(HEIGHT)]
    for y in range(top - FRAME, top + tile + FRAME):
        for x in range(left - FRAME, left + tile + FRAME):
            inside = top <= y < top + tile and left <= x < left + tile
            px[y][x] = TILE if inside else INK
    for y in range(shown):
        for x in range(shown):
            c = image[y // scale][x // scale]
            if c is not None:
                px[top + pad + y][left + pad + x] = c
    return px


def bmp_bytes(px):
    row_size = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(px):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + bytes(row_size - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    with open(argv[1], 'rb') as f:
        ico = f.read()
    data = bmp_bytes(draw(largest_image(ico)))
    with open(argv[2] + '.part', 'wb') as f:
        f.write(data)
    os.replace(argv[2] + '.part', argv[2])


if __name__ == '__main__':
    main(sys.argv)
