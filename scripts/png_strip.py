#!/usr/bin/env python3
"""Lays screenshots side by side into one PNG, with a dark gap between them.

    png_strip.py OUT.png IN.png...

The inputs are the engine's own screenshots: 8-bit RGB or RGBA, not interlaced, all one height.
Only the standard library is used, so the README pictures need nothing beyond python3.
"""
import struct
import sys
import zlib

GAP = 6
GAP_COLOUR = bytes((16, 16, 20))


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"png_strip: {path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"png_strip: {path}: only 8-bit RGB or RGBA without interlace")
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line) if channels == 3 else b"".join(bytes(line[i:i + 3]) for i in range(0, stride, 4)))
        prev = line
    return width, height, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: png_strip.py OUT.png IN.png...")
    pictures = [read_png(p) for p in sys.argv[2:]]
    height = pictures[0][1]
    if any(h != height for _, h, _ in pictures):
        sys.exit("png_strip: the screenshots differ in height")
    width = sum(w for w, _, _ in pictures) + GAP * (len(pictures) - 1)
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += (GAP_COLOUR * GAP).join(rows[y] for _, _, rows in pictures)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
