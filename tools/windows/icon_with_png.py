#!/usr/bin/env python3
"""Writes an .ico holding the bitmap icons of one .ico and, after them, a
PNG image as one more icon, as Windows keeps its 256-pixel icons. PNG
icons are wider than a byte can say: 0 stands for 256.

    tools/windows/icon_with_png.py BITMAPS.ico LARGE.png OUT.ico
"""
import struct
import sys


def main(bitmaps_path, png_path, out_path):
    bitmaps = open(bitmaps_path, "rb").read()
    png = open(png_path, "rb").read()
    reserved, kind, count = struct.unpack("<HHH", bitmaps[:6])
    if (reserved, kind) != (0, 1) or png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{bitmaps_path} is no icon file or {png_path} no PNG")
    width, height = struct.unpack(">II", png[16:24])
    if width > 256 or height > 256:
        sys.exit(f"{png_path} is {width} x {height}; an icon is at most 256 x 256")
    entries, images = [], []
    for i in range(count):
        entry = bitmaps[6 + 16 * i : 22 + 16 * i]
        size, offset = struct.unpack("<II", entry[8:])
        entries.append(entry[:8])
        images.append(bitmaps[offset : offset + size])
    entries.append(struct.pack("<BBBBHH", width % 256, height % 256, 0, 0, 1, 32))
    images.append(png)
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for entry, image in zip(entries, images):
        out += entry + struct.pack("<II", len(image), offset)
        offset += len(image)
    with open(out_path, "wb") as out_file:
        out_file.write(out + b"".join(images))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
