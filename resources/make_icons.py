#!/usr/bin/env python3
"""Writes the program's icons from the pixel text below: 16-colour images with a transparency mask.

Run from this folder: python3 make_icons.py
"""
import struct

# The 16 colours of the standard Windows palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Pixel letters: "." is transparent.
COLOURS = {
    "k": 0, "r": 1, "d": 2, "o": 3, "n": 4, "p": 5, "t": 6, "s": 7, "g": 8,
    "R": 9, "G": 10, "y": 11, "b": 12, "m": 13, "c": 14, "w": 15,
}

GEAR = """
......kkkk......
..kk..kwwk..kk..
.kwwkkwwwwkkssk.
.kwwwwwwwsssssk.
..kwwwwwsssssk..
..kwwwwkkssssk..
kkwwwwk..ksssgkk
kwwwwk....ksgggk
kwwwsk....kggggk
kkwsssk..kggggkk
..ksssskkggggk..
..ksssssgggggk..
.ksssssgggggggk.
.ksskkggggkkggk.
..kk..kggk..kk..
......kkkk......
"""

INFO = """
.....nnnnnn.....
...nnbbbbbbnn...
..nbbbbbbbbbbn..
.nbbbbbwwbbbbbn.
.nbbbbbwwbbbbbn.
nbbbbbbbbbbbbbbn
nbbbbbwwwbbbbbbn
nbbbbbbwwbbbbbbn
nbbbbbbwwbbbbbbn
nbbbbbbwwbbbbbbn
nbbbbbbwwbbbbbbn
.nbbbbbwwbbbbbn.
.nbbbbwwwwbbbbn.
..nbbbbbbbbbbn..
...nnbbbbbbnn...
.....nnnnnn.....
"""

APP_SMALL = """
.kkkkkkkkkk.....
.kwwwwwwwwkk....
.kwbbbwwwwksk...
.kwwwwwwwwkkkk..
.kwbbwmmmwwwwk..
.kwwwwwwwwwwwk..
.kwbbbbwwwwwwk..
.kwwwwwwwwwwwk..
.kwwbbwmmmmwwk..
.kwwwwwwwwwwwk..
.kwwbbbwwwwwwk..
.kwwwwwwwwwwwk..
.kwdddddwwwwwk..
.kwwwwwwwwwwwk..
.kkkkkkkkkkkkk..
................
"""

APP_LARGE = """
................................
...kkkkkkkkkkkkkkkkkkkk.........
...kwwwwwwwwwwwwwwwwwwkk........
...kwwwwwwwwwwwwwwwwwwksk.......
...kwwbbbbbbwwwwwwwwwwkssk......
...kwwbbbbbbwwwwwwwwwwksssk.....
...kwwwwwwwwwwwwwwwwwwkkkkkk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwbbbbbwwmmmmmmmwwwwwwwk....
...kwwbbbbbwwmmmmmmmwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwwwbbbbbbbwwwwwwwwwwwwk....
...kwwwwbbbbbbbwwwwwwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwwwbbbbwwmmmmmmmmmwwwwk....
...kwwwwbbbbwwmmmmmmmmmwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwwwbbbbbbwwwwwwwwwwwwwk....
...kwwwwbbbbbbwwwwwwwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwbbbwwwbbbbwwwwwwwwwwwk....
...kwwbbbwwwbbbbwwwwwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kwwddddddddddddddwwwwwwwk....
...kwwddddddddddddddwwwwwwwk....
...kwwwwwwwwwwwwwwwwwwwwwwwk....
...kkkkkkkkkkkkkkkkkkkkkkkkk....
................................
"""


def rows_of(text):
    rows = [row for row in text.strip().splitlines()]
    size = len(rows)
    assert all(len(row) == size for row in rows), "every image is square"
    return rows


def image_bytes(text):
    """One icon image: BITMAPINFOHEADER, palette, 4-bit pixels and the AND mask, bottom row first."""
    rows = rows_of(text)
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", blue, green, red, 0) for red, green, blue in PALETTE)
    pixels = bytearray()
    mask = bytearray()
    mask_row_bytes = ((size + 31) // 32) * 4
    for row in reversed(rows):
        indexes = [COLOURS.get(letter, 0) for letter in row]
        packed = bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, size, 2))
        pixels += packed + bytes((-len(packed)) % 4)
        bits = bytearray(mask_row_bytes)
        for x, letter in enumerate(row):
            if letter == ".":
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + palette + bytes(pixels) + bytes(mask)


def write_icon(file_name, *images):
    encoded = [(len(rows_of(text)), image_bytes(text)) for text in images]
    directory = struct.pack("<HHH", 0, 1, len(encoded))
    offset = 6 + 16 * len(encoded)
    entries = b""
    for size, data in encoded:
        entries += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(file_name, "wb") as out:
        out.write(directory + entries + b"".join(data for _, data in encoded))


write_icon("AppIco.ico", APP_LARGE, APP_SMALL)
write_icon("settings_ico.ico", GEAR)
write_icon("info_ico.ico", INFO)
