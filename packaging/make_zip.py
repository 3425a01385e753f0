#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on its inputs: entries in the order given,
each stamped with SOURCE_DATE_EPOCH (UTC, no earlier than 1980), with fixed
permissions and compression.

    make_zip.py OUT.zip NAME=PATH [NAME=PATH ...]
"""
import os
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip times start in 1980
    out = argv[1]
    with zipfile.ZipFile(out + ".part", "w") as z:
        for item in argv[2:]:
            name, _, path = item.partition("=")
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix owner or mode bits
            info.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main(sys.argv)
