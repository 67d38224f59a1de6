#!/usr/bin/env python3
"""Prints the size and the sha256 of a PNG's pixels as RGB, after checking
every chunk's CRC and the zlib stream's checksum, so that two writers'
files of one frame can be compared whatever their compression and palette.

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
    pos, header, palette, image = 8, None, None, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length : pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            sys.exit(f"{path}: the {kind.decode(errors='replace')} chunk's CRC is wrong")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [body[i : i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            image += body
        pos += 12 + length
    # Every writer leaves the rows unfiltered (filter byte 0), not
    # interlaced: 8-bit RGB, or indices of 1, 2, 4 or 8 bits into a palette.
    if header is None or header[4:] != (0, 0, 0) or header[2:4] not in {
        (8, 2), (1, 3), (2, 3), (4, 3), (8, 3)}:
        sys.exit(f"{path}: not an unfiltered RGB or palette PNG without interlace: {header}")
    width, height, bits, colour_type = header[:4]
    if colour_type == 3 and palette is None:
        sys.exit(f"{path}: a palette image without a palette")
    rows = zlib.decompress(image)
    stride = 1 + (width * (3 * 8 if colour_type == 2 else bits) + 7) // 8
    if len(rows) != height * stride or any(rows[y * stride] != 0 for y in range(height)):
        sys.exit(f"{path}: the rows are not {height} unfiltered rows of {width} pixels")
    if colour_type == 2:
        pixels = b"".join(rows[y * stride + 1 : (y + 1) * stride] for y in range(height))
    else:
        pixels = bytearray()
        mask, per_byte = (1 << bits) - 1, 8 // bits
        for y in range(height):
            row = rows[y * stride + 1 : (y + 1) * stride]
            for x in range(width):
                entry = row[x // per_byte] >> (8 - bits * (x % per_byte + 1)) & mask
                if entry >= len(palette):
                    sys.exit(f"{path}: pixel ({x}, {y}) names palette entry {entry} of {len(palette)}")
                pixels += palette[entry]
    print(width, height, hashlib.sha256(pixels).hexdigest())


if __name__ == "__main__":
    main(sys.argv[1])
