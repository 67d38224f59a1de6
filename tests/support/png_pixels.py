#!/usr/bin/env python3
"""Prints the size and the sha256 of a PNG's pixels, after checking every
chunk's CRC and the zlib stream's checksum, so that two writers' files of
one frame can be compared whatever their compression.

    tests/support/png_pixels.py FILE.png
"""
import hashlib
import struct
import sys
import zlib


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, header, image = 8, None, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length : pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            sys.exit(f"{path}: the {kind.decode(errors='replace')} chunk's CRC is wrong")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            image += body
        pos += 12 + length
    # Both writers leave every row unfiltered (filter byte 0), 8-bit RGB.
    if header is None or header[2:] != (8, 2, 0, 0, 0):
        sys.exit(f"{path}: not an 8-bit RGB PNG without interlace: {header}")
    width, height = header[0], header[1]
    rows = zlib.decompress(image)
    stride = 1 + 3 * width
    if len(rows) != height * stride or any(rows[y * stride] != 0 for y in range(height)):
        sys.exit(f"{path}: the rows are not {height} unfiltered rows of {width} pixels")
    pixels = b"".join(rows[y * stride + 1 : (y + 1) * stride] for y in range(height))
    print(width, height, hashlib.sha256(pixels).hexdigest())


if __name__ == "__main__":
    main(sys.argv[1])
