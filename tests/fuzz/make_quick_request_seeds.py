#!/usr/bin/env python3
"""Writes the quick request target's seeds into quick_request_seeds/: valid messages,
written from the format's description, and command lines. Run again after a change."""
import pathlib
import struct

TAG = 0x51525453
VERSION = 1
MONITOR_VERSION = 2  # the first step is a Monitor step
OPACITY, COLOR, DARKER, LIGHTER, TOGGLE, SHOW, HIDE, EXIT, MONITOR = range(1, 10)
ALL, PRIMARY, CURSOR = 0, 0xFFFE, 0xFFFF


def message(*steps):
    version = MONITOR_VERSION if steps and steps[0][0] == MONITOR else VERSION
    head = struct.pack("<IHH", TAG, version, len(steps))
    return head + b"".join(struct.pack("<HH", action, value) for action, value in steps)


SEEDS = {
    "message_opacity": message((OPACITY, 90)),
    "message_color_then_opacity": message((COLOR, 4), (OPACITY, 90)),
    "message_every_action": message((OPACITY, 255), (COLOR, 15), (DARKER, 0), (LIGHTER, 0),
                                    (TOGGLE, 0), (SHOW, 0), (HIDE, 0), (EXIT, 0)),
    "message_longest": message(*[(COLOR, 0)] * 32),
    "message_monitor_all": message((MONITOR, ALL), (OPACITY, 90)),
    "message_monitor_primary": message((MONITOR, PRIMARY), (HIDE, 0), (EXIT, 0)),
    "message_monitor_cursor": message((MONITOR, CURSOR), (TOGGLE, 0)),
    "message_monitor_number": message((MONITOR, 64), (COLOR, 4), (DARKER, 0)),
    "message_monitor_longest": message((MONITOR, 1), *[(LIGHTER, 0)] * 31),
    "line_color_then_opacity": b"/color:navy /opacity:90",
    "line_every_switch": b"-DARKER /Lighter /toggle -show /hide /exit /opacity:001 /color:15",
    "line_bad_value": b"/opacity:300",
    "line_monitor_then_switches": b"/monitor:cursor /color:navy /opacity:90",
    "line_monitor_number": b"-MONITOR:02 /hide",
    "line_monitor_second": b"/show /monitor:primary",
    "line_monitor_alone": b"/monitor:all",
    "line_monitors": b"/monitors",
}

folder = pathlib.Path(__file__).resolve().parent / "quick_request_seeds"
folder.mkdir(exist_ok=True)
for name, data in SEEDS.items():
    (folder / name).write_bytes(data)
