#!/usr/bin/env python3
"""Writes the quick request target's seeds into quick_request_seeds/: valid messages,
written from the format's description, and command lines. Run again after a change."""
import pathlib
import struct

TAG = 0x51525453
VERSION = 1
OPACITY, COLOR, DARKER, LIGHTER, TOGGLE, SHOW, HIDE, EXIT = range(1, 9)


def message(*steps):
    head = struct.pack("<IHH", TAG, VERSION, len(steps))
    return head + b"".join(struct.pack("<HH", action, value) for action, value in steps)


SEEDS = {
    "message_opacity": message((OPACITY, 90)),
    "message_color_then_opacity": message((COLOR, 4), (OPACITY, 90)),
    "message_every_action": message((OPACITY, 255), (COLOR, 15), (DARKER, 0), (LIGHTER, 0),
                                    (TOGGLE, 0), (SHOW, 0), (HIDE, 0), (EXIT, 0)),
    "message_longest": message(*[(COLOR, 0)] * 32),
    "line_color_then_opacity": b"/color:navy /opacity:90",
    "line_every_switch": b"-DARKER /Lighter /toggle -show /hide /exit /opacity:001 /color:15",
    "line_bad_value": b"/opacity:300",
}

folder = pathlib.Path(__file__).resolve().parent / "quick_request_seeds"
folder.mkdir(exist_ok=True)
for name, data in SEEDS.items():
    (folder / name).write_bytes(data)
