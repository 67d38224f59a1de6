#!/usr/bin/python3
"""Checks the resources of the Windows build's programs, read from the .exe
files with pefile: the version resource holds the project's version and
names, the manifest parses and declares the DPI awareness, long paths and
the supported versions, and kytcube.exe's icon group holds the five sizes,
the largest as PNG, each with the pixels of the icon the build drew.

    tests/install/check_windows_resources.py WINDOWS_BUILD_DIR VERSION

Prints what it found; exits 1 with every fault when something is wrong.
"""
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

import pefile

PROGRAMS = {
    "kytcube.exe": "kytcube, a wireframe cube among stars drawn in software",
    "kytcube-render.exe": "kytcube-render, frames of kytcube as image files",
}
ICON_SIZES = [16, 24, 32, 48, 256]
# Vista, 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = [
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
]
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

faults = []


def expect(condition, fault):
    if not condition:
        faults.append(fault)
    return condition


def resources(pe):
    """{(type, id): data} of the file's resources, first language of each."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for entry in kind.directory.entries:
            data = entry.directory.entries[0].data.struct
            found[(kind.id, entry.id)] = pe.get_data(data.OffsetToData, data.Size)
    return found


def png_pixels(data):
    """(width, height, rows of RGB tuples) of an 8-bit PNG without interlace."""
    pos, header, palette, image = 8, None, None, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            image += body
        pos += 12 + length
    width, height, bits, colour, _, _, interlace = header
    if bits != 8 or interlace != 0:
        raise ValueError(f"a PNG of {bits} bits, interlace {interlace}")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw, stride = zlib.decompress(image), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, corner = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                near = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[x] = (line[x] + near) & 255
        pixels = [tuple(line[x : x + channels]) for x in range(0, stride, channels)]
        if colour == 3:
            pixels = [palette[p[0]] for p in pixels]
        elif colour in (0, 4):
            pixels = [(p[0],) * 3 for p in pixels]
        rows.append([p[:3] for p in pixels])
        previous = line
    return width, height, rows


def bitmap_pixels(data):
    """(width, height, rows of RGB tuples) of an icon's bitmap: the colour
    image of half its stated height, bottom row first, then the mask."""
    size, width, twice_height, _, bits = struct.unpack("<IiiHH", data[:16])
    (colours_used,) = struct.unpack("<I", data[32:36])
    height = twice_height // 2
    palette_size = (colours_used or 1 << bits) if bits <= 8 else 0
    palette = [tuple(data[size + 4 * i : size + 4 * i + 3][::-1]) for i in range(palette_size)]
    start, stride = size + 4 * palette_size, (width * bits + 31) // 32 * 4
    rows = []
    for y in range(height):
        line = data[start + (height - 1 - y) * stride : start + (height - y) * stride]
        if bits == 32:
            rows.append([tuple(line[4 * x : 4 * x + 3][::-1]) for x in range(width)])
        elif bits == 8:
            rows.append([palette[line[x]] for x in range(width)])
        else:
            raise ValueError(f"an icon bitmap of {bits} bits")
    return width, height, rows


def check_icon(found, icon_dir):
    group = found.get((pefile.RESOURCE_TYPE["RT_GROUP_ICON"], 1))
    if not expect(group is not None, "kytcube.exe has no icon group"):
        return
    _, kind, count = struct.unpack("<HHH", group[:6])
    sizes = []
    for i in range(count):
        width, height, _, _, _, _, _, icon_id = struct.unpack("<BBBBHHIH", group[6 + 14 * i : 20 + 14 * i])
        width, height = width or 256, height or 256
        sizes.append(width)
        image = found.get((pefile.RESOURCE_TYPE["RT_ICON"], icon_id))
        if not expect(image is not None, f"the {width}-pixel icon {icon_id} is missing"):
            continue
        is_png = image[:8] == b"\x89PNG\r\n\x1a\n"
        expect(is_png == (width == 256), f"the {width}-pixel icon is {'' if is_png else 'not '}a PNG")
        drawn = png_pixels(open(os.path.join(icon_dir, f"{width}x{height}", "kytcube.png"), "rb").read())
        held = png_pixels(image) if is_png else bitmap_pixels(image)
        expect(held == drawn, f"the {width}-pixel icon's pixels are not the drawn icon's")
    expect(kind == 1 and sorted(sizes) == ICON_SIZES, f"the icon group holds sizes {sizes}, not {ICON_SIZES}")
    print(f"kytcube.exe: icon sizes {sorted(sizes)}, the drawn icon's pixels")


def check_manifest(name, manifest):
    if not expect(manifest is not None, f"{name} has no manifest"):
        return
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        faults.append(f"{name}'s manifest does not parse: {error}")
        return
    settings = root.find(f"{ASM_V3}application/{ASM_V3}windowsSettings")
    value = lambda tag: settings.findtext(tag, "").strip() if settings is not None else ""
    declared = {
        "dpiAware": value(f"{SETTINGS_2005}dpiAware"),
        "dpiAwareness": value(f"{SETTINGS_2016}dpiAwareness"),
        "longPathAware": value(f"{SETTINGS_2016}longPathAware"),
    }
    expect(declared == {"dpiAware": "true", "dpiAwareness": "PerMonitorV2", "longPathAware": "true"},
           f"{name}'s manifest declares {declared}")
    supported = [e.get("Id") for e in root.iter(f"{COMPATIBILITY}supportedOS")]
    expect(supported == SUPPORTED_OS, f"{name}'s manifest supports {supported}")
    identity = root.find(f"{ASM_V1}assemblyIdentity")
    expect(identity is not None and identity.get("processorArchitecture") == "x86",
           f"{name}'s manifest names no x86 assembly")
    print(f"{name}: manifest {declared}, {len(supported)} supported versions")


def check_version(name, pe, version):
    if not expect(hasattr(pe, "VS_FIXEDFILEINFO"), f"{name} has no version resource"):
        return
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16,
               fixed.FileVersionLS & 0xFFFF]
    wanted = [int(part) for part in version.split(".")] + [0]
    expect(numbers == wanted, f"{name}'s file version is {numbers}, not {wanted}")
    strings = {}
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    copyright_line = next(line for line in open(os.path.join(os.path.dirname(__file__), "../../LICENSE"))
                          if line.startswith("Copyright "))
    wanted_strings = {
        "CompanyName": "kytcube developers",
        "FileDescription": PROGRAMS[name],
        "FileVersion": version,
        "InternalName": name[:-4],
        "LegalCopyright": copyright_line.strip(),
        "OriginalFilename": name,
        "ProductName": "kytcube",
        "ProductVersion": version,
    }
    expect(strings == wanted_strings, f"{name}'s version strings are {strings}, not {wanted_strings}")
    print(f"{name}: version {strings.get('FileVersion')}, {strings.get('FileDescription')!r}")


def main(build_dir, version):
    for name in PROGRAMS:
        pe = pefile.PE(os.path.join(build_dir, name))
        found = resources(pe)
        check_version(name, pe, version)
        check_manifest(name, found.get((pefile.RESOURCE_TYPE["RT_MANIFEST"], 1)))
        if name == "kytcube.exe":
            check_icon(found, os.path.join(build_dir, "icons"))
    if faults:
        sys.exit("FAIL: " + "\nFAIL: ".join(faults))
    print("the Windows programs carry their version, manifest and icon")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
