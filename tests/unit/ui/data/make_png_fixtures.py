#!/usr/bin/env python3
"""Makes the PNG files the decoder tests read. Each holds the same pattern, which the tests
compute again pixel by pixel, and each exercises another part of the format: all five row
filters, the three kinds of deflate block, RGB and RGBA, and image data split over several
IDAT chunks. Written by hand (not by an image library) so the encoding is exactly as stated.

    python3 tests/unit/ui/data/make_png_fixtures.py
"""

import struct
import zlib
from pathlib import Path



def pixel(x, y):
    return ((x * 37 + y * 11) % 256, (x * 5 + y * 73) % 256, (x * x + 3 * y) % 256,
            (255 - x * 9 - y * 3) % 256)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered_rows(width, height, channels, filter_of_row):
    rows = [bytes(v for x in range(width) for v in pixel(x, y)[:channels])
            for y in range(height)]
    out = bytearray()
    for y, row in enumerate(rows):
        kind = filter_of_row(y)
        up = rows[y - 1] if y > 0 else bytes(len(row))
        out.append(kind)
        for i, value in enumerate(row):
            a = row[i - channels] if i >= channels else 0
            b = up[i]
            c = up[i - channels] if i >= channels else 0
            predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            out.append((value - predictor) % 256)
    return bytes(out)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, channels, compressed, idat_parts=1):
    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    step = -(-len(compressed) // idat_parts)
    idats = b"".join(chunk(b"IDAT", compressed[i:i + step])
                     for i in range(0, len(compressed), step))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"tEXt", b"Comment\0fixture") + \
        idats + chunk(b"IEND", b"")


def deflate(data, level=9, strategy=zlib.Z_DEFAULT_STRATEGY):
    compressor = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
    return compressor.compress(data) + compressor.flush()


def main():
    out = Path(__file__).resolve().parent
    # Dynamic Huffman blocks, every filter type in turn, data in three IDAT chunks.
    (out / "dynamic_rgba.png").write_bytes(
        png(96, 80, 4, deflate(filtered_rows(96, 80, 4, lambda y: y % 5)), idat_parts=3))
    # Fixed Huffman codes only.
    (out / "fixed_rgba.png").write_bytes(
        png(23, 17, 4, deflate(filtered_rows(23, 17, 4, lambda y: (y + 3) % 5),
                               strategy=zlib.Z_FIXED)))
    # Stored (uncompressed) blocks, RGB without alpha.
    (out / "stored_rgb.png").write_bytes(png(
        23, 17, 3, deflate(filtered_rows(23, 17, 3, lambda y: (y + 1) % 5), level=0)))


if __name__ == "__main__":
    main()
